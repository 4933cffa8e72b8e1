#pragma once
// One field table per record: its fields in the order a document line holds them and the server
// configuration checks them, where each shows in a list row, and the list's columns with their captions
// and widths. The lists' models (RowListModel.h), the document format and the configuration writer all read
// their order from here, so a new field is one line in its table plus its uses. No widget code here.
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>

#include "records/Rows.h"

// Where a field stands in a list row: the text of a column or its tag (Qt::UserRole).
enum class CellPart { Text, Tag };

// How the server configuration takes a field: not at all, as one unquoted word (one its command cannot
// do without, when required), or inside double quotes.
enum class ConfigPart { None, Word, RequiredWord, Quoted };

template <typename Row>
struct RecordField {
    QString Row::*member;
    const char* name;  // in messages: "map name"
    int column;        // the list column that shows it
    CellPart part;
    ConfigPart config;
    // The value of a field an older document's line ends before; nullptr: the line must hold it.
    const char* fallback = nullptr;
};

struct ListColumn {
    const char* caption;
    int widthTwips;
};

template <typename Row>
struct RecordTable;

template <>
struct RecordTable<SettingRow> {
    static constexpr const char* kKind = "settings";
    static constexpr RecordField<SettingRow> kFields[] = {
        {&SettingRow::setType, "set type", 0, CellPart::Tag, ConfigPart::Word},
        {&SettingRow::cvar, "cvar name", 2, CellPart::Tag, ConfigPart::Word},
        {&SettingRow::value, "value", 2, CellPart::Text, ConfigPart::Quoted},
        {&SettingRow::description, "description", 1, CellPart::Text, ConfigPart::None},
        {&SettingRow::help, "help text", 1, CellPart::Tag, ConfigPart::None},
        {&SettingRow::bold, "bold mark", 3, CellPart::Tag, ConfigPart::None},
    };
    static constexpr ListColumn kColumns[] = {{"", 350}, {"Description", 3000}, {"Value", 2500}, {"", 0}};
};

template <>
struct RecordTable<BotEntry> {
    static constexpr const char* kKind = "bot";
    static constexpr RecordField<BotEntry> kFields[] = {
        {&BotEntry::name, "name", 1, CellPart::Text, ConfigPart::Quoted},
        {&BotEntry::model, "model", 2, CellPart::Text, ConfigPart::RequiredWord},
        {&BotEntry::skill, "skill", 3, CellPart::Text, ConfigPart::Word},
        {&BotEntry::team, "team", 4, CellPart::Text, ConfigPart::Word},
        {&BotEntry::delay, "delay", 5, CellPart::Text, ConfigPart::Word},
    };
    static constexpr ListColumn kColumns[] = {{"", 350},       {"Name", 1000}, {"Model", 1000},
                                              {"Skill", 1000}, {"Team", 1000}, {"Delay", 1000}};
};

template <>
struct RecordTable<RotationEntry> {
    static constexpr const char* kKind = "map";
    static constexpr RecordField<RotationEntry> kFields[] = {
        {&RotationEntry::map, "map name", 1, CellPart::Text, ConfigPart::RequiredWord},
        {&RotationEntry::timelimit, "timelimit", 2, CellPart::Text, ConfigPart::Word},
        {&RotationEntry::fraglimit, "fraglimit", 3, CellPart::Text, ConfigPart::Word},
        {&RotationEntry::capturelimit, "capturelimit", 4, CellPart::Text, ConfigPart::Word},
        {&RotationEntry::gametype, "game type", 5, CellPart::Text, ConfigPart::None},
    };
    static constexpr ListColumn kColumns[] = {
        {"", 617},           {"Map Name", 1764},     {"Timelimit", 1764},
        {"Fraqlimit", 1764}, {"Capturelimit", 1764}, {"Gametype", 1764}};
};

template <typename Row>
inline constexpr int kFieldCount = static_cast<int>(std::size(RecordTable<Row>::kFields));
// The fields a document line must hold: up to the last one without a fallback.
template <typename Row>
inline constexpr int kRequiredFieldCount = [] {
    int required = 0;
    for (int i = 0; i < kFieldCount<Row>; ++i)
        if (!RecordTable<Row>::kFields[i].fallback) required = i + 1;
    return required;
}();
// A field's place in its record's table.
template <typename Row>
constexpr int FieldIndex(QString Row::*member) {
    for (int i = 0; i < kFieldCount<Row>; ++i)
        if (RecordTable<Row>::kFields[i].member == member) return i;
    return -1;
}
template <typename Row>
inline constexpr int kListColumnCount = static_cast<int>(std::size(RecordTable<Row>::kColumns));

// A row made new (by a dialog's Add, a separator): each field with a fallback holds it, the others are empty.
template <typename Row>
Row NewRecord() {
    Row row;
    for (const RecordField<Row>& f : RecordTable<Row>::kFields)
        if (f.fallback) row.*f.member = QString::fromLatin1(f.fallback);
    return row;
}

// The fields a list column shows, by their place in the table; -1 for none.
struct ListCell {
    int text = -1;
    int tag = -1;
};
template <typename Row>
inline constexpr std::array<ListCell, kListColumnCount<Row>> kListCells = [] {
    std::array<ListCell, kListColumnCount<Row>> cells{};
    for (int i = 0; i < kFieldCount<Row>; ++i) {
        const auto& f = RecordTable<Row>::kFields[i];
        int& cell = f.part == CellPart::Text ? cells[f.column].text : cells[f.column].tag;
        // Two fields in one cell: the table does not compile.
        if (cell >= 0) throw "two fields share a cell";
        cell = i;
    }
    return cells;
}();

// The last column that shows a text of the row.
template <typename Row>
inline constexpr int kLastTextColumn = [] {
    int last = 0;
    for (const auto& f : RecordTable<Row>::kFields)
        if (f.part == CellPart::Text && f.column > last) last = f.column;
    return last;
}();

// The list's column captions, the picture's column first.
template <typename Row>
QStringList ListCaptions() {
    QStringList captions;
    for (const ListColumn& c : RecordTable<Row>::kColumns)
        captions << (*c.caption ? QString::fromLatin1(c.caption) : QString());
    return captions;
}
