// The options file: read through QSettings, written line by line as the operator left it.
#include "platform/OptionsStore.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/TextFile.h"

namespace {

QString Key(const QString& key) { return QStringLiteral("Options/") + key; }

const char kHex[] = "0123456789ABCDEF";

bool IsHexDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A key as QSettings writes it: letters, digits, '_', '-' and '.' as they are, '/' as '\', the rest %XX.
QByteArray EscapedKey(const QString& key) {
    QByteArray out;
    for (const QChar c : key) {
        const char16_t ch = c.unicode();
        if (ch == u'/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                   ch == '_' || ch == '-' || ch == '.') {
            out += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHex[ch / 16];
            out += kHex[ch % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(ch >> shift) & 0xF];
        }
    }
    return out;
}

// A text value as QSettings writes it: a leading '@' doubled, control characters, '"' and '\' escaped,
// the rest UTF-8; quoted when it holds ';', ',' or '=' or begins or ends with a blank.
QByteArray EscapedValue(QString text) {
    if (text.startsWith(u'@')) text.prepend(u'@');
    QByteArray out;
    bool quote = false;
    bool escapeNextIfDigit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch == ';' || ch == ',' || ch == '=') quote = true;
        if (escapeNextIfDigit && IsHexDigit(ch)) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
            case 0:
                out += "\\0";
                escapeNextIfDigit = true;
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '"':
            case '\\':
                out += '\\';
                out += static_cast<char>(ch);
                break;
            default:
                if (ch <= 0x1F) {
                    out += "\\x" + QByteArray::number(ch, 16);
                    escapeNextIfDigit = true;
                } else if (text[i].isHighSurrogate() && i + 1 < text.size()) {
                    out += text.mid(i, 2).toUtf8();
                    ++i;
                } else {
                    out += QString(text[i]).toUtf8();
                }
        }
    }
    if (quote || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// A key of the file as QSettings reads it: '\\' is '/', %XX and %UXXXX a character, the rest UTF-8.
QString UnescapedKey(QByteArrayView key) {
    const QString text = QString::fromUtf8(key);
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (text[i] == u'%' && i + 1 < text.size()) {
            const bool wide = text[i + 1] == u'U';
            const qsizetype first = i + (wide ? 2 : 1), digits = wide ? 4 : 2;
            bool ok = false;
            const uint code = first + digits <= text.size() ? text.mid(first, digits).toUInt(&ok, 16) : 0;
            if (ok) {
                out += QChar(char16_t(code));
                i = first + digits;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// The lines of INI text as QSettings reads them. A line runs from its first byte that is no blank to an
// unquoted line break or ';' (what follows a ';' is a comment); a '\\' takes the byte after it into the
// line, so a value may go on in the next line, and so may a quoted one. Lines that start with ';' are
// comments.
struct IniLine {
    qsizetype start = 0, end = 0;  // the line's bytes
    qsizetype equals = -1;         // its first unquoted '=', or -1
};

struct IniEntry {
    QString key;  // "Section/Name", "Name" in the section General
    qsizetype start, end, valueStart;
};

struct IniSection {
    QString name;       // as in a full key; empty for General
    qsizetype lastEnd;  // the end of its header, or of its last key's line
};

struct IniLayout {
    QList<IniEntry> entries;     // in the file's order
    QList<IniSection> sections;  // in the file's order, a section as often as its header stands there
};

bool NextIniLine(QByteArrayView text, qsizetype* pos, IniLine* line) {
    const qsizetype n = text.size();
    qsizetype i = *pos;
    for (;;) {
        while (i < n && (IsBlank(text[i]) || IsLineBreak(text[i]))) ++i;
        if (i == n || text[i] != ';') break;
        while (i < n && !IsLineBreak(text[i])) ++i;  // a comment line
    }
    *pos = i;
    if (i == n) return false;
    line->start = i;
    line->equals = -1;
    bool quoted = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (!quoted && (IsLineBreak(c) || c == ';')) break;
        if (c == '=' && !quoted && line->equals < 0) {
            line->equals = i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && i + 1 < n) {
            ++i;  // the escaped byte; a CR LF or LF CR after the '\\' is one line break
            if (i + 1 < n && IsLineBreak(text[i]) && IsLineBreak(text[i + 1]) && text[i] != text[i + 1]) ++i;
        }
    }
    line->end = i;
    *pos = i;
    return true;
}

IniLayout LayoutOf(const QByteArray& text) {
    IniLayout layout;
    qsizetype pos = text.startsWith("\xef\xbb\xbf") ? 3 : 0;  // a UTF-8 byte order mark
    QString section;                                          // empty for General
    IniLine line;
    while (NextIniLine(text, &pos, &line)) {
        const QByteArrayView bytes = QByteArrayView(text).sliced(line.start, line.end - line.start);
        if (bytes.startsWith('[')) {
            const qsizetype close = bytes.indexOf(']');
            const QByteArrayView name = bytes.sliced(1, (close < 0 ? bytes.size() : close) - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                section = UnescapedKey(name);
            layout.sections.append({section, line.end});
            continue;
        }
        if (line.equals < 0) continue;
        const QString name = UnescapedKey(bytes.first(line.equals - line.start).trimmed());
        layout.entries.append(
            {section.isEmpty() ? name : section + u'/' + name, line.start, line.end, line.equals + 1});
        if (layout.sections.isEmpty()) layout.sections.append({QString(), line.end});  // before any header
        layout.sections.back().lastEnd = line.end;
    }
    return layout;
}

// The line break the file uses: its first one; LF for a file that has none.
QByteArray LineBreakOf(const QByteArray& text) {
    const qsizetype at = text.indexOf('\n'), cr = text.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at)) return cr + 1 < text.size() && text[cr + 1] == '\n' ? "\r\n" : "\r";
    return "\n";
}

// Where the line after the one pos stands in begins: past the rest of the line (a comment) and its break.
qsizetype PastLineBreak(const QByteArray& text, qsizetype pos) {
    while (pos < text.size() && !IsLineBreak(text[pos])) ++pos;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    return pos;
}

// The text with the key's line changed to hold the value: its last line (the one a read takes), from its
// name to the value's end, so what stands before and after it on the line stays; a key the file lacks goes
// after the last line of its section, and a section the file lacks to the end, after an empty line.
QByteArray WithValue(QByteArray text, const QString& fullKey, const QString& value) {
    const qsizetype slash = fullKey.indexOf(u'/');
    const QString section = slash < 0 ? QString() : fullKey.left(slash);
    const QByteArray line = EscapedKey(fullKey.mid(slash + 1)) + '=' + EscapedValue(value);
    const IniLayout layout = LayoutOf(text);
    for (auto e = layout.entries.crbegin(); e != layout.entries.crend(); ++e) {
        if (e->key != fullKey) continue;
        qsizetype end = e->end;  // blanks before a comment stay
        while (end > e->valueStart && IsBlank(text[end - 1]) && text[end - 2] != '\\') --end;
        return text.replace(e->start, end - e->start, line);
    }
    const QByteArray lineBreak = LineBreakOf(text);
    for (auto s = layout.sections.crbegin(); s != layout.sections.crend(); ++s) {
        if (s->name != section) continue;
        const qsizetype at = PastLineBreak(text, s->lastEnd);
        const bool broken = at > 0 && IsLineBreak(text[at - 1]);
        return text.insert(at, (broken ? QByteArray() : lineBreak) + line + lineBreak);
    }
    if (!text.isEmpty() && !IsLineBreak(text.back())) text += lineBreak;
    if (!text.isEmpty()) text += lineBreak;
    const QByteArray header = section.isEmpty() ? QByteArray("General") : EscapedKey(section);
    return text + '[' + header + ']' + lineBreak + line + lineBreak;
}

// The text without any line of the key; a comment after one on its line stays.
QByteArray WithoutKey(QByteArray text, const QString& fullKey) {
    const IniLayout layout = LayoutOf(text);
    for (auto e = layout.entries.crbegin(); e != layout.entries.crend(); ++e) {
        if (e->key != fullKey) continue;
        qsizetype start = e->start, end = e->end;
        while (start > 0 && IsBlank(text[start - 1])) --start;
        qsizetype rest = end;
        while (rest < text.size() && IsBlank(text[rest])) ++rest;
        if (rest == text.size() || IsLineBreak(text[rest])) end = PastLineBreak(text, rest);
        text.remove(start, end - start);
    }
    return text;
}

QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The values of INI text as QSettings reads them; false with the system's text when they could not be
// handed to it. QSettings reads only a file it opens by name, and reuses what it read of a name while the
// file's size and time stay the same: the bytes go to it in a file of memory of their own, whose time no
// earlier read had, so what it parses is these bytes and nothing that stands at the path now.
bool ReadIniValues(const QByteArray& bytes, QMap<QString, QVariant>* values, QString* error) {
    static qint64 reads = 0;
    const int fd = ::memfd_create("Tarvane.ini", MFD_CLOEXEC);
    if (fd < 0) {
        *error = SystemText(errno);
        return false;
    }
    const auto failed = [&](int err) {
        *error = SystemText(err);
        ::close(fd);
        return false;
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed(n < 0 ? errno : EIO);
        done += n;
    }
    const timespec times[2] = {{0, UTIME_OMIT}, {++reads, 0}};
    if (::futimens(fd, times) != 0) return failed(errno);
    const QString name = QStringLiteral("/proc/self/fd/") + QString::number(fd);
    if (::access(QFile::encodeName(name).constData(), R_OK) != 0) return failed(errno);
    {
        const QSettings file(name, QSettings::IniFormat);
        if (file.status() == QSettings::AccessError) return failed(EACCES);
        for (const QString& key : file.allKeys()) values->insert(key, file.value(key));
    }
    ::close(fd);
    return true;
}

}  // namespace

OptionsStore::OptionsStore(const QString& filePath) : path_(filePath) {
    const FileBytesResult file = ReadRegularFile(filePath, kOptionsFileMaxBytes);
    if (!file.ok) {
        if (!file.missing) readError_ = file.error;
        return;
    }
    // Parsed by QSettings, which knows every form an older or hand-edited file may take.
    QMap<QString, QVariant> read;
    if (!ReadIniValues(file.bytes, &read, &readError_)) return;
    bytes_ = file.bytes;
    // An option QSettings reads as no single text (an unquoted ',' makes a list, "@Rect(...)" a rectangle)
    // reads as its line's text.
    QMap<QString, QByteArrayView> raw;  // a later line wins, as on reading
    for (const IniEntry& e : LayoutOf(bytes_).entries)
        raw.insert(e.key, QByteArrayView(bytes_).sliced(e.valueStart, e.end - e.valueStart).trimmed());
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        values_.insert(it.key(), it.value().toString());
        const auto line = raw.constFind(it.key());
        if (line != raw.cend() && it.value().typeId() != QMetaType::QString && !line->contains('\\') &&
            !line->contains('"'))
            values_.insert(it.key(), QString::fromUtf8(*line));
    }
}

OptionsStore::~OptionsStore() = default;

QString OptionsStore::DefaultFilePath(const QString& applicationName) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return dir + QStringLiteral("/") + applicationName + QStringLiteral("/") + applicationName +
           QStringLiteral(".ini");
}

QString OptionsStore::ReadOption(const QString& key, const QString& defaultValue) const {
    return values_.value(Key(key), defaultValue);
}

bool OptionsStore::WriteOption(const QString& key, const QString& value) {
    return WriteOptions({{key, value}});
}

bool OptionsStore::WriteOptions(const QList<QPair<QString, QString>>& values) {
    for (const auto& [key, value] : values) {
        const auto held = values_.constFind(Key(key));
        if (held != values_.cend() && *held == value) continue;  // unchanged: its line stays as it stands
        values_.insert(Key(key), value);
        if (!changed_.contains(Key(key))) changed_.append(Key(key));
    }
    return Save();
}

bool OptionsStore::RemoveOptions(const QStringList& keys) {
    qsizetype removed = 0;
    for (const QString& key : keys) {
        if (values_.remove(Key(key)) == 0) continue;
        ++removed;
        if (!changed_.contains(Key(key))) changed_.append(Key(key));
    }
    return removed == 0 || Save();
}

bool OptionsStore::KeepToOwner() const {
    const QByteArray name = QFile::encodeName(path_);
    struct stat st {};
    // Looked at before it is opened: opening a pipe or a device can act on it.
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) == 0) return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    // What was opened decides, should the name have been given to something else in between.
    const bool closed = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0 &&
                        ::fchmod(fd, st.st_mode & 07700) == 0;
    ::close(fd);
    return closed;
}

bool OptionsStore::Save() {
    // Written at once: the program may end without any further step.
    lastError_.clear();
    // What could not be read stays as it is: this run's values would take the place of what it holds.
    if (!readError_.isEmpty()) {
        lastError_ = readError_;
        return false;
    }
    // Only the lines of the keys changed since the last write: every other byte stays as the operator
    // left it (comments, blanks, other sections, bytes that are no UTF-8).
    QByteArray text = bytes_;
    for (const QString& key : std::as_const(changed_)) {
        const auto value = values_.constFind(key);
        text = value != values_.cend() ? WithValue(std::move(text), key, *value)
                                       : WithoutKey(std::move(text), key);
    }
    // Never a file that the next start would refuse to read.
    if (text.size() > kOptionsFileMaxBytes) {
        lastError_ = QStringLiteral("File too large (more than %1 bytes)").arg(kOptionsFileMaxBytes);
        return false;
    }
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // The program's own file is written private, a new one from its first byte. A file the options reach
    // through a link is the operator's: it keeps the mode they gave it.
    struct stat st {};
    const bool link = ::lstat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISLNK(st.st_mode);
    std::optional<KeepExistingMode> operators;
    if (link) operators.emplace();
    if (!WriteFileAtomically(path_, text, &lastError_)) return false;
    bytes_ = text;
    changed_.clear();
    return true;
}
