#pragma once
// Every data path is built absolute from one of two folders: the program's own folder, which holds the
// shipped read-only data, and the user's data folder, which holds everything the program writes.
#include <QString>
#include <QStringList>
#include <functional>

class Paths {
  public:
    // One folder for both: the shipped data copied in beside what is written (tests, benchmarks).
    explicit Paths(const QString& folder);
    Paths(const QString& shippedFolder, const QString& dataFolder);
    // The user's data folder for the program: $XDG_DATA_HOME/<name>, by default ~/.local/share/<name>.
    static QString DefaultDataFolder(const QString& applicationName);

    // The folder everything written lives in (the "program folder" of the system), without a trailing '/'.
    const QString& StartDirectory() const { return data_; }
    // StartDirectory + '/' + relative ('\' in the relative part becomes '/').
    QString Data(const QString& relative) const;
    // The folder that holds the program file and its shipped data (configs/Default.tvx, Cvars.dat).
    const QString& ShippedFolder() const { return shipped_; }
    QString Shipped(const QString& relative) const;
    // Makes the data folder the current folder again.
    void RestoreCurrentFolder() const;

  private:
    QString shipped_;
    QString data_;
};

// The names, in the data folder, of everything the program writes there itself.
QStringList WrittenDataNames();

struct DataFolderSetUp {
    QStringList moved;  // names moved over from the program's folder
    QStringList left;   // names left in the program's folder, where the data folder holds its own
    QString error;      // empty, or why the set-up stopped (the entry and the system's text)
};
// Tests only: every move takes the way of another file system, and `copied` runs once an entry's copy is in
// place, before its original goes (where a start can be ended).
struct DataFolderMoveSeam {
    bool copyAcrossFileSystems = false;
    std::function<void(const QString& name)> copied;
};
// Makes the data folder (the user's alone: mode 0700, and what an earlier version left readable to others is
// closed) and its "Data" folder, and moves over what an earlier version wrote beside the program: each
// written name found there and not in the data folder (across file systems by a copy that is swapped in
// whole, the original removed last). A name found in both places is removed beside the program when the
// data folder's copy holds all of it (a move ended before the original went); otherwise it is left and
// named. Stops at the first entry that cannot be moved; what moved before stays moved and the rest stays
// where it was. Then deletes what killed writes left in the data folder.
DataFolderSetUp SetUpDataFolder(const Paths& paths, const DataFolderMoveSeam& seam = {});

// True when the name is a plain file name: not empty, no folder part, not "." or "..", no leading ':'.
bool IsPlainFileName(const QString& name);
// Finds an entry of a folder whose name equals `name` without regard to case (as Windows does).
// Returns the real name, or an empty text. Only ordinary files count when filesOnly is set.
QString FindNameIgnoringCase(const QString& folder, const QString& name, bool filesOnly);
