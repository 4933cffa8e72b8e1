#pragma once
// What a load of a .tvx document tells: how far it read and the failure text. Pure logic.
#include <QString>

// Numbers of the failures the document routines report (the "number" line of the failure text).
enum ConfigDocumentErrorNumber {
    kDocErrOverflow = 6,            // a list holds more rows than a document can save
    kDocErrIncompleteLine = 9,      // a row line lacks fields its row needs
    kDocErrFileNotFound = 53,       // the document file does not exist
    kDocErrFileAccess = 75,         // the file could not be opened, read or written
    kDocErrFieldBreaksLine = 1001,  // a field holds "¤", a line break or a character code page 1252 lacks
};

enum class ConfigLoadStatus {
    Ok,       // the whole file was read
    Partial,  // the load stopped at a faulty line; the rows before it were appended, its own row was not
    Failed,   // the file could not be read, or a list would hold more rows than a save can write;
              // nothing was appended
};

struct ConfigLoadResult {
    ConfigLoadStatus status = ConfigLoadStatus::Ok;
    // The text for LastErrorText when the status is not Ok; empty when Ok.
    QString errorText;
    // Partial: 1-based number of the faulty line; Failed on a list too long: its first line past the limit.
    int faultyLineNumber = 0;

    bool ok() const { return status == ConfigLoadStatus::Ok; }
};

// "Error Can't load the configfile", the source, the description, the number and the last line read.
QString ConfigLoadFailureText(const QString& description, int number, const QString& lastLine);
