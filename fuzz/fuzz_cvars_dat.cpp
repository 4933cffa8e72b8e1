// Cvars.dat, the cvar name list, read from a real file. What must hold: the names are the file's lines
// as they stand (code page 1252, split at CR LF, CR and LF), or one empty name for an empty file; and the
// sorted list is the same names in order without regard to case.
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "FuzzCheck.h"
#include "platform/TextFile.h"
#include "settings_lists/CvarNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_cvars_%1.dat").arg(::getpid());
    const QByteArray bytes = FuzzBytes(data, size);
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }
    const std::optional<QStringList> names = ReadCvarNames(path);
    FUZZ_CHECK(names.has_value());
    QStringList expected;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        expected << DecodeCp1252(bytes.mid(start, end - start));
        start = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    if (expected.isEmpty()) expected << QString();
    FUZZ_CHECK(*names == expected);

    const QStringList sorted = SortCvarNames(*names);
    FUZZ_CHECK(sorted.size() == names->size());
    for (qsizetype i = 1; i < sorted.size(); ++i)
        FUZZ_CHECK(QString::compare(sorted[i - 1], sorted[i], Qt::CaseInsensitive) <= 0);
    QStringList a = sorted, b = *names;
    a.sort();
    b.sort();
    FUZZ_CHECK(a == b);
    return 0;
}
