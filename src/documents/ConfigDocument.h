#pragma once
// The .tvx configuration document, version 6: a header line and one line per row, each row its
// category code followed by "¤"-separated fields, Windows-1252 bytes, CR LF line ends.
// Pure logic: the windows copy between their lists and ConfigDocumentData.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "documents/ConfigLoadResult.h"
#include "records/RowStore.h"
#include "records/Rows.h"

// The ten category lists of a document, in code order, each in list order.
struct ConfigDocumentData {
    RowStore<SettingRow> CommandLine;    // "0001"
    RowStore<SettingRow> Server;         // "0002"
    RowStore<SettingRow> Network;        // "0003"
    RowStore<SettingRow> Game;           // "0004"
    RowStore<SettingRow> Q3Mod;          // "0005"
    RowStore<BotEntry> Manual_Bots;      // "0006"
    RowStore<SettingRow> Bots_Settings;  // "0007"
    RowStore<RotationEntry> Maps;        // "0008"
    RowStore<SettingRow> pb;             // "0009"
    RowStore<SettingRow> Info;           // "0010"

    // The settings list of a category; nullptr for Manual_Bots and Maps.
    RowStore<SettingRow>* SettingsList(Category c);
    const RowStore<SettingRow>* SettingsList(Category c) const;
    bool IsEmpty() const;
    bool operator==(const ConfigDocumentData&) const = default;
};

// The rows of a document where they are kept, by address, in the same order: a save reads them without
// copying them first.
struct ConfigDocumentRowRefs {
    std::vector<const SettingRow*> CommandLine;
    std::vector<const SettingRow*> Server;
    std::vector<const SettingRow*> Network;
    std::vector<const SettingRow*> Game;
    std::vector<const SettingRow*> Q3Mod;
    std::vector<const BotEntry*> Manual_Bots;
    std::vector<const SettingRow*> Bots_Settings;
    std::vector<const RotationEntry*> Maps;
    std::vector<const SettingRow*> pb;
    std::vector<const SettingRow*> Info;

    std::vector<const SettingRow*>* SettingsList(Category c);
    const std::vector<const SettingRow*>* SettingsList(Category c) const;
};

// The ten lists of a document where they are kept (the open document's models), by address: a save reads
// them in place.
struct ConfigDocumentStores {
    const RowStore<SettingRow>* CommandLine = nullptr;
    const RowStore<SettingRow>* Server = nullptr;
    const RowStore<SettingRow>* Network = nullptr;
    const RowStore<SettingRow>* Game = nullptr;
    const RowStore<SettingRow>* Q3Mod = nullptr;
    const RowStore<BotEntry>* Manual_Bots = nullptr;
    const RowStore<SettingRow>* Bots_Settings = nullptr;
    const RowStore<RotationEntry>* Maps = nullptr;
    const RowStore<SettingRow>* pb = nullptr;
    const RowStore<SettingRow>* Info = nullptr;

    const RowStore<SettingRow>* SettingsList(Category c) const { return *CategorySettings(*this, c); }
};

inline const QString kConfigDocumentHeader = QStringLiteral("[Tarvane_6]");

// A list of more rows than this cannot be saved (the row counter is 16-bit signed), so none is loaded.
inline constexpr int kMaxSavedRowsPerList = 32766;
// The most of a document file that is read: far more than full lists of rows of the longest lines.
inline constexpr qint64 kConfigDocumentMaxBytes = 64 * 1024 * 1024;

struct ConfigSaveResult {
    bool ok = false;
    QString errorText;  // the text for LastErrorText when !ok
    QByteArray bytes;   // SerializeConfigDocument only: the document's bytes when ok
};

// Appends the rows of a document to `into` (never empties it). Reads to the end of the input or up
// to the first line that lacks a field its row needs. A document that would take a list of `into` past
// kMaxSavedRowsPerList rows is refused whole (Failed, nothing appended), with the save's description. Lines
// whose first four characters are no category code (the header, blank lines, other numbers) are skipped.
// Lines end at CR LF, CR or LF. "Error Can't save the configfile", the source, the description and the
// number, one a line.
QString ConfigSaveFailureText(const QString& description, int number);

ConfigLoadResult ParseConfigDocument(const QByteArray& bytes, ConfigDocumentData& into);
ConfigLoadResult ParseConfigDocumentLines(const QStringList& lines, ConfigDocumentData& into);
// Reads the file at `path` and parses it as above. A missing or unreadable file is Failed.
ConfigLoadResult LoadConfigDocument(const QString& path, ConfigDocumentData& into);

// The first character of a text that a field of a document (or of Menu.dat) cannot hold: "¤", CR, LF or a
// character outside code page 1252, which would come back as '?'. A character beyond 16 bits is given
// whole; empty when the text can be stored.
QString FirstUnstorableCharacter(const QString& text);
// How a failure text names that character: "a line break" or "the character "Ω"".
QString UnstorableCharacterText(const QString& character);

// Builds the version 6 bytes of a document. Fails, building nothing, on a field that holds "¤", CR,
// LF or a character outside code page 1252, or on a list of more than kMaxSavedRowsPerList rows.
// Into `buffer` when it has the room (its bytes are not kept), so a save can reuse the last one's.
ConfigSaveResult SerializeConfigDocument(const ConfigDocumentData& doc, QByteArray&& buffer = {});
// The same from the rows where they are kept, into `buffer` when it has the room (its bytes are not kept).
ConfigSaveResult SerializeConfigDocument(const ConfigDocumentRowRefs& rows, QByteArray&& buffer = {});
ConfigSaveResult SerializeConfigDocument(const ConfigDocumentStores& rows, QByteArray&& buffer = {});
// Serializes and writes the document through WriteFileAtomically: on any failure the old file stays
// whole and a missing file is not created.
ConfigSaveResult SaveConfigDocument(const QString& path, const ConfigDocumentData& doc);
