/*
 * Tests of SettingsStore, which keeps options as keys of the "Options" group in an INI file that
 * QSettings can also read. Each test writes through a store, then reads the bytes back, through
 * QSettings, or through a fresh store on the same path. Together they check that values of every
 * shape round-trip, that a rewrite changes only the option written and keeps other groups and
 * hand-edited lines byte for byte, and that under a full disk a write fails, records "File too
 * large" and leaves the old file with no temporary beside it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/SettingsStore.h"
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

// A file that cannot be opened reads as empty bytes.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SettingsStore, ValuesComeBackThroughQSettingsAndANewStore) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cfg/Tarvane.ini");
    {
        // Scoped so the store is gone before QSettings and a second store read the file.
        SettingsStore store(path);
        ASSERT_TRUE(store.WriteSettings(kValues)) << store.LastError().toStdString();
    }
    const QSettings qt(path, QSettings::IniFormat);
    SettingsStore again(path);
    for (const auto& [key, value] : kValues) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(qt.value("Options/" + key).toString(), value);
        EXPECT_EQ(again.ReadSetting(key, "none"), value);
    }
    // For a file the process owns, Qt reports the User bits with the Owner ones: owner read and
    // write, nothing for group or others.
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST(SettingsStore, AFileWrittenByQSettingsIsRewrittenInItsOwnLayout) {
    QTemporaryDir dir;
    const QString qtPath = dir.filePath("qt.ini");
    {
        // QSettings writes its file when destroyed at the end of this scope, before the store
        // opens it.
        QSettings qt(qtPath, QSettings::IniFormat);
        for (const auto& [key, value] : kValues) qt.setValue("Options/" + key, value);
        qt.setValue("Other/Kept", "yes");
    }
    SettingsStore store(qtPath);
    const QByteArray before = ReadBytes(qtPath);
    ASSERT_TRUE(store.WriteSetting("Window Top", "300"));  // the same value: the same bytes
    EXPECT_EQ(ReadBytes(qtPath), before);
    EXPECT_TRUE(store.RemoveSetting("Window Top"));
    EXPECT_FALSE(store.RemoveSetting("Window Top"));
    // QSettings writes the space in a key as %20, so this shows the key has left the file.
    EXPECT_FALSE(ReadBytes(qtPath).contains("Window%20Top"));
    EXPECT_TRUE(ReadBytes(qtPath).contains("[Other]\nKept=yes\n"));
}

TEST(SettingsStore, AFailedWriteKeepsTheFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    SettingsStore store(path);
    ASSERT_TRUE(store.WriteSetting("Grid", "0"));
    const QByteArray before = ReadBytes(path);
    {
        FullDisk full;
        // Both writes and the remove inside this scope are expected to fail.
        EXPECT_FALSE(store.WriteSettings({{"Grid", "1"}, {"Sep1", "===="}}));
        EXPECT_FALSE(store.RemoveSetting("Grid"));
    }
    // The error text of the failure is still there after the disk frees up.
    EXPECT_EQ(store.LastError(), "File too large");
    EXPECT_EQ(ReadBytes(path), before);
    // Only the INI file is in the folder: no temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Tarvane.ini"});  // no temporary file left
}

TEST(SettingsStore, AFirstWriteThatFailsLeavesNoFile) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("Tarvane.ini"));
    {
        FullDisk full;
        EXPECT_FALSE(store.WriteSetting("Grid", "1"));
    }
    // A failed first write leaves no file at all.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A hand-edited file may hold values QSettings reads as no single text: an unquoted ',' makes a list, "@Rect"
// a rectangle. A write of another option keeps them as they stand, and an option reads as its text.
TEST(SettingsStore, ValuesThatAreNoSingleTextSurviveARewrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvane.ini");
    const QByteArray other = "[Other]\nList=a, b\nRect=@Rect(1 2 3 4)\nText=yes\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sep1 is a quoted part followed by ", y", which QSettings also reads as no single text.
        f.write("[Options]\nQuake3Path=/games/q3, old/\nSep1=\"x\", y\n\n" + other);
    }
    SettingsStore store(path);
    // Read through the store, the unquoted comma stays part of one text rather than splitting a
    // list.
    EXPECT_EQ(store.ReadSetting("Quake3Path", "none"), "/games/q3, old/");
    ASSERT_TRUE(store.WriteSetting("Grid", "1"));
    // Grid goes in before Quake3Path in key order, and every other line, down to the blank line
    // before "[Other]", keeps its bytes.
    EXPECT_EQ(ReadBytes(path), "[Options]\nGrid=1\nQuake3Path=/games/q3, old/\nSep1=\"x\", y\n\n" + other);
    const QSettings qt(path, QSettings::IniFormat);
    EXPECT_EQ(qt.value("Other/Rect").toRect(), QRect(1, 2, 3, 4));
    EXPECT_EQ(qt.value("Other/List").toStringList(), QStringList({"a", "b"}));

    // Written anew, the option is one text again.
    ASSERT_TRUE(store.WriteSetting("Quake3Path", "/games/q3, new/"));
    // A fresh store reads the written value back as the same single text, comma included.
    EXPECT_EQ(SettingsStore(path).ReadSetting("Quake3Path", "none"), "/games/q3, new/");
    EXPECT_TRUE(ReadBytes(path).contains("[Other]\nList=a, b\nRect=@Rect(1 2 3 4)\n"));
}
