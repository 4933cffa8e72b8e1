#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/Processes.h"
#include "platform/TextFile.h"
#include "support/CodePage.h"
#include "support/FullDisk.h"
#include "support/TempProgramFolder.h"
#include "support/TextLines.h"

TEST(TextFile, Cp1252RoundTripsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = DecodeCp1252(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0xA4], FieldSeparator);
    EXPECT_EQ(text[0x81], QChar(0x81));  // undefined bytes keep their value
    EXPECT_EQ(EncodeCp1252(text), all);
}

// Every byte, alone, among plain bytes at each place of an eight-byte word, and all of them in one run,
// through each way in: the whole text, decoding into a buffer, and a file's lines.
TEST(TextFile, EveryByteDecodesToTheCodePagesCharacter) {
    std::vector<QByteArray> cases;
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        all.append(c);
        cases.push_back(QByteArray(1, c));
        for (int before = 0; before < 8; ++before)
            cases.push_back(QByteArray(before, 'a') + c + QByteArray(16 - before, 'z'));
    }
    cases.push_back(all);
    cases.push_back(all + all.left(7));
    QByteArray file;
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString expected = CodePageText(bytes);
        EXPECT_EQ(DecodeCp1252(bytes), expected);
        // Into a buffer: one character a byte, and nothing written past them.
        QString buffer(bytes.size() + 2, QChar(u'#'));
        EXPECT_EQ(DecodeCp1252(bytes, buffer.data() + 1), buffer.data() + 1 + bytes.size());
        EXPECT_EQ(buffer, u'#' + expected + u'#');
        file += bytes + '\n';
    }
    // A file of them all, a case a line.
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("bytes.txt", file));
    EXPECT_EQ(ReadTextLines(dir.File("bytes.txt")).lines, SplitLines(CodePageText(file)));
    // No bytes: an empty text, never a null one.
    EXPECT_FALSE(DecodeCp1252(QByteArray()).isNull());
    EXPECT_TRUE(DecodeCp1252(QByteArray()).isEmpty());
}

TEST(TextFile, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(EncodeCp1252(QString::fromUtf8("a\u4e2db")), QByteArray("a?b"));
    EXPECT_FALSE(IsCp1252Encodable(QString::fromUtf8("\u4e2d")));
    EXPECT_TRUE(IsCp1252Encodable(QString::fromUtf8("\u20ac\u00e9")));
}

TEST(TextFile, SplitsAtEveryKindOfLineEnd) {
    struct Case {
        const char* in;
        QStringList out;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    TempProgramFolder dir;
    for (const Case& c : cases) {
        EXPECT_EQ(SplitLines(QString::fromLatin1(c.in)), c.out) << c.in;
        // A file's lines split the same way.
        ASSERT_TRUE(dir.Write("lines.txt", QByteArray(c.in)));
        EXPECT_EQ(ReadTextLines(dir.File("lines.txt")).lines, c.out) << c.in;
    }
    // Each line of a file decoded from the code page as the whole text is.
    const QByteArray coded("\x80\x9F\r\n\xA0\xFF\n\x81");
    ASSERT_TRUE(dir.Write("lines.txt", coded));
    EXPECT_EQ(ReadTextLines(dir.File("lines.txt")).lines, SplitLines(DecodeCp1252(coded)));
    EXPECT_EQ(ReadTextLines(dir.File("lines.txt")).lines,
              (QStringList{QString(QChar(0x20AC)) + QChar(0x0178), QString(QChar(0xA0)) + QChar(0xFF),
                           QString(QChar(0x81))}));
}

TEST(TextFile, WritesCrLfAndReadsBack) {
    TempProgramFolder dir;
    const QString path = dir.File("x.txt");
    const QStringList lines = {QStringLiteral("one") + FieldSeparator + "two", "", QString(QChar(0x20AC))};
    ASSERT_TRUE(WriteTextLines(path, lines));
    EXPECT_EQ(dir.Read("x.txt"), QByteArray("one\xA4two\r\n\r\n\x80\r\n"));
    const TextReadResult r = ReadTextLines(path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines, lines);
    EXPECT_FALSE(ReadTextLines(dir.File("missing.txt")).ok);
}

TEST(TextFile, FailedWriteLeavesTheOldFileWhole) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("sub/keep.txt", "old\r\n"));
    QFile::setPermissions(dir.File("sub"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString error;
    const bool ok = WriteTextLines(dir.File("sub/keep.txt"), {"new"}, &error);
    QFile::setPermissions(dir.File("sub"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (ok) GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(dir.Read("sub/keep.txt"), QByteArray("old\r\n"));
}

TEST(TextFile, WriteOnAFullDiskKeepsTheOldFileAndSaysWhy) {
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    // Small writes used to fail only inside the rename step and still replace the file.
    for (const qsizetype size : {qsizetype(10), qsizetype(16 * 1024), qsizetype(200 * 1024)}) {
        TempProgramFolder dir;
        const QByteArray old(size + 7, 'o');
        ASSERT_TRUE(dir.Write("keep.dat", old));
        QString error;
        bool ok;
        {
            FullDisk disk(size / 2);
            ok = WriteFileAtomically(dir.File("keep.dat"), QByteArray(size, 'n'), &error);
        }
        EXPECT_FALSE(ok) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
        EXPECT_EQ(dir.Read("keep.dat"), old) << size;
        EXPECT_EQ(QDir(dir.Path()).entryList({"keep.dat*"}, QDir::Files | QDir::Hidden).size(), 1)
            << "no temporary file left behind";
    }
}

TEST(TextFile, SeveralFilesAreReplacedTogetherOrNotAtAll) {
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("a.cfg", "old a"));
    ASSERT_TRUE(dir.Write("b.cfg", "old b"));
    {
        FullDisk disk(100);
        EXPECT_FALSE(
            WriteFilesAtomically({{dir.File("a.cfg"), "new a"}, {dir.File("b.cfg"), QByteArray(500, 'b')}}));
    }
    EXPECT_EQ(dir.Read("a.cfg"), QByteArray("old a"));
    EXPECT_EQ(dir.Read("b.cfg"), QByteArray("old b"));
    ASSERT_TRUE(WriteFilesAtomically({{dir.File("a.cfg"), "new a"}, {dir.File("b.cfg"), "new b"}}));
    EXPECT_EQ(dir.Read("a.cfg"), QByteArray("new a"));
    EXPECT_EQ(dir.Read("b.cfg"), QByteArray("new b"));
}

// Whatever the program writes is the user's alone, wherever it goes and whatever mode a file had before: a
// document saved outside the data folder holds the rcon password too. Each way of writing, under the usual
// mask, outside any folder of the program's.
TEST(TextFile, EveryFileWrittenIsTheUsersAlone) {
    struct UsualMask {
        mode_t saved = ::umask(022);
        ~UsualMask() { ::umask(saved); }
    } usualMask;
    QTemporaryDir elsewhere;
    const auto file = [&](const char* name) { return elsewhere.filePath(name); };
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 07777u;
    };
    const auto existing = [&](const char* name, mode_t m) {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly) || f.write("old") != 3) return false;
        f.close();
        return ::chmod(QFile::encodeName(file(name)).constData(), m) == 0;
    };
    const struct {
        const char* what;
        const char* name;
        std::function<bool()> write;
    } cases[] = {
        {"a new file", "new.tvx", [&] { return WriteFileAtomically(file("new.tvx"), "x"); }},
        {"a file readable by all", "open.tvx",
         [&] { return existing("open.tvx", 0644) && WriteTextLines(file("open.tvx"), {"x"}); }},
        {"a file of the group", "group.tvx",
         [&] {
             return existing("group.tvx", 0660) && WriteFilesAtomically({{file("group.tvx"), "x"}});
         }},
        {"a copy of a file readable by all", "copy.tvx",
         [&] {
             return existing("source.tvx", 0644) && CopyFileAtomically(file("source.tvx"), file("copy.tvx"));
         }},
        {"a file reached through a link", "shared.tvx",
         [&] {
             return existing("shared.tvx", 0644) && QFile::link(file("shared.tvx"), file("link.tvx")) &&
                    WriteFileAtomically(file("link.tvx"), "x");
         }},
        {"a file system without unnamed files", "named.tvx",
         [&] {
             UseUnnamedTemporaryFiles(false);
             const bool ok = existing("named.tvx", 0644) && WriteFileAtomically(file("named.tvx"), "x");
             UseUnnamedTemporaryFiles(true);
             return ok;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.write());
        EXPECT_EQ(mode(file(c.name)), 0600u);
    }
}

// A file of exactly its bound is read whole; one byte more is refused, as is more than the bound from a file
// whose size says nothing (the kernel's files report 0) or that grows while it is read.
TEST(TextFile, TheReadBoundIsExactAndNotTakenFromTheReportedSize) {
    TempProgramFolder dir;
    constexpr qint64 kBound = 16;
    const QString tooLarge = QStringLiteral("File too large (more than %1 bytes)").arg(kBound);
    struct Case {
        qint64 size;
        bool ok;
    } cases[] = {{0, true}, {kBound - 1, true}, {kBound, true}, {kBound + 1, false}, {kBound * 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(dir.Write("f.dat", QByteArray(c.size, 'x')));
        const FileBytesResult r = ReadRegularFile(dir.File("f.dat"), kBound);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.bytes, c.ok ? QByteArray(c.size, 'x') : QByteArray());
        EXPECT_EQ(r.error, c.ok ? QString() : tooLarge);
        // Cut at the bound, a longer file gives its first bytes.
        const FileBytesResult cut = ReadRegularFile(dir.File("f.dat"), kBound, true);
        EXPECT_TRUE(cut.ok);
        EXPECT_EQ(cut.bytes, QByteArray(std::min(c.size, kBound), 'x'));
    }
    // Far longer than 16 bytes, with a size of 0.
    const FileBytesResult proc = ReadRegularFile(QStringLiteral("/proc/self/status"), kBound);
    EXPECT_FALSE(proc.ok);
    EXPECT_TRUE(proc.bytes.isEmpty());
    EXPECT_EQ(proc.error, tooLarge);
}
