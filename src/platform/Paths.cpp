#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

Paths::Paths(const QString& startDirectory) : start_(QDir::cleanPath(startDirectory)) {}

QString Paths::Data(const QString& relative) const {
    QString rel = relative;
    rel.replace(u'\\', u'/');
    return start_ + u'/' + rel;
}

void Paths::RestoreCurrentFolder() const { QDir::setCurrent(start_); }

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
