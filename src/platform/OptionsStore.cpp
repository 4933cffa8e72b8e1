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

// The section and the key of a full key, escaped as in the file.
QByteArray EscapedFullKey(const QString& key) {
    const qsizetype slash = key.indexOf(u'/');
    if (slash < 0) return "General\n" + EscapedKey(key);
    return EscapedKey(key.left(slash)) + '\n' + EscapedKey(key.mid(slash + 1));
}

// The value texts of the file's lines as they stand, by EscapedFullKey; a later line wins, as on reading.
QMap<QByteArray, QByteArray> RawValues(QByteArray bytes) {
    QMap<QByteArray, QByteArray> raw;
    QByteArray section = "General";
    for (QByteArray line : bytes.replace('\r', '\n').split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq > 0 && !line.startsWith(';'))
            raw.insert(section + '\n' + line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return raw;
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
    // Each value's text as it stands in the file, written back byte for byte until the program changes it:
    // a value that is no UTF-8 reads with U+FFFD in place of its bytes, and one QSettings reads as no single
    // text (an unquoted ',' makes a list, "@Rect(...)" a rectangle) would be emptied by a rewrite.
    const QMap<QByteArray, QByteArray> raw = RawValues(file.bytes);
    for (auto it = read.cbegin(); it != read.cend(); ++it) {
        const QString& key = it.key();
        const QVariant& value = it.value();
        values_.insert(key, value.toString());
        const auto line = raw.constFind(EscapedFullKey(key));
        if (line == raw.cend() || line->endsWith('\\')) continue;  // not found, or going on in the next line
        keptAsRead_.insert(key, *line);
        if (value.typeId() != QMetaType::QString && !line->contains('\\') && !line->contains('"'))
            values_.insert(key, QString::fromUtf8(*line));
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
        if (held != values_.cend() && *held == value) continue;  // unchanged: written as it stands
        values_.insert(Key(key), value);
        keptAsRead_.remove(Key(key));
    }
    return Save();
}

bool OptionsStore::RemoveOptions(const QStringList& keys) {
    qsizetype removed = 0;
    for (const QString& key : keys) {
        keptAsRead_.remove(Key(key));
        removed += values_.remove(Key(key));
    }
    return removed == 0 || Save();
}

QByteArray OptionsStore::IniText(const QMap<QString, QString>& values,
                                 const QMap<QString, QByteArray>& asRead) {
    QMap<QString, QMap<QString, QByteArray>> sections;  // section -> key -> the value as written
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto kept = asRead.constFind(it.key());
        const QByteArray value = kept != asRead.cend() ? *kept : EscapedValue(it.value());
        const qsizetype slash = it.key().indexOf(u'/');
        if (slash < 0)
            sections[QStringLiteral("General")].insert(it.key(), value);
        else
            sections[it.key().left(slash)].insert(it.key().mid(slash + 1), value);
    }
    QByteArray text;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        if (!text.isEmpty()) text += '\n';
        text += '[' + EscapedKey(s.key()) + "]\n";
        for (auto it = s.value().cbegin(); it != s.value().cend(); ++it)
            text += EscapedKey(it.key()) + '=' + it.value() + '\n';
    }
    return text;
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
    // Never a file that the next start would refuse to read.
    const QByteArray text = IniText(values_, keptAsRead_);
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
    return WriteFileAtomically(path_, text, &lastError_);
}
