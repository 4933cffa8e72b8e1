/*
 * Makes a per-test program folder in a temporary directory: the constructor copies the source data
 * tree into it and adds an empty Data folder, and File, Write, Read and Exists resolve paths
 * relative to its root.
 */
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool CopyTree(const QString& from, const QString& to) {
    QDir src(from);
    if (!src.exists()) return false;
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = src.relativeFilePath(p);
        if (QFileInfo(p).isDir()) {
            QDir().mkpath(to + u'/' + rel);
        } else {
            // Removed first because QFile::copy will not overwrite an existing file.
            QFile::remove(to + u'/' + rel);
            // A failed copy stops at once and leaves what was copied so far.
            if (!QFile::copy(p, to + u'/' + rel)) return false;
        }
    }
    return true;
}

TempProgramFolder::TempProgramFolder() {
    CopyTree(QStringLiteral(TARVANE_SOURCE_DATA), dir_.path());
    QDir(dir_.path()).mkpath(QStringLiteral("Data"));
}

QString TempProgramFolder::File(const QString& relative) const { return dir_.path() + u'/' + relative; }

bool TempProgramFolder::Write(const QString& relative, const QByteArray& bytes) const {
    const QString p = File(relative);
    // Parent folders are made first, so a path such as "a/b/c.txt" needs no setup.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

QByteArray TempProgramFolder::Read(const QString& relative) const {
    QFile f(File(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool TempProgramFolder::Exists(const QString& relative) const { return QFileInfo::exists(File(relative)); }
