// What the atomic write replaces: the file a link names (the link stays), never a file we may not write,
// and its temporary files carry a name a later start can recognise and remove.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/TextFile.h"
#include "support/OtherUser.h"
#include "support/TempProgramFolder.h"

namespace {

// CRLF endings make the bytes differ from any text rewritten with other line breaks. kOld and kNew
// tell apart whether a write reached the file.
const QByteArray kOld = "old\r\n";
const QByteArray kNew = "new\r\n";

// Hidden and system entries are listed too, so a leftover dot-named temporary file shows up.
// Sorting by name makes before and after lists compare equal.
QStringList Entries(const TempProgramFolder& dir, const QString& folder) {
    return QDir(dir.File(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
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
        // Only the cases whose target is shared/doc.tvx create it. The "not there yet" case leaves
        // its link pointing at no file.
        if (QByteArray(c.real) == "shared/doc.tvx") {
            ASSERT_TRUE(dir.Write(c.real, kOld));
        }
        // The shared folder must exist even when nothing was written into it, so a dangling link
        // can still be resolved to a folder.
        QDir().mkpath(dir.File("shared"));
        // With no link text given, the link holds the absolute path of the real file.
        const QString linkText = c.linkText ? QString::fromLatin1(c.linkText) : dir.File(c.real);
        // Here, here/doc.tvx holds "second.tvx", a relative link to here/second.tvx, which in turn
        // names shared/doc.tvx absolutely.
        if (QByteArray(c.what) == "link to a link") {
            ASSERT_TRUE(QFile::link(dir.File("shared/doc.tvx"), dir.File("here/second.tvx")));
        }
        ASSERT_EQ(::symlink(QFile::encodeName(linkText).constData(),
                            QFile::encodeName(dir.File(QStringLiteral("here/") + c.link)).constData()),
                  0);
        // This snapshot includes second.tvx in the link-to-a-link case, so only new entries make
        // the check below fail.
        const QStringList here = Entries(dir, "here");

        QString error;
        ASSERT_TRUE(WriteFileAtomically(dir.File(QStringLiteral("here/") + c.link), kNew, &error))
            << error.toStdString();

        EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("here/") + c.link)).isSymLink());
        EXPECT_EQ(dir.Read(c.real), kNew);
        EXPECT_EQ(Entries(dir, "here"), here);  // nothing made beside the link
        // The shared folder must end up holding only the target, so no temporary file is left
        // there either.
        EXPECT_EQ(Entries(dir, "shared"), QStringList{QFileInfo(c.real).fileName()});
    }
}

TEST(AtomicWriteTargets, AFileWeMayNotWriteIsRefusedWithTheSystemsText) {
    TempProgramFolder dir;
    ASSERT_TRUE(dir.Write("sub/a.cfg", kOld));
    ASSERT_TRUE(dir.Write("sub/shared.cfg", kOld));
    ASSERT_TRUE(QFile::link(dir.File("sub/shared.cfg"), dir.File("sub/link.cfg")));
    // Both real files become read-only. link.cfg reaches shared.cfg, so the refusal is tested both
    // directly and through a link.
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
        // This is the system's text for EACCES, passed through unchanged.
        EXPECT_EQ(error, "Permission denied");
        EXPECT_EQ(dir.Read(name), kOld);
        // The listing must be unchanged: a refused write leaves no temporary file behind.
        EXPECT_EQ(Entries(dir, "sub"), (QStringList{"a.cfg", "link.cfg", "shared.cfg"}));
    }
}

// A kill leaves the write's temporary file only in the write's own folder (WriteFaultsTest kills writes); the
// start's cleanup empties that folder of such files and takes nothing from anywhere else, whatever its name.
TEST(AtomicWriteTargets, OnlyTheTemporaryFilesInTheWritesOwnFolderAreRemoved) {
    TempProgramFolder dir;
    // A file counts as ours only when it sits directly in f/.tarvane-writing and is named as the
    // name, a dot and a suffix.
    const QStringList ours = {"f/.tarvane-writing/Menu.dat.4piI1G", "f/.tarvane-writing/Data12.tvx.000000"};
    const QStringList others = {"f/Menu.dat",
                                "f/Menu.dat.tarvane-backup",
                                "f/notes.tarvane-2024v1",
                                "f/save.tarvane-moving",
                                "f/Menu.dat.tarvane-4piI1G",
                                "f/Menu.dat.4piI1G",
                                "f/sub/.tarvane-writing/x.abcdef",
                                "g/.tarvane-writing/notes.txt",
                                "g/.tarvane-writing/a.cfg.Ab12Cd",
                                "linked/x.abcdef",
                                "h/.tarvane-writing.abcdef"};
    for (const QString& name : ours + others) ASSERT_TRUE(dir.Write(name, kOld));
    // A link and a folder inside the temporary folder with a suffix-shaped name are kept. This is
    // why f removes exactly 2 entries.
    ASSERT_TRUE(QFile::link(dir.File("f/Menu.dat"), dir.File("f/.tarvane-writing/link.abcdef")));
    QDir().mkpath(dir.File("f/.tarvane-writing/dir.abcdef"));
    // h/.tarvane-writing is a link to linked, so linked/x.abcdef must survive.
    ASSERT_TRUE(QFile::link(dir.File("linked"), dir.File("h/.tarvane-writing")));
    // The iterator does not follow links, so the contents of linked are listed once, not again
    // under h.
    const auto all = [&] {
        QStringList names;
        QDirIterator it(dir.Path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) names << QDir(dir.Path()).relativeFilePath(it.next());
        names.sort();
        return names;
    };
    // The expected list is taken before any removal. From it, only the two entries of ours and g's
    // a.cfg.Ab12Cd are dropped.
    QStringList expected = all();
    for (const QString& name : ours) expected.removeOne(name);
    expected.removeOne("g/.tarvane-writing/a.cfg.Ab12Cd");

    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.File("f")), 2);
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.File("g")), 1);  // the operator's notes keep the folder
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.File("h")), 0);  // a link is not the write's folder
    EXPECT_EQ(all(), expected);
}

TEST(AtomicWriteTargets, NothingIsWrittenThroughALinkToWhatIsNoRegularFile) {
    TempProgramFolder dir;
    QDir().mkpath(dir.File("shared"));
    QDir().mkpath(dir.File("here"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.File("shared/pipe")).constData(), 0600), 0);
    // Making a device node usually needs privilege. When it fails, the device case is skipped
    // rather than failing the test.
    const bool node =
        ::mknod(QFile::encodeName(dir.File("shared/zero")).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    ASSERT_TRUE(QFile::link(dir.File("shared/pipe"), dir.File("here/to-pipe")));
    if (node) {
        ASSERT_TRUE(QFile::link(dir.File("shared/zero"), dir.File("here/to-device")));
    }
    // The pipe is tried by its own path as well as through a link.
    for (const char* name : {"here/to-pipe", "here/to-device", "shared/pipe"}) {
        if (!node && QByteArray(name) == "here/to-device") continue;
        SCOPED_TRACE(name);
        const QStringList here = Entries(dir, "here"), shared = Entries(dir, "shared");
        QString error;
        EXPECT_FALSE(WriteFileAtomically(dir.File(name), kNew, &error));
        EXPECT_EQ(error, "Not a regular file");
        // Copying from a pipe or device must also be refused before "copy" is created, as the
        // existence check below shows.
        EXPECT_FALSE(CopyFileAtomically(dir.File(name), dir.File("copy"), &error));
        EXPECT_EQ(error, "Not a regular file");
        EXPECT_EQ(Entries(dir, "here"), here);
        EXPECT_EQ(Entries(dir, "shared"), shared);
        EXPECT_FALSE(QFileInfo::exists(dir.File("copy")));
    }
    // Afterwards the pipe and device must still be of their kind, not replaced by regular files.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.File("shared/pipe")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    if (node) {
        ASSERT_EQ(::stat(QFile::encodeName(dir.File("shared/zero")).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
}
