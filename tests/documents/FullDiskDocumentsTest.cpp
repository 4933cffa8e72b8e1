// Documents on a full disk: what was there stays byte for byte, nothing half-made is left, and the
// operator is told with the system's text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <vector>

#include "app/App.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/EnvironmentVariable.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/SettingRows.h"

namespace {

const QByteArray kDoc = Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n");
const QByteArray kExported = Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|Exported before|Name||\r\n");
const QString kNoRoom = QStringLiteral("File too large");  // the system's text for the full disk made here

struct FullDiskDocuments : MainWindowFixture {
    OpenDocument& Document() { return t.app->Documents().Document(); }
    // Changes the server name through the list's model, as an edit does; the edit marks the document.
    void Edit() {
        SettingRow r = SettingAt(w->settingsCommands->Server, 0);
        r.value = QStringLiteral("Edited");
        RowsOf<SettingRow>(w->settingsCommands->Server).Set(0, r);
        EXPECT_TRUE(Document().DocumentModified());
    }
    QStringList FilesIn(const QString& folder) const {
        return QDir(t.folder.File(folder)).entryList(QDir::Files, QDir::Name);
    }
};

}  // namespace

TEST_F(FullDiskDocuments, ASaveThatFindsNoRoomKeepsTheFileAndSaysWhy) {
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDoc);
    QDir().mkpath(t.folder.File("export"));
    struct Case {
        const char* what;
        QString kept;                   // the file that must stay as it was
        std::function<void()> prompts;  // what the operator answers before the save
        std::function<void()> act;
    } cases[] = {
        {"the save prompt's save, on leaving the document", "Data/Data1.tvx",
         [&] { t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes, MsgIcon::Information); },
         [&] { MouseClickNode(CatalogueNodes(w->documents->Catalogue())[1]); }},
        {"File > Save", "Data/Data1.tvx", [] {}, [&] { TriggerMenu("MnuFile_Save"); }},
        {"Save As over an existing file", "export/Clan.tvx",
         [&] {
             t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No, MsgIcon::Information);
             t.dialogs.ExpectSaveFile(t.folder.File("export/Clan.tvx"));
         },
         [&] { TriggerMenu("MnuFile_SaveConfigFileAs"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.folder.Write("Data/Data1.tvx", kDoc);
        t.folder.Write("export/Clan.tvx", kExported);
        Document().MarkUnmodified();  // the failed save of the case before left it set
        MouseClickNode(doc);
        ASSERT_EQ(w->windowTitle(), "Tarvane - [A]");
        Edit();
        const QByteArray before = t.folder.Read(c.kept);
        const QStringList data = FilesIn("Data"), exported = FilesIn("export");
        c.prompts();
        t.dialogs.ExpectMessage("Error Can't save the configfile", MsgAnswer::Ok, MsgIcon::Information);
        {
            FullDisk full;
            c.act();
        }
        t.dialogs.VerifyDone();
        EXPECT_TRUE(t.dialogs.shownTexts.last().contains(kNoRoom))
            << t.dialogs.shownTexts.last().toStdString();
        EXPECT_EQ(t.folder.Read(c.kept), before);
        // The document's own save failed: its edits stay marked as unsaved.
        EXPECT_EQ(t.app->Documents().Document().DocumentModified(),
                  c.kept == QStringLiteral("Data/Data1.tvx"));
        EXPECT_EQ(FilesIn("Data"), data);  // no temporary file left behind
        EXPECT_EQ(FilesIn("export"), exported);
    }
}

TEST_F(FullDiskDocuments, NewAndOpenOnAFullDiskMakeNoFileAndNoNode) {
    struct Case {
        const char* what;
        std::function<void()> prompts;  // what the operator picks
        const char* menuItem;
        QStringList notices;  // shown once the document is made
    } cases[] = {
        {"New", [] {}, "MnuFile_AddConfigFile", {}},
        {"Open",
         [&] { t.dialogs.ExpectOpenFile(QStringLiteral(TARVANE_FIXTURES "/import/version4.tvx")); },
         "MnuFile_OpenConfigFile",
         {"Made for the LAN party", "You have to put the commandline"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MouseClickNode(tournament);
        const QStringList data = FilesIn("Data");
        const qsizetype nodes = CatalogueNodes(w->documents->Catalogue()).size();
        c.prompts();
        t.dialogs.ExpectMessage(kNoRoom, MsgAnswer::Ok, MsgIcon::Critical);
        {
            FullDisk full;
            TriggerMenu(c.menuItem);
        }
        t.dialogs.VerifyDone();
        EXPECT_EQ(FilesIn("Data"), data);
        EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), nodes);
        EXPECT_EQ(w->documents->Catalogue().Model().ChildCount(tournament), 0);

        // With room again the same command makes its document and its node.
        c.prompts();
        for (const QString& notice : c.notices) t.dialogs.ExpectMessage(notice);
        TriggerMenu(c.menuItem);
        t.dialogs.VerifyDone();
        EXPECT_EQ(FilesIn("Data").size(), data.size() + 1);
        ASSERT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), nodes + 1);
        w->documents->Catalogue().RemoveCatalogueNode(CatalogueNodes(w->documents->Catalogue()).last());
        for (const QString& f : FilesIn("Data"))
            if (!data.contains(f)) QFile::remove(t.folder.File("Data/" + f));
    }
}

TEST_F(FullDiskDocuments, AHalfLoadedDocumentIsNotRewrittenWhenItsOriginalCannotBeKept) {
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDoc);
    // The reload stops at the faulty third line; the fourth is only in the file.
    const QByteArray damaged = Bytes(
        "[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n0003|x\r\n0004|set|g_rest|1|Rest||\r\n");
    MouseClickNode(doc);
    t.folder.Write("Data/Data1.tvx", damaged);
    t.dialogs.ExpectMessage("Error Can't load the configfile");
    Click(doc);
    Edit();
    t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::Yes, MsgIcon::Information)
        .ExpectMessage("could not be kept as", MsgAnswer::Ok, MsgIcon::Information);
    {
        FullDisk full(static_cast<rlim_t>(damaged.size() - 1));  // room for the shorter rewrite, not the copy
        MouseClickNode(CatalogueNodes(w->documents->Catalogue())[1]);
    }
    t.dialogs.VerifyDone();
    EXPECT_TRUE(t.dialogs.shownTexts.last().contains(kNoRoom)) << t.dialogs.shownTexts.last().toStdString();
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), damaged);
    EXPECT_EQ(FilesIn("Data"), QStringList{"Data1.tvx"});
}

// Something in the way (tests run as root, whom folder permissions do not stop): a folder where the
// document must go, or a file named "Data" where the data folder must be. What was there stays byte for
// byte, nothing is added, and the operator is told.
TEST_F(FullDiskDocuments, SomethingInTheWayOfAWriteKeepsWhatWasThereAndSaysWhy) {
    CatalogueNodeId doc = AddDocument(tournament, "A", "Data1.tvx", kDoc);
    struct Case {
        const char* what;
        std::function<void()> arrange;  // after the document is open
        std::function<void()> prompts;
        std::function<void()> act;
        const char* message;
        const char* kept;  // a file that must stay as it was
    } cases[] = {
        {"File > Save onto a folder",
         [&] {
             Edit();
             QFile::remove(t.folder.File("Data/Data1.tvx"));
             t.folder.Write("Data/Data1.tvx/kept.txt", "kept");
         },
         [] {}, [&] { TriggerMenu("MnuFile_Save"); }, "Error Can't save the configfile",
         "Data/Data1.tvx/kept.txt"},
        {"Save As onto a folder",
         [&] {
             Edit();
             t.folder.Write("export/Clan.tvx/kept.txt", "kept");
         },
         [&] {
             t.dialogs.ExpectMessage("Save changes ?", MsgAnswer::No, MsgIcon::Information);
             t.dialogs.ExpectSaveFile(t.folder.File("export/Clan.tvx"));
         },
         [&] { TriggerMenu("MnuFile_SaveConfigFileAs"); }, "Error Can't save the configfile",
         "export/Clan.tvx/kept.txt"},
        {"New with a file in the place of Data",
         [&] {
             MouseClickNode(tournament);
             QDir(t.folder.File("Data")).removeRecursively();
             t.folder.Write("Data", "a file");
         },
         [] {}, [&] { TriggerMenu("MnuFile_AddConfigFile"); }, "does not exist", "Data"},
        {"Open with a file in the place of Data",
         [&] {
             MouseClickNode(tournament);
             QDir(t.folder.File("Data")).removeRecursively();
             t.folder.Write("Data", "a file");
         },
         [&] { t.dialogs.ExpectOpenFile(QStringLiteral(TARVANE_FIXTURES "/import/version4.tvx")); },
         [&] { TriggerMenu("MnuFile_OpenConfigFile"); }, "does not exist", "Data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(t.folder.File("Data/Data1.tvx")).removeRecursively();
        QFile::remove(t.folder.File("Data"));
        t.folder.Write("Data/Data1.tvx", kDoc);
        MouseClickNode(tournament);
        MouseClickNode(doc);
        ASSERT_EQ(w->windowTitle(), "Tarvane - [A]");
        c.arrange();
        const QByteArray before = t.folder.Read(c.kept);
        const qsizetype nodes = CatalogueNodes(w->documents->Catalogue()).size();
        c.prompts();
        t.dialogs.ExpectMessage(c.message);
        c.act();
        t.dialogs.VerifyDone();
        EXPECT_EQ(t.folder.Read(c.kept), before);
        EXPECT_EQ(CatalogueNodes(w->documents->Catalogue()).size(), nodes);
        Document().MarkUnmodified();
        QDir(t.folder.File("export")).removeRecursively();
    }
}

namespace {

constexpr char kUnderALimit[] = "TARVANE_TEST_RUN_UNDER_A_SIZE_LIMIT";

// Runs the current test again in a process of its own, started as a shell starts a program: SIGXFSZ at its
// default. Returns its wait status; its output goes to outputFile.
int RunInAProcessOfItsOwn(const QString& outputFile) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QByteArray filter = QByteArray("--gtest_filter=") + test->test_suite_name() + '.' + test->name();
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    char* argv[] = {const_cast<char*>(self.constData()), const_cast<char*>(filter.constData()), nullptr};
    const EnvironmentVariable marked(kUnderALimit, "1");
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray output = QFile::encodeName(outputFile);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (started != 0) return -1;
    int status = -1;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

// The program itself under a file-size limit (ulimit -f 100), in a process of its own that starts with
// SIGXFSZ at its default: a save of a document past the limit is told as a full disk is, the file stays byte
// for byte, the edit stays marked, and the program runs on. Nothing here touches the signal; the program's
// start does.
TEST_F(FullDiskDocuments, ASaveUnderAFileSizeLimitIsToldAndTheProgramRunsOn) {
    if (qEnvironmentVariableIsEmpty(kUnderALimit)) {
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("output"));
        const int status = RunInAProcessOfItsOwn(output);
        QFile said(output);
        said.open(QIODevice::ReadOnly);
        const QByteArray text = said.readAll();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "") << "\n"
            << text.toStdString();
        EXPECT_TRUE(text.contains("[  PASSED  ] 1 test")) << text.toStdString();
        return;
    }
    // 146 KB of settings.
    QByteArray big = "[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n";
    for (int i = 0; big.size() < 146 * 1024; ++i)
        big += "0002|seta|tv_setting" + QByteArray::number(i) + "|a value of its own " +
               QByteArray::number(i) + "|Name||\r\n";
    AddAndOpenDocument("A", "Data1.tvx", Bytes(big.constData()));
    ASSERT_EQ(w->windowTitle(), "Tarvane - [A]") << t.dialogs.shownTexts.join("\n").toStdString();
    Edit();
    const QByteArray before = t.folder.Read("Data/Data1.tvx");
    ASSERT_GT(before.size(), 146 * 1024);
    t.dialogs.ExpectMessage("Error Can't save the configfile", MsgAnswer::Ok, MsgIcon::Information);
    {
        FullDisk limit(100 * 1024);
        TriggerMenu("MnuFile_Save");
    }
    t.dialogs.VerifyDone();
    ASSERT_FALSE(t.dialogs.shownTexts.isEmpty());
    EXPECT_TRUE(t.dialogs.shownTexts.last().contains(kNoRoom)) << t.dialogs.shownTexts.last().toStdString();
    EXPECT_EQ(t.folder.Read("Data/Data1.tvx"), before);
    EXPECT_TRUE(Document().DocumentModified());
}
