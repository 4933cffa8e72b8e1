#pragma once
// The lines of a decoded text, cut as the program cuts a file's: the tests' reference for its readers.
#include <QString>
#include <QStringList>

// Splits at CR LF, lone CR and lone LF. A terminator at the very end does not start another line, so
// "a\r\n" is one line and "a\r\n\r\n" is two (the second empty).
inline QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar* s = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == u'\r' || s[i] == u'\n') {
            lines.append(text.mid(start, i - start));
            if (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}
