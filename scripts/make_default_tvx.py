#!/usr/bin/env python3
"""Writes data/configs/Default.tvx, the template every new document starts from.

The file is a version 6 document: "[Tarvane_6]", then one line per row, each the category code and
its fields joined by byte 0xA4, Windows-1252 bytes, CR LF after every line. Run from anywhere:
    python3 scripts/make_default_tvx.py
"""
import os
import sys

SEP = "\u00a4"
HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "..", "data", "configs", "Default.tvx")

# Settings rows: (set type, cvar, value, description, help, bold).
# The writer skips "//" rows; the command-line rows go on the game's command line as "+set".
COMMAND_LINE = [
    ("+set", "dedicated", "1", "Dedicated server mode",
     "Runs the game as a server without a window or a player of its own. 1 serves the local network "
     "only; 2 also announces the server to the master servers so that players on the internet can "
     "find it. 0 would start the normal game with its menus.", "bold"),
    ("+set", "net_ip", "0.0.0.0", "Address the server listens on",
     "The network address of this machine that the server binds to. 0.0.0.0 listens on every network "
     "card. Give the machine's own address when it has several and the server must use only one. "
     "Send setting to server also uses this address.", ""),
    ("+set", "net_port", "27960", "UDP port of the server",
     "The UDP port players connect to. 27960 is the game's standard port; a second server on the same "
     "machine needs another one, for example 27961. Open this port in the firewall for an internet "
     "server.", "bold"),
    ("+set", "sv_cheats", "0", "Cheats off",
     "Keep this at 0 on a public server. Tarvane starts the maps of the rotation with the command map "
     "when this is 0, and with devmap, which allows cheat commands, when it is 1.", ""),
    ("+set", "sv_punkbuster", "0", "PunkBuster anti-cheat",
     "1 switches PunkBuster on and makes Tarvane write pbsv.cfg from the rows of the Punkbuster tab. "
     "Only game version 1.32 knows it, and the PunkBuster files must be installed in the game folder.",
     ""),
    ("+set", "com_hunkmegs", "128", "Memory for maps and models (MB)",
     "Megabytes the game reserves for maps, models and sounds. It takes effect only on the command line. "
     "Raise it when the server stops with a Hunk_Alloc error on large custom maps.", ""),
]

SERVER = [
    ("set", "sv_hostname", "Tarvane Quake III Server", "Server name",
     "The name players see in the server browser and on the scoreboard. The colour codes ^1 to ^7 may "
     "be used in it.", "bold"),
    ("set", "sv_maxclients", "12", "Maximum number of players",
     "How many players, bots included, can be on the server at once. Every player costs upload "
     "bandwidth: check the total with the sv_maxrate calculator before you raise it.", "bold"),
    ("set", "rconpassword", "", "Remote console password",
     "The password for remote administration (rcon). While it is empty, rcon is switched off. Choose "
     "a long password of your own before you use the remote console or Send setting to server: "
     "whoever knows it controls the server.", "bold"),
    ("set", "g_password", "", "Password to join",
     "When set, only players who know it can join; they enter it with /password in the console "
     "before they connect. Leave it empty for a public server.", ""),
    ("set", "sv_privateclients", "0", "Reserved player slots",
     "Slots of sv_maxclients that are kept free for players who know sv_privatepassword. 0 reserves "
     "none.", ""),
    ("set", "sv_privatepassword", "", "Password for reserved slots",
     "Players take a reserved slot by setting their own password cvar to this text. Leave it empty "
     "while no slots are reserved.", ""),
    ("set", "sv_pure", "1", "Pure server",
     "1 admits only clients whose game archives match the server's .pk3 files, which stops many "
     "simple cheats. 0 also admits clients with changed files.", ""),
    ("set", "sv_allowdownload", "0", "Downloads from the server",
     "1 lets clients fetch missing maps and mods from the server itself. The game's own download is "
     "slow and takes bandwidth from the running game, so it is off here.", ""),
    ("set", "sv_floodprotect", "1", "Chat flood protection",
     "1 limits how fast one client may send commands, so that nobody can flood the chat.", ""),
    ("set", "g_allowvote", "1", "Voting",
     "1 lets players call votes on the map, the game type, the limits or a kick. 0 switches voting "
     "off.", ""),
    ("set", "sv_timeout", "200", "Timeout (seconds)",
     "Seconds without any packet from a client before the server drops it. The game's default is "
     "200.", ""),
    ("set", "sv_zombietime", "2", "Zombie time (seconds)",
     "Seconds the slot of a dropped client stays taken before it is free again. The default is 2.",
     ""),
    ("set", "sv_reconnectlimit", "3", "Reconnect limit (seconds)",
     "Seconds a client must wait before it may connect again, so that a reconnecting loop cannot "
     "hammer the server. The default is 3.", ""),
    ("set", "sv_fps", "20", "Server frame rate",
     "Game frames the server runs per second. The clients are built for 20; change it only when you "
     "know why.", ""),
    ("set", "logfile", "0", "Console log",
     "1 writes everything the server console shows to qconsole.log in the game folder, 2 does the "
     "same without buffering. 0 writes no console log.", ""),
    ("set", "g_log", "games.log", "Game log file",
     "File in the mod folder that records kills, chat and other game events, for statistics "
     "programs. Empty writes no game log.", ""),
    ("set", "g_logsync", "0", "Write the game log at once",
     "1 writes every line of the game log to disk at once, which live statistics tools need. 0 lets "
     "the game buffer it.", ""),
]

NETWORK = [
    ("set", "sv_maxrate", "25000", "Maximum rate per client (bytes/s)",
     "The most bytes per second the server sends to one client; 0 means no limit. Multiplied by "
     "sv_maxclients it gives the upload the server needs. The calculator button works it out for "
     "your line.", ""),
    ("set", "sv_minping", "0", "Lowest ping allowed",
     "Clients whose ping is lower when they connect are refused; meant for servers kept for players "
     "with slow lines. 0 switches the check off.", ""),
    ("set", "sv_maxping", "0", "Highest ping allowed",
     "Clients whose ping is higher when they connect are refused. 0 lets everybody in.", ""),
    ("set", "g_smoothclients", "1", "Smooth movement of other players",
     "1 lets the server fill in the movement of players whose packets arrive late, so that they move "
     "smoothly on the screens of the others.", ""),
]

GAME = [
    ("set", "g_gametype", "0", "Game type",
     "0 Free For All, 1 Tournament (one against one), 3 Team Deathmatch, 4 Capture the Flag. Team "
     "Arena adds 5 One Flag CTF, 6 Overload and 7 Harvester. A map of the rotation that has a game "
     "type of its own overrides this row.", "bold"),
    ("set", "fraglimit", "20", "Frag limit",
     "The match ends when a player or a team reaches this many frags; 0 means no limit. Every map of "
     "the rotation sets its own value.", ""),
    ("set", "timelimit", "15", "Time limit (minutes)",
     "The match ends after this many minutes; 0 means no limit. Every map of the rotation sets its "
     "own value.", ""),
    ("set", "capturelimit", "8", "Capture limit",
     "In the flag game types the match ends when a team has captured this many flags; 0 means no "
     "limit. Every map of the rotation sets its own value.", ""),
    ("set", "g_dowarmup", "0", "Warmup before a match",
     "1 gives the players a warmup of g_warmup seconds before each match starts. Tournament games "
     "always have one.", ""),
    ("set", "g_warmup", "20", "Warmup length (seconds)",
     "Length of the warmup before a match.", ""),
    ("set", "g_forcerespawn", "20", "Forced respawn (seconds)",
     "Seconds after which a dead player comes back into the game without pressing fire. 0 waits for "
     "the player.", ""),
    ("set", "g_inactivity", "0", "Drop idle players (seconds)",
     "Seconds without any movement before a player is dropped from the game, after a warning ten "
     "seconds earlier. 0 switches it off.", ""),
    ("set", "g_friendlyfire", "0", "Friendly fire",
     "1 lets team mates hurt each other in the team game types.", ""),
    ("set", "g_teamautojoin", "0", "Join a team at once",
     "1 puts a new player on a team right away instead of letting the player choose.", ""),
    ("set", "g_teamforcebalance", "1", "Keep the teams even",
     "1 stops players from joining the team that already has more players.", ""),
    ("set", "g_weaponrespawn", "5", "Weapon respawn (seconds)",
     "Seconds before a weapon that was picked up appears again, in the game types without teams. "
     "The default is 5.", ""),
    ("set", "g_weaponteamrespawn", "30", "Weapon respawn in team games (seconds)",
     "The same for the team game types. The default is 30.", ""),
    ("set", "g_quadfactor", "3", "Quad Damage factor",
     "How many times the Quad Damage power-up multiplies the damage a player does. The default is "
     "3.", ""),
    ("set", "g_gravity", "800", "Gravity",
     "The pull of gravity. The default is 800; lower values let players jump higher and further.",
     ""),
    ("set", "g_speed", "320", "Player speed",
     "How fast players run. The default is 320.", ""),
    ("set", "g_knockback", "1000", "Knockback",
     "How far hits push players away. The default is 1000; 0 switches knockback off.", ""),
    ("set", "dmflags", "0", "Deathmatch flags",
     "Add up the numbers of the options you want: 8 no falling damage, 16 fixed field of view, 32 no "
     "footstep sounds. 0 keeps the normal rules.", ""),
]

MOD = [
    ("//", "", "", "Settings of the mod go on this tab",
     "Rows of this tab are written into the MODS part of Tarvane.cfg. Add the cvars of the mod that "
     "this catalogue entry runs here. Rows whose type is // are notes and are not written.", ""),
]

BOTS_SETTINGS = [
    ("set", "bot_enable", "1", "Bots allowed",
     "1 loads the bot code so that bots can be added; 0 keeps bots off the server. A change takes "
     "effect at the next map.", ""),
    ("set", "bot_minplayers", "0", "Fill up with bots",
     "The server adds bots until this many players are in the game (in team games: on each team) "
     "and takes them out again as people join. 0 adds none.", ""),
    ("set", "g_spskill", "2", "Skill of the fill-up bots",
     "Skill of the bots that bot_minplayers adds, from 1 (I Can Win) to 5 (Nightmare!).", ""),
    ("set", "bot_nochat", "0", "Quiet bots",
     "1 stops the bots from chatting.", ""),
]

# PunkBuster reads pbsv.cfg itself: its commands take no set type.
PUNKBUSTER = [
    ("", "pb_sv_kicklen", "2", "Kick length (minutes)",
     "Minutes a player that PunkBuster kicked must wait before joining again.", ""),
    ("", "pb_sv_msgprefix", "PunkBuster Server", "Message prefix",
     "Text shown in front of the messages PunkBuster sends to the players.", ""),
]

INFO = [
    ("set", "g_motd", "Welcome! Play fair and have fun.", "Message of the day",
     "Shown to players while they connect to the server.", ""),
    ("sets", ".admin", "", "Administrator",
     "Your name as the server's administrator, shown by server browsers that list extra server "
     "information. An empty value is not shown.", ""),
    ("sets", ".email", "", "Contact e-mail",
     "An address where players can reach the administrator. An empty value is not shown.", ""),
    ("sets", ".website", "", "Web site",
     "The web site of the server or its clan. An empty value is not shown.", ""),
    ("sets", ".location", "", "Location",
     "Where the server stands, for example a city or a country. An empty value is not shown.", ""),
]

# Map rotation: (map name, timelimit, fraglimit, capturelimit, game-type text). "Don't use in map
# rotation" leaves the game type to the Game tab's g_gametype row.
MAPS = [
    ("q3dm17", "15", "20", "8", "Don't use in map rotation"),
]

MANUAL_BOTS = []  # (name, model, skill, team, delay)

CATEGORIES = [
    ("0001", COMMAND_LINE, 6),
    ("0002", SERVER, 6),
    ("0003", NETWORK, 6),
    ("0004", GAME, 6),
    ("0005", MOD, 6),
    ("0006", MANUAL_BOTS, 5),
    ("0007", BOTS_SETTINGS, 6),
    ("0008", MAPS, 5),
    ("0009", PUNKBUSTER, 6),
    ("0010", INFO, 6),
]


def build_lines():
    lines = ["[Tarvane_6]"]
    for code, rows, width in CATEGORIES:
        for row in rows:
            if len(row) != width:
                sys.exit(f"{code}: row {row!r} has {len(row)} fields, not {width}")
            for field in row:
                if SEP in field or "\r" in field or "\n" in field:
                    sys.exit(f"{code}: field {field!r} would break its line")
            lines.append(SEP.join((code,) + tuple(row)))
    return lines


def main():
    data = "".join(line + "\r\n" for line in build_lines()).encode("cp1252")
    os.makedirs(os.path.dirname(TARGET), exist_ok=True)
    with open(TARGET, "wb") as f:
        f.write(data)
    print(f"wrote {os.path.normpath(TARGET)} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
