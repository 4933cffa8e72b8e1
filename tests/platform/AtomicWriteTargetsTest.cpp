// What the atomic write replaces: the file a link names (the link stays), never a file we may not write,
// and its temporary files carry a name a later start can recognise and remove.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "platform/TextFile.h"
#include "support/OtherUser.h"
#include "support/TempProgramFolder.h"

namespace {

const QByteArray kOld = "old\r\n";
const QByteArray kNew = "new\r\n";

QStringList Entries(const TempProgramFolder& dir, const QString& folder) {
    return QDir(dir.File(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
}

}  // namespace

TEST(AtomicWriteTargets, ALinkIsWrittenThroughToTheFileItNames) {
    const struct {
        const char* what;
        const char* link;      // in "here"
        const char* linkText;  // what the link holds
        const char* real;      // the file that must get the bytes
    } cases[] = {
        {"absolute link to another folder", "doc.tvx", nullptr, "shared/doc.tvx"},
        {"relative link", "doc.tvx", "../shared/doc.tvx", "shared/doc.tvx"},
        {"link to a link", "doc.tvx", "second.tvx", "shared/doc.tvx"},
        {"link to a file not there yet", "doc.tvx", "../shared/new.tvx", "shared/new.tvx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder dir;
        QDir().mkpath(dir.File("here"));
        if (QByteArray(c.real) == "shared/doc.tvx") ASSERT_TRUE(dir.Write(c.real, kOld));
        QDir().mkpath(dir.File("shared"));
        const QString linkText = c.linkText ? QString::fromLatin1(c.linkText) : dir.File(c.real);
        if (QByteArray(c.what) == "link to a link") {
            ASSERT_TRUE(QFile::link(dir.File("shared/doc.tvx"), dir.File("here/second.tvx")));
        }
        ASSERT_EQ(::symlink(QFile::encodeName(linkText).constData(),
                            QFile::encodeName(dir.File(QStringLiteral("here/") + c.link)).constData()),
                  0);
        const QStringList here = Entries(dir, "here");

        QString error;
        ASSERT_TRUE(WriteFileAtomically(dir.File(QStringLiteral("here/") + c.link), kNew, &error))
            << error.toStdString();

        EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("here/") + c.link)).isSymLink());
        EXPECT_EQ(dir.Read(c.real), kNew);
        EXPECT_EQ(Entries(dir, "here"), here);  // nothing made beside the link
        EXPECT_EQ(Entries(dir, "shared"), QStringList{QFileInfo(c.real).fileName()});
    }
}

TEST(AtomicWriteTargets, AFileWeMayNotWriteIsRefusedWithTheSystemsText) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("sub/a.cfg", kOld));
    ASSERT_TRUE(dir.Write("sub/shared.cfg", kOld));
    ASSERT_TRUE(QFile::link(dir.File("sub/shared.cfg"), dir.File("sub/link.cfg")));
    for (const char* name : {"sub/a.cfg", "sub/shared.cfg"})
        ASSERT_EQ(::chmod(QFile::encodeName(dir.File(name)).constData(), 0444), 0);
    GiveToOtherUser(dir.Path());
    for (const char* name : {"sub/a.cfg", "sub/link.cfg"}) {
        SCOPED_TRACE(name);
        QString error;
        bool ok;
        {
            OtherUser nobody;
            ok = WriteFileAtomically(dir.File(name), kNew, &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, "Permission denied");
        EXPECT_EQ(dir.Read(name), kOld);
        EXPECT_EQ(Entries(dir, "sub"), (QStringList{"a.cfg", "link.cfg", "shared.cfg"}));
    }
}

// That the routine's own temporary files have such names is seen in WriteFaultsTest, while one is synced.
TEST(AtomicWriteTargets, OnlyOurTemporaryFilesAreRemoved) {
    TempProgramFolder dir;
    const QStringList ours = {"Menu.dat.tarvane-4piI1G", "Data12.tvx.tarvane-000000"};
    const QStringList others = {"Menu.dat", "Menu.dat.4piI1G", "Menu.dat.tarvane-4piI1", "Menu.dat.tarvane-4piI1G.x",
                                "x.tarvane-a_b-cd", ".tarvane-abcdef", "x.TARVANE-abcdef",
                                QString::fromUtf8("x.tarvane-abcd\u00e91"), "two\nlines.tarvane-abcdef"};
    for (const QString& name : ours + others) ASSERT_TRUE(dir.Write("f/" + name, kOld));
    QDir().mkpath(dir.File("f/dir.tarvane-abcdef"));  // a folder of that name is not ours
    ASSERT_TRUE(QFile::link(dir.File("f/Menu.dat"), dir.File("f/link.tarvane-abcdef")));
    const QStringList before = Entries(dir, "f");

    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.File("f")), 2);

    QStringList left = before;
    for (const QString& name : ours) left.removeOne(name);
    EXPECT_EQ(Entries(dir, "f"), left);
}
