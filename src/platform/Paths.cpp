#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/TextFile.h"

namespace {

QString Join(const QString& folder, const QString& relative) {
    QString rel = relative;
    rel.replace(u'\\', u'/');
    return folder + u'/' + rel;
}

}  // namespace

Paths::Paths(const QString& folder) : Paths(folder, folder) {}

Paths::Paths(const QString& shippedFolder, const QString& dataFolder)
    : shipped_(QDir::cleanPath(shippedFolder)), data_(QDir::cleanPath(dataFolder)) {}

QString Paths::DefaultDataFolder(const QString& applicationName) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + applicationName;
}

QString Paths::Data(const QString& relative) const { return Join(data_, relative); }

QString Paths::Shipped(const QString& relative) const { return Join(shipped_, relative); }

void Paths::RestoreCurrentFolder() const { QDir::setCurrent(data_); }

QStringList WrittenDataNames() {
    return {QStringLiteral("Menu.dat"),    QStringLiteral("Menu.dat.bak"),    QStringLiteral("Data"),
            QStringLiteral("BotBase.dat"), QStringLiteral("BotBase.dat.bak"), QStringLiteral("BotList.dat"),
            QStringLiteral("Maplist.dat"), QStringLiteral("levelshots"),      QStringLiteral("scripts"),
            QStringLiteral("Tarvane.cfg"), QStringLiteral("pbsv.cfg"),        QStringLiteral("updates.dat"),
            QStringLiteral("botdatabase")};
}

namespace {

// The folder, in the data folder, where a move from another file system is copied together before it is
// renamed into place; what a killed move left there is a copy whose original was never removed.
constexpr char kMovingFolder[] = ".tarvane-moving";

QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

void RemoveEntry(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QByteArray LinkText(const QString& path) {
    QByteArray text(PATH_MAX, '\0');
    const ssize_t n = ::readlink(Encoded(path).constData(), text.data(), size_t(text.size()));
    return n < 0 || n >= text.size() ? QByteArray() : text.left(n);
}

// Copies a regular file's bytes into a new file (owner's permissions only), streamed, so no file is too
// large for the move. The file is synced with the rest of the copy before it is renamed into place.
bool CopyFileBytes(const QString& from, const QString& to, mode_t mode, QString* error) {
    const int in =
        ::open(Encoded(from).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error =
            from + QStringLiteral(": ") + (in < 0 ? SystemText(errno) : QStringLiteral("Not a regular file"));
        if (in >= 0) ::close(in);
        return false;
    }
    const int out = ::open(Encoded(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0700);
    if (out < 0) {
        *error = to + QStringLiteral(": ") + SystemText(errno);
        ::close(in);
        return false;
    }
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    bool ok = ::fchmod(out, mode & 0700) == 0;
    int err = ok ? 0 : errno;
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) {
                ok = false;
                err = errno;
            }
            break;
        }
        for (ssize_t done = 0; done < n && ok;) {
            const ssize_t w = ::write(out, buffer.constData() + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                err = w < 0 ? errno : EIO;
            } else {
                done += w;
            }
        }
    }
    ::close(in);
    if (::close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) *error = from + QStringLiteral(": ") + SystemText(err);
    return ok;
}

// Copies a file or a folder tree; links are copied as links. Only the owner's permissions go with it.
bool CopyEntry(const QString& from, const QString& to, QString* error) {
    struct stat st {};
    if (::lstat(Encoded(from).constData(), &st) != 0) {
        *error = from + QStringLiteral(": ") + SystemText(errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        if (::symlink(LinkText(from).constData(), Encoded(to).constData()) == 0) return true;
        *error = to + QStringLiteral(": ") + SystemText(errno);
        return false;
    }
    if (S_ISREG(st.st_mode)) return CopyFileBytes(from, to, st.st_mode, error);
    if (!S_ISDIR(st.st_mode)) {
        *error = from + QStringLiteral(": Not a regular file");
        return false;
    }
    if (::mkdir(Encoded(to).constData(), 0700) != 0) {
        *error = to + QStringLiteral(": ") + SystemText(errno);
        return false;
    }
    for (const QString& name : FolderEntries(from))
        if (!CopyEntry(from + u'/' + name, to + u'/' + name, error)) return false;
    return true;
}

bool SameFileBytes(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(256 * 1024), y = fb.read(256 * 1024);
        if (x != y || x.isEmpty()) return false;
    }
    return fb.atEnd();
}

// True when everything below `from` has its equal at the same place below `to`: removing `from` then loses
// nothing. A pipe, a device or anything unreadable never counts as held.
bool HeldWhole(const QString& from, const QString& to) {
    struct stat a {
    }, b{};
    if (::lstat(Encoded(from).constData(), &a) != 0) return false;
    if (S_ISLNK(a.st_mode))
        return ::lstat(Encoded(to).constData(), &b) == 0 && S_ISLNK(b.st_mode) &&
               LinkText(from) == LinkText(to);
    if (::stat(Encoded(to).constData(), &b) != 0) return false;
    if (S_ISREG(a.st_mode)) return S_ISREG(b.st_mode) && SameFileBytes(from, to);
    if (!S_ISDIR(a.st_mode) || !S_ISDIR(b.st_mode)) return false;
    for (const QString& name : FolderEntries(from))
        if (!HeldWhole(from + u'/' + name, to + u'/' + name)) return false;
    return true;
}

void SyncFileSystemOf(const QString& path) {
    const int fd = ::open(Encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

// Across file systems: a whole copy in the data folder's own moving folder first, synced, then renamed into
// place, so a failed or killed copy never stands where the program reads; the original goes last.
bool MoveEntry(const QString& from, const QString& to, const QString& moving, const DataFolderMoveSeam& seam,
               QString* error) {
    if (!seam.copyAcrossFileSystems) {
        if (std::rename(Encoded(from).constData(), Encoded(to).constData()) == 0) return true;
        if (errno != EXDEV) {
            *error = SystemText(errno);
            return false;
        }
    }
    const QString passing = moving + u'/' + QFileInfo(to).fileName();
    if (::mkdir(Encoded(moving).constData(), 0700) != 0 && errno != EEXIST) {
        *error = moving + QStringLiteral(": ") + SystemText(errno);
        return false;
    }
    if (!CopyEntry(from, passing, error)) {
        RemoveEntry(moving);
        return false;
    }
    SyncFileSystemOf(moving);
    if (std::rename(Encoded(passing).constData(), Encoded(to).constData()) != 0) {
        *error = to + QStringLiteral(": ") + SystemText(errno);
        RemoveEntry(moving);
        return false;
    }
    ::rmdir(Encoded(moving).constData());
    const int folder =
        ::open(Encoded(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    if (seam.copied) seam.copied(QFileInfo(to).fileName());
    RemoveEntry(from);
    return true;
}

// Takes the permissions of group and others away from an entry and everything below it; links are left.
void KeepToOwner(const QString& path) {
    struct stat st {};
    if (::lstat(Encoded(path).constData(), &st) != 0 || S_ISLNK(st.st_mode)) return;
    if ((st.st_mode & 077) != 0) ::chmod(Encoded(path).constData(), st.st_mode & 07700);
    if (S_ISDIR(st.st_mode))
        for (const QString& name : FolderEntries(path)) KeepToOwner(path + u'/' + name);
}

}  // namespace

DataFolderSetUp SetUpDataFolder(const Paths& paths, const DataFolderMoveSeam& seam) {
    DataFolderSetUp r;
    const QString data = paths.StartDirectory();
    if (!QDir().mkpath(data)) {
        r.error = data + QStringLiteral(": the folder could not be made");
        return r;
    }
    // The documents and the server configuration hold the rcon password: the folder is the user's alone.
    // One that an earlier version left open has what is in it closed too.
    struct stat st {};
    if (::stat(Encoded(data).constData(), &st) == 0 && (st.st_mode & 077) != 0) {
        for (const QString& name : WrittenDataNames()) KeepToOwner(QDir(data).filePath(name));
        ::chmod(Encoded(data).constData(), (st.st_mode & 07700) | 0700);
    }
    // The single-instance lock is held: what is in the moving folder is the copy of a move that was ended.
    const QString moving = QDir(data).filePath(QLatin1String(kMovingFolder));
    if (QFileInfo(moving).isDir() && !QFileInfo(moving).isSymLink()) RemoveEntry(moving);

    const QString oldPlace = QFileInfo(paths.ShippedFolder()).canonicalFilePath();
    if (!oldPlace.isEmpty() && oldPlace != QFileInfo(data).canonicalFilePath()) {
        for (const QString& name : WrittenDataNames()) {
            const QString from = QDir(oldPlace).filePath(name), to = QDir(data).filePath(name);
            if (!QFileInfo(from).exists()) continue;
            if (QFileInfo(to).exists() || QFileInfo(to).isSymLink()) {
                // A start ended after the copy was in place and before the original went leaves both; the
                // original goes once the copy is seen to hold all of it. Anything else is the operator's and
                // stays, named, since the program no longer reads it there.
                if (HeldWhole(from, to)) {
                    RemoveEntry(from);
                    if (!QFileInfo(from).exists() && !QFileInfo(from).isSymLink()) {
                        r.moved << name;
                        continue;
                    }
                }
                r.left << name;
                continue;
            }
            QString why;
            if (!MoveEntry(from, to, moving, seam, &why)) {
                r.error =
                    QStringLiteral("%1 could not be moved from %2 to %3: %4").arg(name, oldPlace, data, why);
                return r;
            }
            KeepToOwner(to);
            r.moved << name;
        }
    }
    const QByteArray documents = Encoded(paths.Data(QStringLiteral("Data")));
    if (::mkdir(documents.constData(), 0700) != 0 && !QFileInfo(paths.Data(QStringLiteral("Data"))).isDir()) {
        r.error = paths.Data(QStringLiteral("Data")) + QStringLiteral(": the folder could not be made");
        return r;
    }
    // No other copy is writing here: what is in a write's own folder was left by one that was ended.
    for (const char* folder : {"", "Data", "botdatabase"})
        RemoveStaleTemporaryFiles(paths.Data(QLatin1String(folder)));
    return r;
}

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0))) return false;
    // Qt's file classes read a name beginning with ':' as a resource path, whatever folder it is joined to.
    return !name.startsWith(u':');
}

QString FindNameIgnoringCase(const QString& folder, const QString& name, bool filesOnly) {
    if (!IsPlainFileName(name)) return {};
    QDir dir(folder);
    if (!dir.exists()) return {};
    const QFileInfo exact(dir.filePath(name));
    if (exact.exists() && (!filesOnly || exact.isFile()) && !exact.fileName().startsWith(u'.')) return name;
    const QDir::Filters filters = filesOnly ? QDir::Files : (QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : dir.entryList(filters)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return {};
}
