// The code page 1252 reader. What must hold: every byte decodes to one character and encodes back to the
// same byte; a text is encodable exactly when it comes back unchanged through the code page; a file
// read from disk gives the lines of its decoded bytes split at CR LF, CR and LF, which joined with
// their line ends give the bytes back (up to the line ends).
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "FuzzCheck.h"
#include "TextLines.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const QString decoded = DecodeCp1252(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size());
    FUZZ_CHECK(IsCp1252Encodable(decoded));
    FUZZ_CHECK(EncodeCp1252(decoded) == bytes);

    // The same bytes taken as UTF-16 text, as typed in a window.
    const QString typed(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2));
    const QByteArray encoded = EncodeCp1252(typed);
    FUZZ_CHECK(encoded.size() == typed.size());
    FUZZ_CHECK(IsCp1252Encodable(typed) == (DecodeCp1252(encoded) == typed));

    const QStringList lines = SplitLines(decoded);
    QByteArray normalized = bytes;
    normalized.replace("\r\n", "\n").replace('\r', '\n');
    QByteArray rejoined;
    for (const QString& line : lines) {
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        rejoined += EncodeCp1252(line) + '\n';
    }
    if (!normalized.isEmpty() && !normalized.endsWith('\n')) normalized += '\n';
    FUZZ_CHECK(rejoined == normalized);

    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_cp1252_%1.txt").arg(::getpid());
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(bytes) == bytes.size());
    }
    const TextReadResult read = ReadTextLines(path);
    FUZZ_CHECK(read.ok);
    FUZZ_CHECK(read.lines == lines);
    return 0;
}
