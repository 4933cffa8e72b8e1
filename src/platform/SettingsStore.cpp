/*
 * Keeps the options as a map from full key ("Options/" plus the caller's key) to text, read once
 * through QSettings when constructed and written back whole after every change. Each save builds
 * the INI text itself: IniText groups keys into sections by the part before the first '/', and
 * EscapedKey and EscapedValue put names and values into QSettings' INI form. The text then goes to
 * WriteFileAtomically. Save first creates a missing file with owner-only permissions, and
 * lastError_ keeps why the last save failed.
 */
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "platform/TextFile.h"

namespace {

// Every key a caller uses lives in the Options section: "width" is stored as "Options/width",
// which IniText splits into section "Options" and key "width".
QString Key(const QString& key) { return QStringLiteral("Options/") + key; }

const char kHex[] = "0123456789ABCDEF";

bool IsHexDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A key as QSettings writes it: letters, digits, '_', '-' and '.' as they are, '/' as '\', the rest %XX.
QByteArray EscapedKey(const QString& key) {
    QByteArray out;
    for (const QChar c : key) {
        const char16_t ch = c.unicode();
        if (ch == u'/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            out += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            // Two hex digits, high nibble first; a blank (32) gives "%20", since 32 / 16 = 2 and
            // 32 % 16 = 0.
            out += kHex[ch / 16];
            out += kHex[ch % 16];
        } else {
            out += "%U";
            // Above 0xFF there are four hex digits, highest nibble first: U+4E2D becomes "%U4E2D".
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(ch >> shift) & 0xF];
        }
    }
    return out;
}

// A text value as QSettings writes it: a leading '@' doubled, control characters, '"' and '\' escaped,
// the rest UTF-8; quoted when it holds ';', ',' or '=' or begins or ends with a blank.
QByteArray EscapedValue(QString text) {
    // A plain text that begins with '@' must read back as itself, so its '@' is written twice.
    if (text.startsWith(u'@')) text.prepend(u'@');
    QByteArray out;
    bool quote = false;
    // After "\0" or "\xNN", a following hex digit would be read as part of that escape. Such a
    // digit is escaped itself, and the flag stays set through a run of them: char 1 then 'a' gives
    // "\x1\x61".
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
            case 0: out += "\\0"; escapeNextIfDigit = true; break;
            case '\a': out += "\\a"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\v': out += "\\v"; break;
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
    // The blank test looks at the escaped output, so " a" is written as "\" a\"".
    if (quote || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

}  // namespace

SettingsStore::SettingsStore(const QString& filePath) : path_(filePath) {
    // Reading goes through QSettings, which knows every form an older or hand-edited file may take.
    const QSettings file(filePath, QSettings::IniFormat);
    // Keys outside Options are kept too, so a save writes them back unchanged; every value is held
    // as text.
    for (const QString& key : file.allKeys()) values_.insert(key, file.value(key).toString());
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::DefaultFilePath(const QString& applicationName) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return dir + QStringLiteral("/") + applicationName + QStringLiteral("/") + applicationName +
           QStringLiteral(".ini");
}

QString SettingsStore::ReadSetting(const QString& key, const QString& defaultValue) const {
    return values_.value(Key(key), defaultValue);
}

bool SettingsStore::WriteSetting(const QString& key, const QString& value) { return WriteSettings({{key, value}}); }

bool SettingsStore::WriteSettings(const QList<QPair<QString, QString>>& values) {
    for (const auto& [key, value] : values) values_.insert(Key(key), value);
    return Save();
}

bool SettingsStore::RemoveSetting(const QString& key) {
    // An absent key returns false without writing the file.
    if (values_.remove(Key(key)) == 0) return false;
    return Save();
}

bool SettingsStore::RemoveSettings(const QStringList& keys) {
    qsizetype removed = 0;
    for (const QString& key : keys) removed += values_.remove(Key(key));
    // When nothing was removed there is no write and the call succeeds; otherwise the save's
    // result is returned.
    return removed == 0 || Save();
}

bool SettingsStore::Contains(const QString& key) const { return values_.contains(Key(key)); }

QByteArray SettingsStore::IniText(const QMap<QString, QString>& values) {
    QMap<QString, QMap<QString, QString>> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Only the first '/' splits: "Options/a/b" becomes key "a/b" in section "Options", and
        // EscapedKey writes that '/' as '\'.
        const qsizetype slash = it.key().indexOf(u'/');
        if (slash < 0)
            sections[QStringLiteral("General")].insert(it.key(), it.value());
        else
            sections[it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }
    QByteArray text;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        // A blank line separates sections. QMap keeps sections and keys sorted, so the same values
        // always give the same text.
        if (!text.isEmpty()) text += '\n';
        text += '[' + EscapedKey(s.key()) + "]\n";
        for (auto it = s.value().cbegin(); it != s.value().cend(); ++it)
            text += EscapedKey(it.key()) + '=' + EscapedValue(it.value()) + '\n';
    }
    return text;
}

bool SettingsStore::Save() {
    // Written at once: the program may end without any further step.
    lastError_.clear();
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // A new file is made private before anything is written into it; the rewrite keeps its mode.
    const QByteArray name = QFile::encodeName(path_);
    // O_EXCL makes the open fail when the file exists, so made is true only for a file this call
    // created, the one the cleanup below may delete.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool made = fd >= 0;
    if (made) ::close(fd);
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (WriteFileAtomically(path_, IniText(values_), &lastError_)) return true;
    if (made) ::unlink(name.constData());  // no empty file left behind
    return false;
}
