#pragma once
// The .tvx configuration document, version 6: a header line and one line per row, each row its
// category code followed by "¤"-separated fields, Windows-1252 bytes, CR LF line ends.
// Pure logic: the open document moves a file's rows into its models and saves them from there.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "documents/ConfigLoadResult.h"
#include "records/RowStore.h"
#include "records/Rows.h"

// The ten category lists of a document, in code order, each in list order.
using ConfigDocumentData = ByCategory<RowStore>;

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
// Reads the lists where they are kept (StoresOf: a document's rows, the open document's models).
ConfigSaveResult SerializeConfigDocument(const DocumentStores& rows, QByteArray&& buffer = {});
