// Every reader of the program's files meets a named pipe, a link to a device and a file over its bound where
// its file should be: none waits, none reads without end, each fails as it does for a file it cannot read,
// and what stands there is left as it was (nothing is written through the link or over the pipe).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "app/Frm_Update.h"
#include "bot_management/BotDatabaseFile.h"
#include "bot_management/BotModels.h"
#include "bot_management/Frm_EditBot.h"
#include "bot_management/Frm_InetBotDatabase.h"
#include "bot_management/InternetBotDatabase.h"
#include "documents/ConfigDocument.h"
#include "documents/ModCatalogue.h"
#include "map_rotation/CBitmap.h"
#include "map_rotation/MapCatalogue.h"
#include "map_rotation/TgaReader.h"
#include "platform/OptionsStore.h"
#include "platform/TextFile.h"
#include "server_config/GameLaunch.h"
#include "services/Downloader.h"
#include "settings_lists/CvarNames.h"
#include "settings_lists/SettingsListCommands.h"
#include "support/CatalogueNodes.h"
#include "support/LocalWebSite.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestApp.h"
#include "widgets/DropDownList.h"

namespace {

enum class Bad { Pipe, DeviceLink, OverBound };

const char* Name(Bad b) {
    return b == Bad::Pipe         ? "a named pipe"
           : b == Bad::DeviceLink ? "a link to a device"
                                  : "a file over its bound";
}

// What a reader says for each: such a thing is no file it reads.
QString Reason(Bad b, qint64 bound) {
    return b == Bad::OverBound ? QStringLiteral("File too large (more than %1 bytes)").arg(bound)
                               : "Not a regular file";
}

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

// A device that reads zeros without end, made in the test's own folder where the system allows, so that a
// write through the link could only ever replace this copy; /dev/zero itself where it does not.
QString ZeroDevice(const TempProgramFolder& dir) {
    const QString node = dir.File("devices/zero");
    QDir().mkpath(QFileInfo(node).absolutePath());
    if (::mknod(Encoded(node).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0) return node;
    return QStringLiteral("/dev/zero");
}

// The kind and content of what is at a path, without following a link: to tell that it is as it was.
QString State(const QString& path) {
    struct stat st {};
    if (::lstat(Encoded(path).constData(), &st) != 0) return "<nothing>";
    if (S_ISFIFO(st.st_mode)) return "pipe";
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("device %1,%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev));
    if (S_ISLNK(st.st_mode))
        return "link to " + QFileInfo(path).symLinkTarget() + ", " + State(QFileInfo(path).symLinkTarget());
    if (S_ISREG(st.st_mode)) return QStringLiteral("file of %1 bytes").arg(st.st_size);
    return "other";
}

// Puts the bad entry where the reader's file is. An over-bound file is `content` padded with zero bytes to
// one byte past the bound (sparse: no disk is used).
void Plant(const TempProgramFolder& dir, const QString& relative, Bad bad, qint64 bound,
           const QByteArray& content) {
    const QString path = dir.File(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    switch (bad) {
        case Bad::Pipe:
            ASSERT_EQ(::mkfifo(Encoded(path).constData(), 0600), 0);
            break;
        case Bad::DeviceLink:
            ASSERT_EQ(::symlink(Encoded(ZeroDevice(dir)).constData(), Encoded(path).constData()), 0);
            break;
        case Bad::OverBound: {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(content), content.size());
            ASSERT_TRUE(f.resize(bound + 1));
            break;
        }
    }
}

// Opens a pipe for writing once `seconds` have passed without the reader returning, which ends a wait in
// open() or read() (the reader then sees an empty file), and notes that the reader had to be freed.
class PipeWatch {
  public:
    PipeWatch(const QString& pipe, int seconds)
        : thread_([this, pipe = Encoded(pipe), seconds] {
              const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
              while (!done_ && std::chrono::steady_clock::now() < end)
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              while (!done_) {
                  const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      freed_ = true;
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~PipeWatch() { Stop(); }
    bool Stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return freed_;
    }

  private:
    std::atomic<bool> done_{false}, freed_{false};
    std::thread thread_;
};

QByteArray SmallJpeg() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

void ExitThroughTheMainWindow(TestApp& t) {
    t.app->FrmTarvane().documents->Menu().MnuFile_Exit->trigger();
    EXPECT_EQ(t.programEnd.ends, 1);
}

// Fetches through the program's download windows against a server with good answers.
struct Downloads : LocalWebSite {
    Downloads() {
        server.routes["/updates/updates.dat"] = ScriptedHttpServer::Answer(200, "ID=updates.dat\r\nnew\r\n");
        server.routes["/botdatabase/dblist.bin"] =
            ScriptedHttpServer::Answer(200, "ID=dblist.bin\r\nClan.dat\r\n");
        server.routes["/botdatabase/Clan.dat"] =
            ScriptedHttpServer::Answer(200,
                                       "ID=Clan.dat\r\nBaron\xA4sarge\xA4Hardcore\xA4red\xA4"
                                       "0\r\n");
    }
};

// A download window's fetch, which replaces a regular file whole and shows the transfer error otherwise.
std::function<void(TestApp&, const QString&)> FetchThrough(std::function<void(TestApp&)> fetch) {
    return [fetch](TestApp& t, const QString&) {
        Downloads downloads;
        t.StartUp();
        UseDirectAccess(t);
        t.dialogs.ExpectMessage(kFileTransferError);
        fetch(t);
    };
}

struct Reader {
    const char* what;
    QString file;  // relative to the program folder
    qint64 bound;
    std::vector<Bad> kinds;
    QByteArray content;  // what an over-bound file starts with
    // Reads through the program, checking what it shows for the reason given.
    std::function<void(TestApp& t, const QString& reason)> read;
};

}  // namespace

TEST(Readers, NoReaderWaitsOnAPipeReadsADeviceOrTakesAFileOverItsBound) {
    const std::vector<Bad> all = {Bad::Pipe, Bad::DeviceLink, Bad::OverBound};
    const Reader readers[] = {
        {"Menu.dat, read at start-up and kept at exit",
         "Menu.dat",
         kModCatalogueMaxBytes,
         all,
         {},
         [](TestApp& t, const QString& reason) {
             t.dialogs.ExpectMessage(
                 "Number: 75\r\nSource: Tarvane\r\nDescription: Path/File access error: " +
                 t.folder.File("Menu.dat") + ": " + reason);
             t.StartUp();
             EXPECT_TRUE(CatalogueNodes(t.app->FrmTarvane().documents->Catalogue()).isEmpty());
             t.dialogs.ExpectMessage("Menu.dat could not be kept as Menu.dat.bak, so it was not rewritten: " +
                                     reason);
             ExitThroughTheMainWindow(t);
         }},
        {"BotBase.dat, read at start-up and kept at exit",
         "BotBase.dat",
         kLocalBotDatabaseMaxBytes,
         all,
         {},
         [](TestApp& t, const QString& reason) {
             t.dialogs.ExpectMessage("BotBase.dat could not be read (" + reason + ")");
             t.StartUp();
             t.dialogs.ExpectMessage("its original could not be kept as BotBase.dat.bak (" + reason + ")");
             ExitThroughTheMainWindow(t);
         }},
        {"Cvars.dat",
         "Cvars.dat",
         kCvarNamesMaxBytes,
         all,
         {},
         [](TestApp& t, const QString&) {
             t.StartUp();
             // A file that cannot be read gives one empty name.
             QComboBox* names = t.app->FrmTarvane().settingsCommands->CmbCvar;
             ASSERT_EQ(names->count(), 1);
             EXPECT_EQ(names->itemText(0), QString());
         }},
        {"a document", "Data/Data1.tvx", kConfigDocumentMaxBytes, all, "[Tarvane_6]\r\n",
         [](TestApp& t, const QString& reason) {
             ConfigDocumentData d;
             const ConfigLoadResult r = LoadConfigDocument(t.folder.File("Data/Data1.tvx"), d);
             EXPECT_FALSE(r.ok());
             EXPECT_TRUE(r.errorText.contains("Could not read the file " + t.folder.File("Data/Data1.tvx") +
                                              ": " + reason + "\r\n75"))
                 << r.errorText.toStdString();
         }},
        {"BotList.dat", "BotList.dat", kBotListMaxBytes, all, "sarge.bot\r\n",
         [](TestApp& t, const QString&) {
             t.StartUp();
             // What cannot be read adds no names to the built-in ones.
             t.app->FrmEditBot().FillBotDialog();
             QStringList models;
             for (int i = 0; i < t.app->FrmEditBot().CmbBotModel->count(); ++i)
                 models << t.app->FrmEditBot().CmbBotModel->itemText(i);
             EXPECT_EQ(models, BuiltInBotModels());
         }},
        {"Maplist.dat",
         "Maplist.dat",
         kMapListMaxBytes,
         all,
         {},
         [](TestApp& t, const QString& reason) {
             const MapCatalogueLoad r = LoadMapCatalogueFiles(t.folder.Path());
             EXPECT_EQ(r.outcome, MapCatalogueLoad::Failed);
             EXPECT_EQ(r.errorNumber, 75);
             EXPECT_EQ(r.errorDescription, "Path/File access error: " + reason);
         }},
        {"a JPEG levelshot", "levelshots/q3dm1.jpg", kLevelshotMaxBytes, all, SmallJpeg(),
         [](TestApp& t, const QString&) {
             EXPECT_TRUE(LoadLevelshotPicture(t.folder.File("levelshots/q3dm1.jpg")).isNull());
         }},
        // A TGA file is read only as far as its header's image can use: longer files are not refused
        // (TgaReader's tests read one padded to a gigabyte).
        {"a TGA levelshot",
         "levelshots/q3dm1.tga",
         0,
         {Bad::Pipe, Bad::DeviceLink},
         {},
         [](TestApp& t, const QString& reason) {
             CBitmap painter;
             TgaReader reader(painter);
             QString error;
             EXPECT_FALSE(reader.LoadTGA(t.folder.File("levelshots/q3dm1.tga"), &error));
             EXPECT_EQ(error, reason);
             EXPECT_FALSE(painter.HasBitmap());
         }},
        {"the options file, read at start-up", "settings/Tarvane.ini", kOptionsFileMaxBytes, all,
         "[Options]\r\nGrid=1\r\n",
         [](TestApp& t, const QString& reason) {
             t.Restart();
             t.dialogs.ExpectMessage("The options could not be read from " + t.optionsStore->FilePath() +
                                     ": " + reason);
             EXPECT_TRUE(t.app->SetUpDataFolder());
             // The defaults, and no write replaces what is there.
             EXPECT_EQ(t.app->options().Value().gameFolder, "/usr/share/games/quake3/");
             EXPECT_EQ(t.app->options().Value().showGridLines, 0);
             EXPECT_FALSE(t.optionsStore->WriteOption("Grid", "1"));
         }},
        {"the server configuration, copied into the game folder", "Tarvane.cfg", kDefaultReadBound, all,
         "set sv_hostname \"x\"\r\n",
         [](TestApp& t, const QString& reason) {
             QString destination, error;
             EXPECT_FALSE(CopyIntoGameFolder(t.folder.File("Tarvane.cfg"), t.GameFolder(), "baseq3",
                                             &destination, &error));
             EXPECT_EQ(error, reason);
             EXPECT_FALSE(QFileInfo::exists(destination));
         }},
        // A download is bounded as it arrives (the download's own tests), and replaces a regular file whole.
        {"the update notice",
         "updates.dat",
         0,
         {Bad::Pipe, Bad::DeviceLink},
         {},
         FetchThrough([](TestApp& t) { t.app->FrmUpdate().ShowUpdateNotice(); })},
        {"the bot database index",
         "botdatabase/dblist.bin",
         0,
         {Bad::Pipe, Bad::DeviceLink},
         {},
         FetchThrough([](TestApp& t) { t.app->FrmInetBotDatabase().LoadDatabaseList(); })},
        {"a bot database",
         "botdatabase/Clan.dat",
         0,
         {Bad::Pipe, Bad::DeviceLink},
         {},
         FetchThrough([](TestApp& t) { t.app->FrmInetBotDatabase().LoadInternetDatabase("Clan.dat"); })},
    };
    for (const Reader& r : readers) {
        for (const Bad bad : r.kinds) {
            SCOPED_TRACE(std::string(r.what) + ", " + Name(bad));
            TestApp t;
            Plant(t.folder, r.file, bad, r.bound, r.content);
            const QString path = t.folder.File(r.file);
            const QString before = State(path);
            bool freed = false;
            {
                PipeWatch watch(path, 20);
                r.read(t, Reason(bad, r.bound));
                freed = watch.Stop();
            }
            EXPECT_FALSE(freed) << "the reader waited on the pipe until it was opened for writing";
            t.dialogs.VerifyDone();
            EXPECT_EQ(State(path), before);
        }
    }
}
