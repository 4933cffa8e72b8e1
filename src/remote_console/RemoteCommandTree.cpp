// The remote console's tree of known commands and variables, in the order the nodes are added.
#include "remote_console/RemoteCommandTree.h"

#include <initializer_list>

namespace {

// Appends one node per text, in the order given, each naming parent as its parent. Nothing checks
// whether parent exists or a text repeats: a duplicate name becomes a second node.
void AddChildren(QList<RemoteCommandNode>& nodes, const char* parent,
                 std::initializer_list<const char*> texts) {
    for (const char* t : texts) nodes.append({QString::fromLatin1(t), QString::fromLatin1(parent)});
}

// Each parent must be appended before its children, since the header promises that order to every
// reader of the list.
QList<RemoteCommandNode> BuildTree() {
    QList<RemoteCommandNode> n;
    // The two roots have an empty parent, which marks them as roots.
    n.append({QStringLiteral("COMMANDS"), {}});
    AddChildren(
        n, "COMMANDS",
        {"addip",      "bind",       "bindlist",  "changeVectors", "cmdlist",    "cvarlist",  "cvar_restart",
         "dir",        "devmap",     "dumpuser",  "echo",          "exec",       "heartbeat", "in_restart",
         "kick",       "killserver", "map",       "map_restart",   "meminfo",    "midiinfo",  "net_restart",
         "path",       "quit",       "removeip",  "reset",         "serverinfo", "say",       "sectorlist",
         "set",        "seta",       "sets",      "setu",          "spdevmap",   "spmap",     "status",
         "systeminfo", "toggle",     "touchFile", "unbind",        "unbindall",  "vminfo",    "vstr",
         "wait",       "writeconfig"});
    n.append({QStringLiteral("VARIABLES"), {}});
    // The four group names are children of VARIABLES and parents of the lists below. They go in
    // here, before any of their children, to keep the parent-before-child order.
    AddChildren(n, "VARIABLES", {"BOTS", "GAME", "NETWORK", "SERVER"});
    // From here on, the variables are sorted into their four groups; a new variable goes under the
    // group it belongs to, after that group's own node.
    AddChildren(n, "BOTS",
                {"bot_enable", "bot_fastchat", "bot_grapple", "bot_groundOnly", "bot_minplayers",
                 "bot_nochat", "bot_rocketjump"});
    AddChildren(n, "GAME", {"capturelimit",        "fraglimit",       "timelimit",          "fs_game",
                            "g_allowVote",         "g_banIPs",        "g_dowarmup",         "g_gametype",
                            "g_gravity",           "g_forcerespawn",  "g_friendlyFire",     "g_inactivity",
                            "g_knockback",         "g_log",           "g_logSync",          "g_needpass",
                            "g_password",          "g_weaponrespawn", "g_quadfactor",       "g_spskill",
                            "g_syncronousClients", "g_teamAutoJoin",  "g_teamForceBalance", "g_warmup"});
    AddChildren(n, "NETWORK",
                {"net_ip", "net_noipx", "net_noudp", "net_port", "net_socksEnabled", "net_socksPassword",
                 "net_socksPort", "net_socksServer", "net_socksUsername"});
    AddChildren(n, "SERVER",
                {"com_hunkMegs", "dedicated",       "logfile",    "rconpassword", "sv_allowDownload",
                 "sv_cheats",    "sv_floodprotect", "sv_fps",     "sv_hostname",  "sv_master1",
                 "sv_master2",   "sv_master3",      "sv_master4", "sv_master5",   "sv_maxclients",
                 "sv_maxPing",   "sv_maxRate",      "sv_minPing", "sv_pure",      "sv_reconnectlimit",
                 "sv_timeout",   "sv_zombieTime"});
    return n;
}

}  // namespace

// The tree is built once, at the first call, as a function-local static; C++ runs that
// initialisation only once even when threads call at the same time. The reference stays valid
// until the program ends.
const QList<RemoteCommandNode>& RemoteCommandTree() {
    static const QList<RemoteCommandNode> tree = BuildTree();
    return tree;
}
