#pragma once
// The text steps of the map scan: arena scripts normalised into one list of lines, then rewritten into
// the lines of Maplist.dat. No widget code here.
#include <QString>
#include <QStringList>

// One script's lines into the intermediate list: empty lines dropped, every other line trimmed of
// blanks and tabs and lower-cased, and an empty line after each line that is exactly "}".
void NormaliseArenaScript(const QStringList& scriptLines, QStringList* out);

// The intermediate lines into the catalogue's lines: "{", "}" and an empty line, and one line per kept
// key ("map", "longname", "bots", "fraglimit", "capturelimit", "timelimit", "type"): the key padded with
// blanks to 23 characters, then the next 255 characters of the line without tabs.
QStringList RewriteMapList(const QStringList& normalisedLines);
