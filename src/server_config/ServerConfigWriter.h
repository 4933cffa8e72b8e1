#pragma once
// Builds Tarvane.cfg, pbsv.cfg and the game command line from the lists of the open document.
// Pure text building over plain records; ServerConfigCommands fills the input with where the open document's
// rows are kept and the Cfg list's ticks.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "records/GeneratedFiles.h"
#include "records/RowStore.h"
#include "records/Rows.h"

// Failure texts the callers show.
inline const QString kConfigfileErrorText = QStringLiteral("Configfile Error");
inline const QString kAddMapsFirstText = QStringLiteral("Please add maps first");

// Everything the writer reads, as the lists stand at the moment of the call (rows in list order).
struct ServerConfigInput {
    // Tag of the mod node above the open document ("baseq3", "osp", ...); none when no document is open,
    // its node was removed or it hangs straight at the root.
    std::optional<QString> modFolder;
    // The mod folder's real name in the game folder (found without regard to case); empty: the tag.
    QString modFolderName;
    // The ten lists where they are kept (the open document's models), read in place; a list without
    // an address is empty.
    DocumentStores rows;
    // Texts of the ticked entries of the Cfg list, in list order.
    QStringList tickedCfgFiles;
    // Option "CvarString": the letter of the rotation's vstr variables.
    QString rotationPrefix = QStringLiteral("d");
    // True for "Show config file": adds the COMMANDLINE comment section.
    bool commandLineComment = false;
    // The product's web address in the banner and the on-screen echo lines.
    QString webAddress = QStringLiteral("https://tarvane.example.org/");
};

struct ServerConfigResult {
    bool ok = false;
    // Arguments for the game after the executable's name; ends with a blank, "+exec Tarvane.cfg" follows.
    QString gameCommandLine;
    // Bytes of Tarvane.cfg. Also set when the Maps list is empty (the file then ends with the MAPS
    // marker); empty when the input was refused and nothing may be written.
    QByteArray serverConfig;
    // True when the command line switches PunkBuster on: pbsv.cfg is to be rewritten with these bytes.
    bool punkBuster = false;
    QByteArray punkBusterConfig;
    // On failure: "Please add maps first", "Configfile Error", or "Configfile Error" and a line naming
    // the row whose text cannot stand in the script.
    QString lastErrorText;
    // The Maps list is empty: the caller shows the Maps tab.
    bool showMapsTab = false;
    // The UDP port the server listens on: the last enabled "net_port" row of the command line, else the
    // engine's default 27960; 0 when that row holds no port number.
    quint16 serverPort = 0;
};

// The engine's port when the command line sets none.
inline constexpr quint16 kDefaultServerPort = 27960;

// Builds the three products. Nothing is produced when a text would leave its place in the script.
ServerConfigResult BuildServerConfig(const ServerConfigInput& input);

// Writes pbsv.cfg (when switched on) and Tarvane.cfg into the folder as one step (WriteFilesAtomically): both
// are written whole before either is renamed into place, so a write that fails leaves both old files as they
// were, and a file is only ever replaced whole; a file the result does not hold is left as it is. On a
// failure returns false with "Configfile Error" in errorText.
bool WriteServerConfigFiles(const QString& folder, const ServerConfigResult& result,
                            QString* errorText = nullptr);

// Pieces of the script, for the writer and its tests.
// Set type, blank, lower-cased cvar, blank, quoted value, blank.
QString SettingLine(const SettingRow& row);
// "Hardcore" -> "4"; any text that is not one of the five skill texts stays as it is.
QString SkillLevelNumber(const QString& skill);
// "CTF" -> "set g_gametype 4 ; ", "FFA" -> "set g_gametype 0 ; "; any other text gives an empty clause.
QString GameTypeClause(const QString& gameType);
// "//---[SERVER]---...>>", 55 characters; closing markers put "END " before the name.
QString SectionMarkerLine(const QString& section, bool closing);
