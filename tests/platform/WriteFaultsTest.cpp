// Every whole-file rewrite goes through the atomic-write routines: here each of them meets a full disk
// and something in its way. Tests run as root, whom folder permissions do not stop, so "in the way" is a
// folder where the file must go, or a file where its folder must be. What was there stays byte for
// byte, no temporary file is left, and the caller gets the system's text.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <optional>

#include "platform/TextFile.h"
#include "support/FullDisk.h"
#include "support/TempProgramFolder.h"

namespace {

const QByteArray kOld = "old\r\n";
const QByteArray kNew(4096, 'n');

// Every entry below the folder with its bytes (folders as "<dir>"), to compare before and after.
QMap<QString, QByteArray> Snapshot(const TempProgramFolder& dir) {
    QMap<QString, QByteArray> all;
    std::function<void(const QString&)> walk = [&](const QString& rel) {
        const QDir d(dir.File(rel));
        for (const QFileInfo& e : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString name = rel.isEmpty() ? e.fileName() : rel + u'/' + e.fileName();
            if (e.isDir()) {
                all[name] = "<dir>";
                walk(name);
            } else {
                all[name] = dir.Read(name);
            }
        }
    };
    walk(QString());
    return all;
}

}  // namespace

TEST(WriteFaults, EveryRoutineKeepsWhatWasThereAndSaysWhy) {
    using Write = std::function<bool(const TempProgramFolder&, QString*)>;
    const Write one = [](const TempProgramFolder& d, QString* e) {
        return WriteFileAtomically(d.File("sub/a.cfg"), kNew, e);
    };
    const Write lines = [](const TempProgramFolder& d, QString* e) {
        return WriteTextLines(d.File("sub/a.cfg"), {QString(kNew)}, e);
    };
    const Write pair = [](const TempProgramFolder& d, QString* e) {
        return WriteFilesAtomically({{d.File("sub/a.cfg"), kNew}, {d.File("sub/b.cfg"), kNew}}, e);
    };
    const Write copy = [](const TempProgramFolder& d, QString* e) {
        return CopyFileAtomically(d.File("source.cfg"), d.File("sub/a.cfg"), e);
    };
    const auto FolderInPlace = [](const TempProgramFolder& d) {
        QFile::remove(d.File("sub/a.cfg"));
        d.Write("sub/a.cfg/kept.txt", "kept");
    };
    const struct {
        const char* what;
        Write write;
        std::function<void(const TempProgramFolder&)> inTheWay;  // none: a full disk
    } cases[] = {
        {"one file, full disk", one, {}},
        {"one file, a folder in its place", one, FolderInPlace},
        {"one file, a file in the place of its folder", one, [](auto& d) {
             QDir(d.File("sub")).removeRecursively();
             d.Write("sub", "a file");
         }},
        {"lines, full disk", lines, {}},
        {"lines, a folder in its place", lines, FolderInPlace},
        {"two files, full disk", pair, {}},
        // The first file must not be swapped in when the second cannot be.
        {"two files, a folder in the place of the second", pair,
         [](auto& d) { d.Write("sub/b.cfg/kept.txt", "kept"); }},
        {"copy, full disk", copy, {}},
        {"copy, a folder in its place", copy, FolderInPlace},
        {"copy, a folder in the place of the source", copy, [](auto& d) {
             QFile::remove(d.File("source.cfg"));
             d.Write("source.cfg/kept.txt", "kept");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder dir;
        ASSERT_TRUE(dir.Write("sub/a.cfg", kOld));
        ASSERT_TRUE(dir.Write("source.cfg", kNew));
        if (c.inTheWay) c.inTheWay(dir);
        const QMap<QString, QByteArray> before = Snapshot(dir);
        QString error;
        bool ok;
        {
            std::optional<FullDisk> full;
            if (!c.inTheWay) full.emplace(100);
            ok = c.write(dir, &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Snapshot(dir), before);
    }
}
