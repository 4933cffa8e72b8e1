#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

#include "platform/OptionsStore.h"
#include "platform/Processes.h"
#include "support/FullDisk.h"

namespace {

// Values of every shape the options take, and the ones QSettings must quote or escape.
const QList<QPair<QString, QString>> kValues = {
    {"Window Top", "300"},
    {"Quake3Path", "/usr/share/games/quake3/"},
    {"Sep1", QString(55, u'-')},
    {"Empty", ""},
    {"Blanks", "  both ends  "},
    {"Separators", "a,b;c=d"},
    {"Quotes and slashes", "say \"hi\" C:\\games\\"},
    {"At", "@Variant(x)"},
    {"Controls", QString("tab\there\nline\r\x01"
                         "1")},
    {"Wide", QString::fromUtf8("caf\u00e9 \u03c9 \U0001F600")},
    {"Server_IP", "127.0.0.1"},
};

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(OptionsStore, ValuesComeBackThroughQSettingsAndANewStore) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cfg/Tarvane.ini");
    {
        OptionsStore store(path);
        ASSERT_TRUE(store.WriteOptions(kValues)) << store.LastError().toStdString();
    }
    const QSettings qt(path, QSettings::IniFormat);
    OptionsStore again(path);
    for (const auto& [key, value] : kValues) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(qt.value("Options/" + key).toString(), value);
        EXPECT_EQ(again.ReadOption(key, "none"), value);
    }
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST(OptionsStore, AFileWrittenByQSettingsIsRewrittenInItsOwnLayout) {
    QTemporaryDir dir;
    const auto writtenByQt = [](const QString& path, const QString& suffix) {
        QSettings qt(path, QSettings::IniFormat);
        for (const auto& [key, value] : kValues) qt.setValue("Options/" + key, value + suffix);
        qt.setValue("Other/Kept", "yes");
    };
    const QString path = dir.filePath("ours.ini"), qtPath = dir.filePath("qt.ini");
    writtenByQt(path, "!");
    writtenByQt(qtPath, "");
    OptionsStore store(path);
    ASSERT_TRUE(store.WriteOptions(kValues)) << store.LastError().toStdString();  // every value written anew
    EXPECT_EQ(ReadBytes(path), ReadBytes(qtPath));
    EXPECT_TRUE(store.RemoveOptions({"Window Top", "Missing"}));
    EXPECT_FALSE(ReadBytes(path).contains("Window%20Top"));
    EXPECT_TRUE(ReadBytes(path).contains("[Other]\nKept=yes\n"));
}

TEST(OptionsStore, AFailedWriteKeepsTheFileAndSaysWhy) {
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    OptionsStore store(path);
    ASSERT_TRUE(store.WriteOption("Grid", "0"));
    const QByteArray before = ReadBytes(path);
    {
        FullDisk full;
        EXPECT_FALSE(store.WriteOptions({{"Grid", "1"}, {"Sep1", "===="}}));
        EXPECT_FALSE(store.RemoveOptions({"Grid"}));
    }
    EXPECT_EQ(store.LastError(), "File too large");
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Tarvane.ini"});  // no temporary file left
}

TEST(OptionsStore, AFirstWriteThatFailsLeavesNoFile) {
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    QTemporaryDir dir;
    OptionsStore store(dir.filePath("Tarvane.ini"));
    {
        FullDisk full;
        EXPECT_FALSE(store.WriteOption("Grid", "1"));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A hand-edited file may hold values QSettings reads as no single text: an unquoted ',' makes a list, "@Rect"
// a rectangle. A write of another option keeps them as they stand, and an option reads as its text.
TEST(OptionsStore, ValuesThatAreNoSingleTextSurviveARewrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    const QByteArray other = "[Other]\nList=a, b\nRect=@Rect(1 2 3 4)\nText=yes\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Options]\nQuake3Path=/games/q3, old/\nSep1=\"x\", y\n\n" + other);
    }
    OptionsStore store(path);
    EXPECT_EQ(store.ReadOption("Quake3Path", "none"), "/games/q3, old/");
    ASSERT_TRUE(store.WriteOption("Grid", "1"));
    EXPECT_EQ(ReadBytes(path), "[Options]\nQuake3Path=/games/q3, old/\nSep1=\"x\", y\nGrid=1\n\n" + other);
    const QSettings qt(path, QSettings::IniFormat);
    EXPECT_EQ(qt.value("Other/Rect").toRect(), QRect(1, 2, 3, 4));
    EXPECT_EQ(qt.value("Other/List").toStringList(), QStringList({"a", "b"}));

    // Written anew, the option is one text again.
    ASSERT_TRUE(store.WriteOption("Quake3Path", "/games/q3, new/"));
    EXPECT_EQ(OptionsStore(path).ReadOption("Quake3Path", "none"), "/games/q3, new/");
    EXPECT_TRUE(ReadBytes(path).contains("[Other]\nList=a, b\nRect=@Rect(1 2 3 4)\n"));
}

namespace {

mode_t Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool IsLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

// What stands where the options file should be and cannot be read as one: the store starts with no values,
// says why, and leaves it as it is (no write replaces it, no mode changes, nothing is followed).
TEST(OptionsStore, WhatCannotBeReadAsTheOptionsFileIsLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const QString& path, const QString& elsewhere)> plant;
        QString error;
    } cases[] = {
        {"a link to a folder",
         [](const QString& path, const QString& elsewhere) {
             ASSERT_TRUE(QDir().mkpath(elsewhere));
             ::chmod(QFile::encodeName(elsewhere).constData(), 0755);
             ASSERT_TRUE(QFile::link(elsewhere, path));
         },
         "Is a directory"},
        {"a folder",
         [](const QString& path, const QString&) {
             ASSERT_TRUE(QDir().mkpath(path));
             ::chmod(QFile::encodeName(path).constData(), 0755);
         },
         "Is a directory"},
        {"a file over its bound, through a link",
         [](const QString& path, const QString& elsewhere) {
             QFile f(elsewhere);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[Options]\nGrid=1\n");
             ASSERT_TRUE(f.resize(kOptionsFileMaxBytes + 1));
             f.close();
             ::chmod(QFile::encodeName(elsewhere).constData(), 0644);
             ASSERT_TRUE(QFile::link(elsewhere, path));
         },
         QStringLiteral("File too large (more than %1 bytes)").arg(kOptionsFileMaxBytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("cfg/Tarvane.ini"), elsewhere = dir.filePath("elsewhere");
        ASSERT_TRUE(QDir().mkpath(dir.filePath("cfg")));
        c.plant(path, elsewhere);
        const bool link = IsLink(path);
        const mode_t mode = Mode(path);
        const qint64 size = QFileInfo(path).size();
        OptionsStore store(path);
        EXPECT_EQ(store.ReadError(), c.error);
        EXPECT_EQ(store.ReadOption("Grid", "none"), "none");
        EXPECT_FALSE(store.WriteOption("Grid", "0"));
        EXPECT_FALSE(store.LastError().isEmpty());
        EXPECT_EQ(store.ReadOption("Grid", "none"), "0");  // the value holds for this run
        store.KeepToOwner();
        EXPECT_EQ(IsLink(path), link);
        EXPECT_EQ(Mode(path), mode);
        EXPECT_EQ(QFileInfo(path).size(), size);
    }
}

// A missing file is no fault: the store starts empty and the first write makes the file, private.
TEST(OptionsStore, AMissingFileIsReadAsEmpty) {
    QTemporaryDir dir;
    OptionsStore store(dir.filePath("cfg/Tarvane.ini"));
    EXPECT_TRUE(store.ReadError().isEmpty());
    ASSERT_TRUE(store.WriteOption("Grid", "1"));
    EXPECT_EQ(Mode(dir.filePath("cfg/Tarvane.ini")), 0600u);
}

// The program's own options file is kept to its owner, by a write and by KeepToOwner at start; a file the
// options reach through a link is the operator's and keeps its mode.
TEST(OptionsStore, OnlyItsOwnRegularFileIsKeptToTheOwner) {
    const mode_t mask = ::umask(022);
    QTemporaryDir dir;
    const QString own = dir.filePath("own/Tarvane.ini"), linked = dir.filePath("linked/Tarvane.ini"),
                  shared = dir.filePath("shared.ini");
    const QByteArray text = "[Options]\nGrid=1\n";
    for (const QString& f : {own, shared}) {
        QDir().mkpath(QFileInfo(f).absolutePath());
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QDir().mkpath(dir.filePath("linked"));
    ASSERT_TRUE(QFile::link(shared, linked));
    ::umask(mask);
    for (const QString& f : {own, shared}) ASSERT_EQ(Mode(f), 0644u);

    OptionsStore(own).KeepToOwner();
    OptionsStore(linked).KeepToOwner();
    EXPECT_EQ(Mode(own), 0600u);
    EXPECT_EQ(ReadBytes(own), text);
    EXPECT_EQ(Mode(shared), 0644u);

    ::chmod(QFile::encodeName(own).constData(), 0644);
    OptionsStore ownStore(own), linkedStore(linked);
    EXPECT_EQ(linkedStore.ReadOption("Grid", "none"), "1");
    ASSERT_TRUE(ownStore.WriteOption("Grid", "2"));
    ASSERT_TRUE(linkedStore.WriteOption("Grid", "2"));
    EXPECT_EQ(Mode(own), 0600u);
    EXPECT_TRUE(IsLink(linked));
    EXPECT_EQ(OptionsStore(shared).ReadOption("Grid", "none"), "2");
    EXPECT_EQ(Mode(shared), 0644u);
}

// Every read parses what the file holds at that moment, however quickly it follows the one before.
TEST(OptionsStore, EachReadSeesTheFileAsItIsNow) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    for (int i = 0; i < 50; ++i) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Options]\nGrid=%1\n").arg(i % 10).toLatin1());
        f.close();
        EXPECT_EQ(OptionsStore(path).ReadOption("Grid", "none"), QString::number(i % 10));
    }
}

// The program never writes an options file its own read refuses: a write that would take the file past the
// bound is refused and said, the file stays as it was, the values hold for the run. A file that grew past the
// bound with one option more used to be written, and every later start ran on the defaults and never saved.
TEST(OptionsStore, AWriteNeverMakesAFileItsReadRefuses) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    QByteArray text = "[Options]\nGrid=0\nPad=";
    text += QByteArray(kOptionsFileMaxBytes - text.size() - 1, 'x') + '\n';
    ASSERT_EQ(text.size(), kOptionsFileMaxBytes);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    OptionsStore store(path);
    ASSERT_EQ(store.ReadError(), "");
    ASSERT_TRUE(store.WriteOption("Grid", "1")) << store.LastError().toStdString();  // just at the bound
    text.replace("Grid=0", "Grid=1");
    EXPECT_EQ(ReadBytes(path), text);

    for (const auto& values : {QList<QPair<QString, QString>>{{"Grid", "10"}},
                               QList<QPair<QString, QString>>{{"Window Top", "300"}}}) {
        SCOPED_TRACE(values.front().first.toStdString());
        EXPECT_FALSE(store.WriteOptions(values));
        EXPECT_EQ(store.LastError(),
                  QStringLiteral("File too large (more than %1 bytes)").arg(kOptionsFileMaxBytes));
        EXPECT_EQ(ReadBytes(path), text);
        EXPECT_EQ(store.ReadOption(values.front().first, "none"), values.front().second);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Tarvane.ini"});
    EXPECT_EQ(OptionsStore(path).ReadError(), "");

    // Once it fits again, what held for the run is written.
    ASSERT_TRUE(store.WriteOption("Pad", ""));
    OptionsStore again(path);
    EXPECT_EQ(again.ReadError(), "");
    EXPECT_EQ(again.ReadOption("Grid", "none"), "10");
    EXPECT_EQ(again.ReadOption("Window Top", "none"), "300");
}

// Bytes that are no UTF-8 (a game folder's path on a file system of another encoding) read as U+FFFD; a
// value the program writes back unchanged, as Ok of the options does with every option, keeps its bytes.
TEST(OptionsStore, AValueWrittenBackUnchangedKeepsItsBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    const QByteArray folder = "Quake3Path=/g\xff\xfe/caf\xe9/\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Options]\nGrid=0\n" + folder + "Sep1=a\xff\n");
    }
    OptionsStore store(path);
    const QString read = store.ReadOption("Quake3Path", "none");
    EXPECT_TRUE(read.contains(QChar::ReplacementCharacter));
    ASSERT_TRUE(store.WriteOptions({{"Grid", "1"}, {"Quake3Path", read}}));
    EXPECT_EQ(ReadBytes(path), "[Options]\nGrid=1\n" + folder + "Sep1=a\xff\n");

    // A value the program changes is written as the program holds it.
    ASSERT_TRUE(store.WriteOption("Quake3Path", "/games/q3/"));
    EXPECT_EQ(ReadBytes(path), "[Options]\nGrid=1\nQuake3Path=/games/q3/\nSep1=a\xff\n");
}

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

// The options file as the operator left it: a write changes the line of the key it writes (or adds one to the
// key's section, the section too when it is missing) and keeps every other byte, with the file's mode 0600.
TEST(OptionsStore, AWriteChangesOnlyTheLineOfItsKey) {
    struct Case {
        const char* what;
        QByteArray before;
        const char* key;
        const char* value;
        QByteArray after;
    } cases[] = {
        {"a comment line", "[Options]\n; my note\nGrid=0\n", "Grid", "1", "[Options]\n; my note\nGrid=1\n"},
        {"blanks around '=' of another key", "[Options]\nTimeout = 20\nGrid=0\n", "Grid", "1",
         "[Options]\nTimeout = 20\nGrid=1\n"},
        {"blanks around '=' of the key: replaced in place", "[Options]\nGrid=0\nTimeout = 20\nSave=0\n",
         "Timeout", "30", "[Options]\nGrid=0\nTimeout=30\nSave=0\n"},
        {"the same value: the line stays", "[Options]\nTimeout = 20\n", "Timeout", "20",
         "[Options]\nTimeout = 20\n"},
        {"indented, a comment after it", "[Options]\n\t Grid = 0  ; mine\n", "Grid", "1",
         "[Options]\n\t Grid=1  ; mine\n"},
        {"a value going on in the next line, no UTF-8", "[Options]\nSep1=ab\\\n  c\xff\xfe\nGrid=0\n", "Grid",
         "1", "[Options]\nSep1=ab\\\n  c\xff\xfe\nGrid=1\n"},
        {"the key's own value going on in the next line", "[Options]\nSep1=ab\\\n  c\xff\nGrid=0\n", "Sep1",
         "--", "[Options]\nSep1=--\nGrid=0\n"},
        {"a key written escaped, no UTF-8", "[Options]\nmy%2fkey=caf\xe9\nWindow%20Top=1\nGrid=0\n", "Grid",
         "1", "[Options]\nmy%2fkey=caf\xe9\nWindow%20Top=1\nGrid=1\n"},
        {"a key written unescaped", "[Options]\nWindow Top = 1\n", "Window Top", "2",
         "[Options]\nWindow%20Top=2\n"},
        {"a quoted value over two lines", "[Options]\nSep2=\"a\nb\"\nGrid=0\n", "Grid", "1",
         "[Options]\nSep2=\"a\nb\"\nGrid=1\n"},
        {"other sections, unknown keys",
         "[General]\nx=1\n\n[Other]\nGrid=5\nList=a, b\n\n[Options]\nUnknown = ?\nGrid=0\n\n[Last]\nA=1\n",
         "Grid", "1",
         "[General]\nx=1\n\n[Other]\nGrid=5\nList=a, b\n\n[Options]\nUnknown = ?\nGrid=1\n\n[Last]\nA=1\n"},
        {"a missing key: after its section's last line", "[Options]\nGrid=0\n; about Last\n\n[Last]\nA=1\n",
         "Port", "27960", "[Options]\nGrid=0\nPort=27960\n; about Last\n\n[Last]\nA=1\n"},
        {"a missing key in an empty section", "[Options]\n[Last]\nA=1\n", "Port", "1",
         "[Options]\nPort=1\n[Last]\nA=1\n"},
        {"a missing key after a last line without a break", "[Options]\nGrid=0", "Port", "1",
         "[Options]\nGrid=0\nPort=1\n"},
        {"CR LF line breaks", "[Options]\r\nGrid=0\r\n\r\n[Other]\r\nA=1\r\n", "Port", "1",
         "[Options]\r\nGrid=0\r\nPort=1\r\n\r\n[Other]\r\nA=1\r\n"},
        {"a missing section: at the end", "; mine\n[Other]\nA=1", "Grid", "1",
         "; mine\n[Other]\nA=1\n\n[Options]\nGrid=1\n"},
        {"an empty file", "", "Grid", "1", "[Options]\nGrid=1\n"},
        {"a key twice: the line a read takes", "[Options]\nGrid=0\nGrid=2\n", "Grid", "1",
         "[Options]\nGrid=0\nGrid=1\n"},
        {"a section twice: into the last", "[Options]\nGrid=0\n[Other]\nA=1\n[Options]\nSave=1\n", "Port",
         "1", "[Options]\nGrid=0\n[Other]\nA=1\n[Options]\nSave=1\nPort=1\n"},
        {"a byte order mark", "\xef\xbb\xbf[Options]\nGrid=0\n", "Grid", "1",
         "\xef\xbb\xbf[Options]\nGrid=1\n"},
        {"a value to escape", "[Options]\n; x\nSep1=a\n", "Sep1", " a;b ",
         "[Options]\n; x\nSep1=\" a;b \"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("Tarvane.ini");
        WriteFile(path, c.before);
        ::chmod(QFile::encodeName(path).constData(), 0644);
        OptionsStore store(path);
        ASSERT_EQ(store.ReadError(), "");
        ASSERT_TRUE(store.WriteOption(c.key, c.value)) << store.LastError().toStdString();
        EXPECT_EQ(ReadBytes(path), c.after);
        EXPECT_EQ(OptionsStore(path).ReadOption(c.key, "none"), c.value);
        EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("Options/") + c.key).toString(),
                  c.value);
        EXPECT_EQ(Mode(path), 0600u);
    }
}

// A removal takes away every line of the key and nothing else; a comment after it on its line stays.
TEST(OptionsStore, ARemovalTakesOnlyTheLinesOfItsKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    WriteFile(
        path,
        "[Options]\n; mine\n  Window%20Top = 300 ; placement\nGrid=0\nSep1=a\\\n b\xff\n[Other]\nGrid=2\n"
        "[Options]\r\nGrid=1\r\nSave=1");
    OptionsStore store(path);
    ASSERT_TRUE(store.RemoveOptions({"Window Top", "Grid", "Sep1", "Save"}))
        << store.LastError().toStdString();
    EXPECT_EQ(ReadBytes(path), "[Options]\n; mine\n; placement\n[Other]\nGrid=2\n[Options]\r\n");
    EXPECT_EQ(OptionsStore(path).ReadOption("Grid", "none"), "none");
}

// A write that failed is made by the next one that succeeds, still only on the lines of its keys.
TEST(OptionsStore, WhatAFailedWriteChangedIsWrittenByTheNext) {
    CatchFileSizeSignal();  // as the program's start does: a write past the limit fails
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    WriteFile(path, "[Options]\n; mine\nGrid = 0\n");
    OptionsStore store(path);
    {
        FullDisk full;
        ASSERT_FALSE(store.WriteOptions({{"Grid", "1"}, {"Port", "1"}}));
    }
    EXPECT_EQ(ReadBytes(path), "[Options]\n; mine\nGrid = 0\n");
    ASSERT_TRUE(store.WriteOption("Save", "1")) << store.LastError().toStdString();
    EXPECT_EQ(ReadBytes(path), "[Options]\n; mine\nGrid=1\nPort=1\nSave=1\n");
}
