#pragma once
// The plain records the lists of a document hold. No widget code here.
#include <QString>
#include <QStringList>
#include <vector>

// One row of a settings list.
struct SettingRow {
    QString setType;  // "//", "set", "+set", "seta", "sets", "setu" or as typed
    QString cvar;     // cvar name
    QString value;
    QString description;
    QString help;
    QString bold;  // "bold" or empty
    bool operator==(const SettingRow&) const = default;
};

// One bot to add to the server.
struct BotEntry {
    QString name;  // with the game's ^ colour codes
    QString model;
    QString skill;  // "I Can Win" ... "Nightmare!"
    QString team;   // "red" / "blue" / empty
    QString delay;
    bool operator==(const BotEntry&) const = default;
};

// One step of the map rotation.
struct RotationEntry {
    QString map;
    QString timelimit;
    QString fraglimit;
    QString capturelimit;
    QString gametype;
    bool operator==(const RotationEntry&) const = default;
};

// Category codes of a document line and the order of the ten category lists.
enum class Category {
    CommandLine = 1,
    Server = 2,
    Network = 3,
    Game = 4,
    Q3Mod = 5,
    Manual_Bots = 6,
    Bots_Settings = 7,
    Maps = 8,
    pb = 9,
    Info = 10
};

// "0001" .. "0010".
inline QString CategoryCodeText(Category c) {
    return QStringLiteral("%1").arg(static_cast<int>(c), 4, 10, QLatin1Char('0'));
}

// The eight settings categories in list order.
inline constexpr Category kSettingsCategories[8] = {
    Category::CommandLine, Category::Server,        Category::Network, Category::Game,
    Category::Q3Mod,       Category::Bots_Settings, Category::pb,      Category::Info};
