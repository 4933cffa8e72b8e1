#pragma once
// The ten lists of a document, one per category in document order, each an Of<Row> of its category's
// record: the rows of a file, the open document's models, where they are kept, their views. No widget
// code here.
#include <type_traits>

#include "records/Rows.h"

// The ten lists of such a record: fn(Category, list) for each, in document order.
template <typename Record, typename Fn>
void ForEachCategory(Record& r, Fn&& fn) {
    fn(Category::CommandLine, r.CommandLine);
    fn(Category::Server, r.Server);
    fn(Category::Network, r.Network);
    fn(Category::Game, r.Game);
    fn(Category::Q3Mod, r.Q3Mod);
    fn(Category::Manual_Bots, r.Manual_Bots);
    fn(Category::Bots_Settings, r.Bots_Settings);
    fn(Category::Maps, r.Maps);
    fn(Category::pb, r.pb);
    fn(Category::Info, r.Info);
}

// Two such records side by side: fn(Category, a's list, b's list) for each category.
template <typename A, typename B, typename Fn>
void ForEachCategory(A& a, B& b, Fn&& fn) {
    fn(Category::CommandLine, a.CommandLine, b.CommandLine);
    fn(Category::Server, a.Server, b.Server);
    fn(Category::Network, a.Network, b.Network);
    fn(Category::Game, a.Game, b.Game);
    fn(Category::Q3Mod, a.Q3Mod, b.Q3Mod);
    fn(Category::Manual_Bots, a.Manual_Bots, b.Manual_Bots);
    fn(Category::Bots_Settings, a.Bots_Settings, b.Bots_Settings);
    fn(Category::Maps, a.Maps, b.Maps);
    fn(Category::pb, a.pb, b.pb);
    fn(Category::Info, a.Info, b.Info);
}

// The settings list of a category in such a record; nullptr for Manual_Bots and Maps.
template <typename Record>
auto CategorySettings(Record& r, Category c) -> decltype(&r.CommandLine) {
    // The type is named outside the lambda: GCC takes decltype of a captured variable inside a generic
    // lambda as its own, and the assignment below then misses the variable.
    using List = decltype(&r.CommandLine);
    List found = nullptr;
    ForEachCategory(r, [&](Category each, auto& list) {
        if constexpr (std::is_same_v<decltype(&list), List>)
            if (each == c) found = &list;
    });
    return found;
}

template <template <class> class Of>
struct ByCategory {
    Of<SettingRow> CommandLine{};    // "0001"
    Of<SettingRow> Server{};         // "0002"
    Of<SettingRow> Network{};        // "0003"
    Of<SettingRow> Game{};           // "0004"
    Of<SettingRow> Q3Mod{};          // "0005"
    Of<BotEntry> Manual_Bots{};      // "0006"
    Of<SettingRow> Bots_Settings{};  // "0007"
    Of<RotationEntry> Maps{};        // "0008"
    Of<SettingRow> pb{};             // "0009"
    Of<SettingRow> Info{};           // "0010"

    // The settings list of a category; nullptr for Manual_Bots and Maps.
    Of<SettingRow>* Settings(Category c) { return CategorySettings(*this, c); }
    const Of<SettingRow>* Settings(Category c) const { return CategorySettings(*this, c); }

    bool operator==(const ByCategory&) const = default;
};
