#pragma once
// The main window's ten tabs, in the order they show, with their captions. Every place that asks which
// tab is current or shows one names it from here.
#include <QStringList>

#include "records/Rows.h"

namespace MainTab {

enum : int { CommandLine, Server, Network, Game, Mod, Bots, Maps, Punkbuster, Info, Cfg, Count };

// Captions in tab order.
inline QStringList Captions() {
    return {"Command Line", "Server", "Network", "Game", "MOD", "Bots", "Maps", "Punkbuster", "Info", "CFG"};
}

// The tab that shows a category's rows.
constexpr int OfCategory(Category c) {
    switch (c) {
        case Category::CommandLine:
            return CommandLine;
        case Category::Server:
            return Server;
        case Category::Network:
            return Network;
        case Category::Game:
            return Game;
        case Category::Q3Mod:
            return Mod;
        case Category::Manual_Bots:
        case Category::Bots_Settings:
            return Bots;
        case Category::Maps:
            return Maps;
        case Category::pb:
            return Punkbuster;
        case Category::Info:
            return Info;
    }
    return Count;
}

}  // namespace MainTab
