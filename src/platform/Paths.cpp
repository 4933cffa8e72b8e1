#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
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
    return {QStringLiteral("Menu.dat"),    QStringLiteral("Menu.dat.bak"), QStringLiteral("Data"),
            QStringLiteral("BotBase.dat"), QStringLiteral("BotBase.dat.bak"), QStringLiteral("BotList.dat"),
            QStringLiteral("Maplist.dat"), QStringLiteral("levelshots"),   QStringLiteral("scripts"),
            QStringLiteral("Tarvane.cfg"), QStringLiteral("pbsv.cfg"),     QStringLiteral("updates.dat"),
            QStringLiteral("botdatabase")};
}

namespace {

// Copies a file or a folder tree; links are copied as links.
bool CopyEntry(const QString& from, const QString& to, QString* error) {
    const QFileInfo info(from);
    if (info.isSymLink()) {
        if (QFile::link(info.symLinkTarget(), to)) return true;
        *error = QStringLiteral("%1: could not be copied").arg(from);
        return false;
    }
    if (!info.isDir()) {
        QString why;
        if (CopyFileAtomically(from, to, &why) && QFile::setPermissions(to, info.permissions())) return true;
        *error = from + QStringLiteral(": ") + why;
        return false;
    }
    if (!QDir().mkpath(to)) {
        *error = to + QStringLiteral(": could not be made");
        return false;
    }
    const QDir dir(from);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!CopyEntry(dir.filePath(name), QDir(to).filePath(name), error)) return false;
    return true;
}

void RemoveEntry(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

bool MoveEntry(const QString& from, const QString& to, QString* error) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    if (errno != EXDEV) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Another file system: a whole copy under a passing name first, so a failed one leaves nothing half-made.
    const QString passing = to + QStringLiteral(".tarvane-moving");
    RemoveEntry(passing);
    if (!CopyEntry(from, passing, error) || !QFile::rename(passing, to)) {
        if (error->isEmpty()) *error = to + QStringLiteral(": could not be made");
        RemoveEntry(passing);
        return false;
    }
    RemoveEntry(from);
    return true;
}

}  // namespace

DataFolderSetUp SetUpDataFolder(const Paths& paths) {
    DataFolderSetUp r;
    const QString data = paths.StartDirectory();
    if (!QDir().mkpath(data)) {
        r.error = data + QStringLiteral(": the folder could not be made");
        return r;
    }
    const QString oldPlace = QFileInfo(paths.ShippedFolder()).canonicalFilePath();
    if (!oldPlace.isEmpty() && oldPlace != QFileInfo(data).canonicalFilePath()) {
        for (const QString& name : WrittenDataNames()) {
            const QString from = QDir(oldPlace).filePath(name), to = QDir(data).filePath(name);
            if (!QFileInfo(from).exists() || QFileInfo(to).exists() || QFileInfo(to).isSymLink()) continue;
            QString why;
            if (!MoveEntry(from, to, &why)) {
                r.error = QStringLiteral("%1 could not be moved from %2 to %3: %4").arg(name, oldPlace, data, why);
                return r;
            }
            r.moved << name;
        }
    }
    if (!QDir().mkpath(paths.Data(QStringLiteral("Data")))) {
        r.error = paths.Data(QStringLiteral("Data")) + QStringLiteral(": the folder could not be made");
        return r;
    }
    // The single-instance lock is held: no other copy is writing here.
    for (const char* folder : {"", "Data", "botdatabase"}) RemoveStaleTemporaryFiles(paths.Data(QLatin1String(folder)));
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
    if (exact.exists() && (!filesOnly || exact.isFile()) && !exact.fileName().startsWith(u'.'))
        return name;
    const QDir::Filters filters = filesOnly ? QDir::Files : (QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : dir.entryList(filters)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return {};
}
