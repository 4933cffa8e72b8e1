#include "settings_lists/CvarNames.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/TextFile.h"

std::optional<QStringList> ReadCvarNames(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    TextReadResult read = ReadTextLines(path, kCvarNamesMaxBytes);
    // The name list is read line by line until its end, so at least one (possibly empty) line counts.
    if (!read.ok || read.lines.isEmpty()) return QStringList{QString()};
    return read.lines;
}

QStringList SortCvarNames(QStringList names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}
