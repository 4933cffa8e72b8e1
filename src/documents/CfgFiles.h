#pragma once
// A mod's game .cfg files and the game folder's mod folders: names, lookups and listings.
#include <QString>
#include <QStringList>
#include <optional>

// The Ok rule of the add-cfg dialog: ".cfg" is added unless the name has at least four characters
// and its fourth character from the end is a dot.
QString CfgFileNameWithExtension(const QString& typed);
// True when the name can become a .cfg file of the mod folder and an "exec " word of the server
// configuration: a plain file name, no "..", and no blank, ';', double quote or line break; not the name of
// a file the program writes itself (Tarvane.cfg, pbsv.cfg).
bool IsSafeCfgFileName(const QString& name);
// The information text that refuses an unsafe .cfg name.
QString UnsafeCfgFileNameText(const QString& name);

// The mod folder of a catalogue tag inside the game folder (which ends with '/'). A folder of the tag
// in another letter case is found as well. Empty when the tag is not a plain folder name or no such
// folder exists.
QString ResolveModFolder(const QString& gameFolder, const QString& modTag);
// The ordinary files of a folder whose names end in ".cfg" (any case), sorted by name, without the
// program's own Tarvane.cfg and pbsv.cfg.
QStringList ListCfgFiles(const QString& modFolder);

// The game folder's sub-folders as the add-mod dialog offers them: lower case, sorted by name, without
// "team arena help", "extras" and "pb". Nothing when the folder cannot be listed.
std::optional<QStringList> ListModFolders(const QString& gameFolder);
