#include "platform/TextFile.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// 0x80..0x9F of code page 1252; 0 marks the five bytes the code page leaves undefined, which
// decode to the C1 control of the same value (as Windows does).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int EncodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

}  // namespace

QString DecodeCp1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray EncodeCp1252(const QString& text) {
    QByteArray out;
    out.resize(text.size());
    char* d = out.data();
    const QChar* s = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = EncodeChar(s[i].unicode());
        d[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

bool IsCp1252Encodable(const QString& text) {
    for (QChar c : text)
        if (EncodeChar(c.unicode()) < 0) return false;
    return true;
}

QStringList SplitLines(const QString& text) {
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

TextReadResult ReadTextLines(const QString& path) {
    TextReadResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.lines = SplitLines(DecodeCp1252(bytes));
    r.ok = true;
    return r;
}

namespace {

QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Writes every byte, retrying short writes; false with errno set on the first failure.
bool WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Marks our temporary files, so a start can tell them from anyone else's.
constexpr char kTempMarker[] = ".tarvane-";
thread_local bool ownerOnly = false;

// The file a write of `path` must replace: a symbolic link is followed to what it names, so the link stays
// and the file it shares gets the bytes. A link that names nothing yet gives the path it would make.
bool ResolveTarget(const QByteArray& path, QByteArray* target, int* err) {
    QByteArray current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = current;
            return true;
        }
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(current.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n < 0 || n >= link.size()) {
            *err = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        link.truncate(n);
        if (!link.startsWith('/')) {
            const qsizetype slash = current.lastIndexOf('/');
            if (slash >= 0) link.prepend(current.left(slash + 1));
        }
        current = link;
    }
    *err = ELOOP;
    return false;
}

struct StagedFile {
    QByteArray target;
    QByteArray temp;
};

// Writes the bytes into a new temporary file beside the target and syncs it. The temporary file takes
// the target's permissions, or the usual ones for a new file (0600 inside OwnerOnlyFiles).
bool StageFile(const QString& path, const QByteArray& bytes, StagedFile* staged, QString* error) {
    int err = 0;
    if (!ResolveTarget(QFile::encodeName(path), &staged->target, &err)) {
        if (error) *error = SystemText(err);
        return false;
    }
    // The rename needs only the folder's permission; the file's own must be asked, as a write in place would.
    if (::faccessat(AT_FDCWD, staged->target.constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        if (error) *error = SystemText(errno);
        return false;
    }
    staged->temp = staged->target + kTempMarker + "XXXXXX";
    const int fd = ::mkstemp(staged->temp.data());
    if (fd < 0) {
        if (error) *error = SystemText(errno);
        staged->temp.clear();
        return false;
    }
    struct stat st {};
    mode_t mode = 0666;
    if (ownerOnly) {
        mode = 0600;
    } else if (::stat(staged->target.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        if (error) *error = SystemText(err);
        ::unlink(staged->temp.constData());
        staged->temp.clear();
    }
    return ok;
}

void SyncFolderOf(const QByteArray& target) {
    QByteArray folder = target;
    const qsizetype slash = folder.lastIndexOf('/');
    folder = slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : folder.left(slash));
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool WriteFilesAtomically(const QList<QPair<QString, QByteArray>>& files, QString* error) {
    // A folder in the place of a later file would stop its rename after the earlier ones were swapped in;
    // found first, it stops them all.
    for (const auto& file : files) {
        struct stat st {};
        if (::stat(QFile::encodeName(file.first).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (error) *error = SystemText(EISDIR);
            return false;
        }
    }
    std::vector<StagedFile> staged(static_cast<size_t>(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!StageFile(files[i].first, files[i].second, &staged[static_cast<size_t>(i)], error)) {
            for (qsizetype j = 0; j < i; ++j) ::unlink(staged[static_cast<size_t>(j)].temp.constData());
            return false;
        }
    }
    for (size_t i = 0; i < staged.size(); ++i) {
        if (::rename(staged[i].temp.constData(), staged[i].target.constData()) != 0) {
            const int err = errno;
            if (error) *error = SystemText(err);
            for (size_t j = i; j < staged.size(); ++j) ::unlink(staged[j].temp.constData());
            return false;
        }
        SyncFolderOf(staged[i].target);
    }
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteFilesAtomically({{path, bytes}}, error);
}

bool CopyFileAtomically(const QString& from, const QString& to, QString* error) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error) *error = source.errorString();
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        if (error) *error = source.errorString();
        return false;
    }
    return WriteFileAtomically(to, bytes, error);
}

bool WriteTextLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    qsizetype total = 0;
    for (const QString& l : lines) total += l.size() + 2;
    bytes.reserve(total);
    for (const QString& l : lines) {
        bytes += EncodeCp1252(l);
        bytes += "\r\n";
    }
    return WriteFileAtomically(path, bytes, error);
}

bool IsAtomicWriteTemporaryName(const QString& fileName) {
    // NAME.tarvane-XXXXXX: a name of one line, then six ASCII letters or digits. Read by hand: the start
    // runs this on every file of the data folders and needs no pattern engine for it.
    static constexpr QLatin1StringView kMark(".tarvane-");
    constexpr qsizetype kRandom = 6;
    const qsizetype mark = fileName.size() - kRandom - kMark.size();
    if (mark < 1 || QStringView(fileName).sliced(mark, kMark.size()) != kMark) return false;
    if (QStringView(fileName).first(mark).contains(u'\n')) return false;
    for (const QChar c : QStringView(fileName).last(kRandom))
        if (c.unicode() > 0x7F || !c.isLetterOrNumber()) return false;
    return true;
}

int RemoveStaleTemporaryFiles(const QString& folder) {
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!IsAtomicWriteTemporaryName(name)) continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

OwnerOnlyFiles::OwnerOnlyFiles() : outer_(ownerOnly) { ownerOnly = true; }

OwnerOnlyFiles::~OwnerOnlyFiles() { ownerOnly = outer_; }

QString JoinFields(const QStringList& fields) { return fields.join(FieldSeparator); }

QStringList SplitFields(const QString& line) { return line.split(FieldSeparator); }
