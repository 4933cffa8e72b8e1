#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// 0x80..0x9F of code page 1252; 0 marks the five bytes the code page leaves undefined, which
// decode to the C1 control of the same value (as Windows does).
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int EncodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

}  // namespace

int Cp1252Byte(char16_t c) { return EncodeChar(c); }

QChar* DecodeCp1252(QByteArrayView bytes, QChar* out) {
    // Latin-1 but for 0x80..0x9F: the bytes are widened sixteen at a time, and only bytes with a high one
    // among them are looked over again for those.
    using Bytes = unsigned char __attribute__((vector_size(16)));
    using Units = char16_t __attribute__((vector_size(32)));
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    auto* d = reinterpret_cast<char16_t*>(out);
    const qsizetype n = bytes.size();
    Bytes anyOf{};
    qsizetype i = 0;
    for (; i + 16 <= n; i += 16) {
        Bytes v;
        std::memcpy(&v, b + i, sizeof v);
        anyOf |= v;
        const Units u = __builtin_convertvector(v, Units);
        std::memcpy(d + i, &u, sizeof u);
    }
    unsigned char any = 0;
    for (int k = 0; k < 16; ++k) any |= anyOf[k];
    for (; i < n; ++i) {
        d[i] = b[i];
        any |= b[i];
    }
    if (any & 0x80)
        for (i = 0; i < n; ++i)
            if (b[i] >= 0x80 && b[i] < 0xA0) d[i] = kHigh[b[i] - 0x80];
    return out + n;
}

QString DecodeCp1252(QByteArrayView bytes) {
    // Never null: the text of no bytes is an empty text, as it always was.
    QString out(bytes.size(), Qt::Uninitialized);
    DecodeCp1252(bytes, out.data());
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

namespace {

// The lines of the bytes, each decoded straight into its own text, without the whole text in between. A line
// ends at CR LF, a lone CR or a lone LF; a terminator at the very end starts no line.
QStringList DecodeCp1252Lines(const QByteArray& bytes) {
    QStringList lines;
    const char* s = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    const auto append = [&](qsizetype end) {
        lines.append(DecodeCp1252(QByteArrayView(bytes).sliced(start, end - start)));
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            append(i);
            if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) append(n);
    return lines;
}

QString SystemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QString NotRegularText(mode_t mode) {
    return S_ISDIR(mode) ? SystemText(EISDIR) : QStringLiteral("Not a regular file");
}

}  // namespace

FileBytesResult ReadRegularFile(const QString& path, qint64 maxBytes, bool cutLonger) {
    FileBytesResult r;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looked at before it is opened: opening a pipe waits for a writer, and opening a device can act on it.
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0) {
        const int err = name.isEmpty() ? ENOENT : errno;
        r.missing = err == ENOENT;
        r.error = SystemText(err);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = NotRegularText(st.st_mode);
        return r;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.missing = errno == ENOENT;
        r.error = SystemText(errno);
        return r;
    }
    // What was opened decides, should the name have been given to something else in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.error = NotRegularText(st.st_mode);
        ::close(fd);
        return r;
    }
    const QString tooLarge = QStringLiteral("File too large (more than %1 bytes)").arg(maxBytes);
    if (st.st_size > maxBytes && !cutLonger) {
        r.error = tooLarge;
        ::close(fd);
        return r;
    }
    // One byte past the bound tells a file that grew since it was looked at.
    const qint64 limit = cutLonger ? maxBytes : maxBytes + 1;
    qint64 have = 0;
    try {
        r.bytes.resize(std::min<qint64>(std::max<qint64>(st.st_size, 0), limit));
        for (;;) {
            if (have == r.bytes.size()) {
                if (have >= limit) break;
                r.bytes.resize(std::min<qint64>(limit, have + 64 * 1024));
            }
            const ssize_t n = ::read(fd, r.bytes.data() + have, size_t(r.bytes.size() - have));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.error = SystemText(errno);
                r.bytes.clear();
                ::close(fd);
                return r;
            }
            if (n == 0) break;
            have += n;
        }
    } catch (const std::bad_alloc&) {
        r.error = SystemText(ENOMEM);
        r.bytes = QByteArray();
        ::close(fd);
        return r;
    }
    ::close(fd);
    r.bytes.truncate(have);
    if (have > maxBytes) {
        r.error = tooLarge;
        r.bytes = QByteArray();
        return r;
    }
    r.ok = true;
    return r;
}

TextReadResult ReadTextLines(const QString& path, qint64 maxBytes) {
    TextReadResult r;
    const FileBytesResult file = ReadRegularFile(path, maxBytes);
    if (!file.ok) {
        r.error = file.error;
        return r;
    }
    r.lines = DecodeCp1252Lines(file.bytes);
    r.ok = true;
    return r;
}

namespace {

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

thread_local bool keepExistingMode = false;
bool unnamedTemporaryFiles = true;

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : (slash == 0 ? QByteArray("/") : path.left(slash));
}

QByteArray FileNameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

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

// NAME.XXXXXX: the names temporary files get in a write's own folder.
bool IsTemporaryName(const QByteArray& name) {
    constexpr qsizetype kRandom = 6;
    if (name.size() < kRandom + 2 || name[name.size() - kRandom - 1] != '.') return false;
    for (const char c : name.right(kRandom))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

QByteArray RandomName(const QByteArray& base) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = base + '.';
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return name;
}

// The write's own folder beside the target; one already there must be a folder, not a link.
bool MakeWriteFolder(const QByteArray& folder, int* err) {
    if (::mkdir(folder.constData(), 0700) == 0) return true;
    struct stat st {};
    if (errno == EEXIST && ::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    *err = errno == EEXIST ? ENOTDIR : errno;
    return false;
}

// Names the unnamed file open at fd inside the write's own folder.
bool NameUnnamedFile(int fd, const QByteArray& folder, const QByteArray& base, QByteArray* temp, int* err) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = folder + '/' + RandomName(base);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno != EEXIST && ::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)) {
            *temp = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    *err = errno;
    return false;
}

struct StagedFile {
    QByteArray target;
    QByteArray folder;  // the write's own folder beside the target
    QByteArray temp;    // the named temporary file in it; empty when there is none
};

void Discard(StagedFile& staged) {
    if (!staged.temp.isEmpty()) ::unlink(staged.temp.constData());
    staged.temp.clear();
    if (!staged.folder.isEmpty()) ::rmdir(staged.folder.constData());  // only when nothing else is in it
}

// Writes the bytes into a new temporary file beside the target, syncs it and names it in the write's own
// folder. The bytes go into a file without a name where the file system allows, so a write killed before
// it is whole leaves nothing at all. The file is the user's alone (0600), whatever mode a file there had:
// the documents hold the rcon password wherever they are saved.
bool StageFile(const QString& path, const QByteArray& bytes, StagedFile* staged, QString* error,
               bool unnamedFirst) {
    int err = 0;
    const auto failed = [&](int e) {
        if (error) *error = SystemText(e);
        Discard(*staged);
        return false;
    };
    const QByteArray given = QFile::encodeName(path);
    if (!ResolveTarget(given, &staged->target, &err)) return failed(err);
    // The rename needs only the folder's permission; the file's own must be asked, as a write in place would.
    if (::faccessat(AT_FDCWD, staged->target.constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return failed(errno);
    struct stat st {};
    const bool exists = ::stat(staged->target.constData(), &st) == 0;
    // Renaming over a device node or a pipe would put a file in its place; a folder cannot be replaced.
    if (exists && !S_ISREG(st.st_mode)) {
        if (error) *error = NotRegularText(st.st_mode);
        return false;
    }
    const mode_t mode = keepExistingMode && exists ? st.st_mode & 07777 : 0600;
    const QByteArray folder = FolderOf(staged->target);
    const QByteArray base = FileNameOf(staged->target);
    staged->folder = folder + '/' + kAtomicWriteFolder;
    int fd = unnamedFirst ? ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        if (!MakeWriteFolder(staged->folder, &err)) {
            staged->folder.clear();
            return failed(err);
        }
        staged->temp = staged->folder + '/' + base + ".XXXXXX";
        fd = ::mkostemp(staged->temp.data(), O_CLOEXEC);
        if (fd < 0) {
            err = errno;
            staged->temp.clear();
            return failed(err);
        }
    }
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    err = ok ? 0 : errno;
    bool fallBack = false;
    if (ok && unnamed) {
        // Named only now, whole and synced. Where it cannot be named (no /proc), the named way is taken.
        if (!MakeWriteFolder(staged->folder, &err)) {
            ok = false;
            staged->folder.clear();
        } else if (!NameUnnamedFile(fd, staged->folder, base, &staged->temp, &err)) {
            fallBack = true;
        }
    }
    if (::close(fd) != 0 && ok && !fallBack) {
        ok = false;
        err = errno;
    }
    if (fallBack) {
        Discard(*staged);
        return StageFile(path, bytes, staged, error, false);
    }
    return ok || failed(err);
}

void SyncFolderOf(const QByteArray& target) {
    const int fd = ::open(FolderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool WriteFilesAtomically(const QList<QPair<QString, QByteArray>>& files, QString* error) {
    // Something that is no file in the place of a later one would stop its rename after the earlier ones
    // were swapped in; found first, it stops them all.
    for (const auto& file : files) {
        struct stat st {};
        if (::stat(QFile::encodeName(file.first).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            if (error) *error = NotRegularText(st.st_mode);
            return false;
        }
    }
    std::vector<StagedFile> staged(static_cast<size_t>(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!StageFile(files[i].first, files[i].second, &staged[static_cast<size_t>(i)], error,
                       unnamedTemporaryFiles)) {
            for (qsizetype j = 0; j < i; ++j) Discard(staged[static_cast<size_t>(j)]);
            return false;
        }
    }
    for (size_t i = 0; i < staged.size(); ++i) {
        if (::rename(staged[i].temp.constData(), staged[i].target.constData()) != 0) {
            const int err = errno;
            if (error) *error = SystemText(err);
            for (size_t j = i; j < staged.size(); ++j) Discard(staged[j]);
            return false;
        }
        staged[i].temp.clear();
        SyncFolderOf(staged[i].target);
        Discard(staged[i]);  // the folder goes with the last file of this step that used it
    }
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return WriteFilesAtomically({{path, bytes}}, error);
}

bool CopyFileAtomically(const QString& from, const QString& to, QString* error, qint64 maxBytes) {
    const FileBytesResult source = ReadRegularFile(from, maxBytes);
    if (!source.ok) {
        if (error) *error = source.error;
        return false;
    }
    return WriteFileAtomically(to, source.bytes, error);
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

int RemoveStaleTemporaryFiles(const QString& folder) {
    const QByteArray own = QFile::encodeName(folder) + '/' + kAtomicWriteFolder;
    struct stat st {};
    if (::lstat(own.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
    int removed = 0;
    for (const QString& entry :
         QDir(QFile::decodeName(own)).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray name = QFile::encodeName(entry);
        const QByteArray path = own + '/' + name;
        if (IsTemporaryName(name) && ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::unlink(path.constData()) == 0)
            ++removed;
    }
    ::rmdir(own.constData());
    return removed;
}

void UseUnnamedTemporaryFiles(bool use) { unnamedTemporaryFiles = use; }

KeepExistingMode::KeepExistingMode() : outer_(keepExistingMode) { keepExistingMode = true; }

KeepExistingMode::~KeepExistingMode() { keepExistingMode = outer_; }

QString JoinFields(const QStringList& fields) { return fields.join(FieldSeparator); }

QStringList SplitFields(const QString& line) {
    // What QString::split gives, the fields cut as it cuts them, without its search for a one-character
    // text and the list's growth: the files' lines are split by the ten thousand at start.
    if (line.isNull()) return {QStringLiteral("")};  // split gives one empty field, not a null one
    const QStringView text(line);
    qsizetype count = 1;
    for (qsizetype at = text.indexOf(FieldSeparator); at >= 0; at = text.indexOf(FieldSeparator, at + 1))
        ++count;
    QStringList fields;
    fields.reserve(count);
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(FieldSeparator); at >= 0; at = text.indexOf(FieldSeparator, start)) {
        fields.append(line.mid(start, at - start));
        start = at + 1;
    }
    fields.append(line.mid(start));
    return fields;
}
