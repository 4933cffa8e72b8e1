#pragma once
// Every data path is built absolute from the program folder.
#include <QString>

class Paths {
public:
    explicit Paths(const QString& startDirectory);
    // The program folder, without a trailing '/'.
    const QString& StartDirectory() const { return start_; }
    // StartDirectory + '/' + relative ('\' in the relative part becomes '/').
    QString Data(const QString& relative) const;
    // Makes the program folder the current folder again.
    void RestoreCurrentFolder() const;

private:
    QString start_;
};

// True when the name is a plain file name: not empty, no folder part, not "." or "..", no leading ':'.
bool IsPlainFileName(const QString& name);
// Finds an entry of a folder whose name equals `name` without regard to case (as Windows does).
// Returns the real name, or an empty text. Only ordinary files count when filesOnly is set.
QString FindNameIgnoringCase(const QString& folder, const QString& name, bool filesOnly);
