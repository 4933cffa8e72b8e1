#!/usr/bin/env python3
"""Writes data/Cvars.dat, the cvar and command names the cvar boxes offer.

One name per line, CR LF after every line, nothing else. Names are lower case, as the editors store
them. Run from anywhere:
    python3 scripts/make_cvars_dat.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "..", "data", "Cvars.dat")

# Engine: start-up, files, network and the server itself.
ENGINE = """
com_hunkmegs com_zonemegs dedicated developer fs_basepath fs_cdpath fs_game fs_homepath logfile
net_ip net_noipx net_noudp net_port net_socksenabled net_sockspassword net_socksport net_socksserver
net_socksusername rconpassword sv_allowdownload sv_cheats sv_floodprotect sv_fps sv_hostname
sv_keywords sv_lanforcerate sv_master1 sv_master2 sv_master3 sv_master4 sv_master5 sv_maxclients
sv_maxping sv_maxrate sv_minping sv_padpackets sv_privateclients sv_privatepassword sv_punkbuster
sv_pure sv_reconnectlimit sv_showloss sv_strictauth sv_timeout sv_zombietime timescale vm_game
"""

# Game rules of Quake III Arena.
GAME = """
capturelimit dmflags fraglimit g_allowvote g_banips g_dowarmup g_filterban g_forcerespawn
g_friendlyfire g_gametype g_gravity g_inactivity g_knockback g_log g_logsync g_maxgameclients g_motd
g_password g_podiumdist g_podiumdrop g_quadfactor g_smoothclients g_speed g_spskill
g_synchronousclients g_teamautojoin g_teamforcebalance g_warmup g_weaponrespawn g_weaponteamrespawn
nextmap pmove_fixed pmove_msec timelimit
"""

# Team Arena additions.
TEAM_ARENA = """
g_blueteam g_cubetimeout g_enablebreath g_enabledust g_obeliskhealth g_obeliskregenamount
g_obeliskregenperiod g_obeliskrespawndelay g_proxminetimeout g_redteam
"""

BOTS = """
bot_challenge bot_enable bot_fastchat bot_grapple bot_groundonly bot_minplayers bot_nochat
bot_reloadcharacters bot_rocketjump bot_thinktime
"""

# Console commands a configuration or the remote console uses.
COMMANDS = """
addbot addip botlist clientkick cvarlist devmap dumpuser echo exec forceteam heartbeat kick
killserver listip map map_restart removeip reset say serverinfo set seta sets setu status systeminfo
toggle vstr wait writeconfig
"""

PUNKBUSTER = """
pb_sv_ban pb_sv_disable pb_sv_enable pb_sv_kick pb_sv_kicklen pb_sv_msgprefix pb_sv_plist
pb_sv_unban pb_sv_update
"""

# Server information keys set with "sets"; server browsers list them.
SERVER_INFO = """
.admin .email .location .website
"""


def main():
    names = []
    for group in (ENGINE, GAME, TEAM_ARENA, BOTS, COMMANDS, PUNKBUSTER, SERVER_INFO):
        names.extend(group.split())
    if len(set(names)) != len(names):
        sys.exit("duplicate names: " + ", ".join(sorted({n for n in names if names.count(n) > 1})))
    for n in names:
        if n != n.lower():
            sys.exit(f"{n} is not lower case")
    data = "".join(n + "\r\n" for n in sorted(names)).encode("ascii")
    with open(TARGET, "wb") as f:
        f.write(data)
    print(f"wrote {os.path.normpath(TARGET)} ({len(names)} names)")


if __name__ == "__main__":
    main()
