#include "ConsoleScript.h"

namespace {

constexpr qsizetype kMaxCommandBytes = 1023;  // the command buffer's line holds 1,024 bytes with its NUL
constexpr qsizetype kMaxWords = 1024;
constexpr qsizetype kMaxCommandLineBytes = 1023;
constexpr qsizetype kMaxConsoleLines = 32;

// The engine's chars are signed: a byte above 0x7F is below ' ' and so a blank.
bool IsBlank(char c) { return static_cast<signed char>(c) <= ' '; }

}  // namespace

ConsoleCommand TokenizeConsoleCommand(const QByteArray& command) {
    ConsoleCommand words;
    const char* t = command.constData();  // NUL-terminated
    while (words.size() < kMaxWords) {
        for (;;) {
            while (*t && IsBlank(*t)) ++t;
            if (!*t) return words;
            if (t[0] == '/' && t[1] == '/') return words;
            if (t[0] == '/' && t[1] == '*') {
                while (*t && (t[0] != '*' || t[1] != '/')) ++t;
                if (!*t) return words;
                t += 2;
            } else {
                break;
            }
        }
        QByteArray word;
        if (*t == '"') {
            ++t;
            while (*t && *t != '"') word += *t++;
            words << word;
            if (!*t) return words;
            ++t;
            continue;
        }
        while (!IsBlank(*t)) {
            if (t[0] == '"') break;
            if (t[0] == '/' && (t[1] == '/' || t[1] == '*')) break;
            word += *t++;
        }
        words << word;
        if (!*t) return words;
    }
    return words;
}

QList<ConsoleCommand> ReadConsoleScript(const QByteArray& script) {
    // The file's text ends at its first NUL; the buffer gets a line end after it.
    QByteArray text = script.left(script.indexOf('\0') < 0 ? script.size() : script.indexOf('\0'));
    text += '\n';
    QList<ConsoleCommand> commands;
    bool inStar = false, inSlash = false;  // kept from one command to the next, as the engine does
    qsizetype pos = 0;
    while (pos < text.size()) {
        const char* t = text.constData() + pos;
        const qsizetype size = text.size() - pos;
        int quotes = 0;
        qsizetype i = 0;
        for (; i < size; ++i) {
            if (t[i] == '"') ++quotes;
            if (!(quotes & 1)) {
                if (i < size - 1) {
                    if (!inStar && t[i] == '/' && t[i + 1] == '/') {
                        inSlash = true;
                    } else if (!inSlash && t[i] == '/' && t[i + 1] == '*') {
                        inStar = true;
                    } else if (inStar && t[i] == '*' && t[i + 1] == '/') {
                        inStar = false;
                        ++i;
                        break;
                    }
                }
                if (!inSlash && !inStar && t[i] == ';') break;
            }
            if (!inStar && (t[i] == '\n' || t[i] == '\r')) {
                inSlash = false;
                break;
            }
        }
        if (i >= kMaxCommandBytes) i = kMaxCommandBytes;
        const ConsoleCommand words = TokenizeConsoleCommand(QByteArray(t, i));
        if (!words.isEmpty()) commands << words;
        pos = i == size ? text.size() : pos + i + 1;
    }
    return commands;
}

QList<QByteArray> SplitEngineCommandLine(const QByteArray& commandLine) {
    const QByteArray line = commandLine.left(kMaxCommandLineBytes);
    QList<QByteArray> pieces;
    qsizetype start = 0;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size() && line[i] != '\0'; ++i) {
        if (line[i] == '"') inQuotes = !inQuotes;
        if ((line[i] == '+' && !inQuotes) || line[i] == '\n' || line[i] == '\r') {
            if (pieces.size() + 1 == kMaxConsoleLines) break;
            pieces << line.mid(start, i - start);
            start = i + 1;
        }
    }
    // The last piece runs to the end of the line (or to the cut when 32 pieces were reached).
    qsizetype end = line.indexOf('\0');
    if (end < 0) end = line.size();
    pieces << line.mid(start, end - start);
    return pieces;
}
