// Extracting members of the game's archives with Info-ZIP unzip, and swapping a finished scan in.
#include "map_rotation/ArchiveScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Processes.h"

QString FindUnzip() { return QStandardPaths::findExecutable(QStringLiteral("unzip")); }

// The engine sorts its archives by name without regard to case.
QStringList ArchivesInFolder(const QString& folder) {
    QStringList archives;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : entries)
        if (f.fileName().endsWith(QLatin1String(".pk3"), Qt::CaseInsensitive)) archives << f.absoluteFilePath();
    return archives;
}

QStringList SubFolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString FindEntryCaseBlind(const QString& folder, const QString& name) {
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return QString();
}

void RemoveNonRegularEntries(const QString& folder) {
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList strays;
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        if (f.isSymLink() || (!f.isFile() && !f.isDir())) strays << f.filePath();
    }
    for (const QString& path : strays) QFile::remove(path);
}

UnzipOutcome ExtractMembers(Processes& processes, const QString& unzip, const QString& archive,
                            const QStringList& patterns, const QString& destination) {
    QStringList args = {QStringLiteral("-o"), QStringLiteral("-C"), QStringLiteral("-LL"), QStringLiteral("-qqq"),
                        archive};
    args << patterns << QStringLiteral("-d") << destination;
    UnzipOutcome r;
    r.exitCode = processes.RunAndWait(unzip, args, destination);
    RemoveNonRegularEntries(destination);
    switch (r.exitCode) {
        case 0:   // done
        case 1:   // warnings only
        case 11:  // no member matched
            r.kind = UnzipOutcome::Extracted;
            break;
        case 2:   // error in the archive's format
        case 3:   // severe error in the archive's format
        case 9:   // not an archive at all (a truncated one has no directory)
        case 51:  // unexpected end of the archive
        case 81:  // unsupported compression or encryption
        case 82:  // encrypted members, and no password to give
            r.kind = UnzipOutcome::ArchiveSkipped;
            break;
        default:  // could not start, out of memory, disk full, ...
            r.kind = UnzipOutcome::Failed;
    }
    return r;
}

namespace {

bool RenamePath(const QString& from, const QString& to, QString* error) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + to;
    return false;
}

void RemovePath(const QString& path) {
    const QFileInfo f(path);
    if (f.isDir() && !f.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

}  // namespace

bool SwapIntoPlace(const QList<QPair<QString, QString>>& moves, QString* error) {
    QList<QPair<QString, QString>> asides;  // (target, where it was put aside)
    auto restore = [&] {
        for (const auto& a : asides) {
            RemovePath(a.first);
            RenamePath(a.second, a.first, nullptr);
        }
    };
    for (const auto& m : moves) {
        const QString target = m.second;
        const QFileInfo old(target);
        if (!old.exists() && !old.isSymLink()) continue;
        // Something else in the way (a folder where a file goes, a link) is left alone.
        if (old.isSymLink() || old.isDir() != QFileInfo(m.first).isDir()) {
            if (error) *error = QStringLiteral("Something else is in the way: ") + target;
            restore();
            return false;
        }
        const QString aside = target + QStringLiteral(".old");
        RemovePath(aside);
        if (!RenamePath(target, aside, error)) {
            restore();
            return false;
        }
        asides.append({target, aside});
    }
    QStringList placed;
    for (const auto& m : moves) {
        if (!RenamePath(m.first, m.second, error)) {
            for (const QString& p : placed) RemovePath(p);
            restore();
            return false;
        }
        placed << m.second;
    }
    for (const auto& a : asides) RemovePath(a.second);
    return true;
}
