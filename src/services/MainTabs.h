#pragma once
// The main window's ten tabs, in the order they show, with their captions. Every place that asks which
// tab is current or shows one names it from here.
#include <QStringList>

namespace MainTab {

enum : int { CommandLine, Server, Network, Game, Mod, Bots, Maps, Punkbuster, Info, Cfg, Count };

// Captions in tab order.
inline QStringList Captions() {
    return {"Command Line", "Server", "Network", "Game", "MOD", "Bots", "Maps", "Punkbuster", "Info", "CFG"};
}

}  // namespace MainTab
