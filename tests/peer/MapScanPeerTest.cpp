// The map scanner over OpenArena's real archives, laid out as a Quake III game folder: every map of the
// arena scripts is in the catalogue and every levelshot is extracted, counted here through python's zipfile.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include "app/Frm_Tarvane.h"
#include "bot_management/BotModels.h"
#include "bot_management/FrmBotScanner.h"
#include "bot_management/Frm_EditBot.h"
#include "map_rotation/FrmMapScanner.h"
#include "map_rotation/Frm_EditMap.h"
#include "map_rotation/PictureBox.h"
#include "platform/TextFile.h"
#include "support/MainWindowFixture.h"
#include "widgets/DropDownList.h"
#include "widgets/RowListView.h"
#include "widgets/TabControl.h"

namespace {

const QString kArchiveFolder = QStringLiteral("/usr/share/games/openarena/baseoa");
const char* const kArchives[] = {"pak0",          "pak1-maps", "pak2-players", "pak2-players-mature",
                                 "pak4-textures", "pak5-TA",   "pak6-misc",    "pak6-patch085",
                                 "pak6-patch088"};

// Prints "MAP name" for every map of the arena scripts the scan keeps (later archives overriding earlier
// ones, pak0's arenas.txt read as pak0.arena), "SHOT name sha256" for every levelshot and "SCRIPT name
// sha256" for every script it extracts, and writes the Maplist.dat those scripts make to the path in argv[1]:
// each script directly in "scripts" by name, its lines trimmed and lower-cased, then the kept keys padded to
// column 23. On OpenArena 0.8.8 that file's sha256 is
// a3fed06aac24ada2a1b8d8bc121e6f62adf80563cda71805ec4f4fe9c57155a0, the same as the scanner gave when it
// still ran unzip twice per archive.
const char* const kCounter = R"py(
import fnmatch, hashlib, re, sys, zipfile
scripts, shots = {}, {}
for path in sys.argv[2:]:
    z = zipfile.ZipFile(path)
    for info in z.infolist():
        if info.is_dir():
            continue
        name = info.filename.lower()
        if fnmatch.fnmatch(name, 'levelshots/*'):
            shots[name[len('levelshots/'):]] = z.read(info)
        if fnmatch.fnmatch(name, 'scripts/*.arena'):
            scripts[name[len('scripts/'):]] = z.read(info)
z = zipfile.ZipFile(sys.argv[2])
for info in z.infolist():
    if info.filename.lower() == 'scripts/arenas.txt':
        scripts['pak0.arena'] = z.read(info)
maps = set()
for text in scripts.values():
    for m in re.finditer(rb'^[ \t]*map[ \t]+"([^"\r\n]*)"', text, re.M | re.I):
        maps.add(m.group(1).decode('latin-1').lower())
keys = ['map', 'longname', 'bots', 'fraglimit', 'capturelimit', 'timelimit', 'type']
lines = []
for name in sorted(n for n in scripts if '/' not in n):
    text = scripts[name].decode('cp1252', 'surrogateescape')
    text = text[:-2] if text.endswith('\r\n') else text[:-1] if text.endswith(('\r', '\n')) else text
    normalised = []
    for line in (re.split('\r\n|\r|\n', text) if text else []):
        if line:
            normalised += [line.strip(' \t').lower()] + ([''] if line == '}' else [])
    for line in normalised:
        lines += ['{'] if line.startswith('{') else []
        lines += ['}', ''] if line.startswith('}') else []
        lines += [k + ' ' * (23 - len(k)) + line[len(k):len(k) + 255].replace('\t', '').strip(' ')
                  for k in keys if line.startswith(k)]
open(sys.argv[1], 'wb').write(''.join(l + '\r\n' for l in lines).encode('cp1252', 'surrogateescape'))
for m in sorted(maps):
    print('MAP ' + m)
for s in sorted(shots):
    print('SHOT %s %s' % (s, hashlib.sha256(shots[s]).hexdigest()))
for s in sorted(scripts):
    print('SCRIPT %s %s' % (s, hashlib.sha256(scripts[s]).hexdigest()))
)py";

struct MapScanPeer : MainWindowFixture {
    // OpenArena's archives as baseq3/pak0.pk3 ... pak8.pk3 of the test's game folder; empty when not
    // installed.
    QStringList LayOutArchives() {
        QStringList archives;
        for (const char* a : kArchives) archives << kArchiveFolder + '/' + a + ".pk3";
        for (const QString& a : archives)
            if (!QFileInfo::exists(a)) return {};
        const QString game = t.GameFolder();
        QDir(game).mkpath("baseq3");
        for (int i = 0; i < archives.size(); ++i)
            if (!QFile::link(archives[i], game + QStringLiteral("baseq3/pak%1.pk3").arg(i))) return {};
        return archives;
    }
};

TEST_F(MapScanPeer, BotScanOfOpenArenaEndsWellWithAnEmptyList) {
    if (LayOutArchives().isEmpty()) GTEST_SKIP() << "openarena-server is not installed";
    // OpenArena keeps its bots in scripts/bots.txt: there is no .bot file to list.
    t.folder.Write("BotList.dat", "old.bot\r\n");
    t.processes.runForReal = true;
    FrmBotScanner& scanner = t.app->FrmBotScannerWindow();
    t.dialogs.ExpectModal("FrmBotScanner", [&](QWidget*) {
        t.dialogs.ExpectMessage("Scan compleet");
        QTest::mouseClick(scanner.CmdStart, Qt::LeftButton);
    });
    TriggerMenu("MnuOption_Scanforbots");
    t.dialogs.VerifyDone();
    EXPECT_EQ(t.dialogs.shownTexts.last(), "Scan compleet");
    EXPECT_EQ(t.folder.Read("BotList.dat"), QByteArray());

    // The bot dialog, at its next opening, offers the built-in models and nothing else.
    QStringList offered;
    t.dialogs.ExpectModal("Frm_EditBot", [&](QWidget* d) {
        Frm_EditBot& dialog = *static_cast<Frm_EditBot*>(d);
        for (int i = 0; i < dialog.CmbBotModel->count(); ++i) offered << dialog.CmbBotModel->itemText(i);
        QTest::mouseClick(dialog.CmdCancel, Qt::LeftButton);
    });
    TriggerMenu("MnuBots_AddBot");
    t.dialogs.VerifyDone();
    EXPECT_EQ(offered.size(), 32);
    EXPECT_EQ(offered, BuiltInBotModels());
}

TEST_F(MapScanPeer, ScansOpenArenasArchivesCompletely) {
    const QStringList archives = LayOutArchives();
    if (archives.isEmpty()) GTEST_SKIP() << "openarena-server is not installed";
    QProcess counter;
    const QString expectedList = t.folder.File("expected-Maplist.dat");
    counter.start("python3", QStringList{"-c", kCounter, expectedList} + archives);
    if (!counter.waitForFinished(120000) || counter.exitCode() != 0)
        GTEST_SKIP() << "python3 could not read the archives";
    QSet<QString> maps, shots;
    QMap<QString, QByteArray> shotHashes, scriptHashes;
    for (const QByteArray& line : counter.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (line.startsWith("MAP ")) maps.insert(QString::fromLatin1(line.mid(4)));
        if (line.startsWith("SHOT ")) shots.insert(QString::fromLatin1(words.value(1)));
        if (line.startsWith("SHOT ")) shotHashes.insert(QString::fromLatin1(words.value(1)), words.value(2));
        if (line.startsWith("SCRIPT "))
            scriptHashes.insert(QString::fromLatin1(words.value(1)), words.value(2));
    }
    ASSERT_GT(maps.size(), 20);
    ASSERT_GT(shots.size(), 50);

    t.processes.runForReal = true;
    FrmMapScanner& scanner = t.app->FrmMapScannerWindow();
    t.dialogs.ExpectModal("FrmMapScanner", [&](QWidget*) {
        t.dialogs.ExpectMessage("Scan compleet");
        QTest::mouseClick(scanner.CmdStart, Qt::LeftButton);
    });
    TriggerMenu("MnuOption_Scanformaps");
    t.dialogs.VerifyDone();
    ASSERT_EQ(t.dialogs.shownTexts.last(), "Scan compleet");

    const TextReadResult catalogue = ReadTextLines(t.folder.File("Maplist.dat"));
    ASSERT_TRUE(catalogue.ok);
    QSet<QString> catalogued;
    const QRegularExpression mapLine(QStringLiteral("^map {20}\"([^\"]*)\""));
    for (const QString& line : catalogue.lines)
        if (const auto m = mapLine.match(line); m.hasMatch()) catalogued.insert(m.captured(1));
    EXPECT_EQ(catalogued, maps);

    QSet<QString> extracted;
    QDirIterator it(t.folder.File("levelshots"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) extracted.insert(QDir(t.folder.File("levelshots")).relativeFilePath(it.next()));
    EXPECT_EQ(extracted, shots);

    // The files are those the archives hold, and the catalogue is byte for byte the one their scripts make.
    const auto hashesBelow = [&](const QString& folder) {
        QMap<QString, QByteArray> hashes;
        QDirIterator files(t.folder.File(folder), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                hashes.insert(QDir(t.folder.File(folder)).relativeFilePath(path),
                              QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        }
        return hashes;
    };
    EXPECT_EQ(hashesBelow("levelshots"), shotHashes);
    EXPECT_EQ(hashesBelow("scripts"), scriptHashes);
    EXPECT_EQ(t.folder.Read("Maplist.dat"), t.folder.Read("expected-Maplist.dat"));
    std::cout << "[ scanned  ] " << catalogued.size() << " maps, " << extracted.size() << " levelshots\n";

    // The picker on that catalogue shows a JPEG and a TGA levelshot of the scan.
    AddAndOpenDocument("Rotation", "Data5.tvx", Bytes("[Tarvane_6]\r\n"));
    QTest::mouseClick(w->TabMain, Qt::LeftButton, {}, w->TabMain->CaptionRect(6).center());
    ASSERT_EQ(w->TabMain->CurrentTab(), 6);
    Frm_EditMap& picker = t.app->FrmEditMap();
    bool sawJpeg = false, sawTga = false;
    t.dialogs.ExpectModal("Frm_EditMap", [&](QWidget*) {
        QApplication::processEvents();
        RowListView* all = picker.Lists[0];
        const MapListModel& entries = picker.ListModel(0);
        for (int row = 0; row < entries.Count() && !(sawJpeg && sawTga); ++row) {
            const QString map = entries.At(row).text;
            const bool jpeg = extracted.contains(map + ".jpg"), tga = extracted.contains(map + ".tga");
            if ((!jpeg || sawJpeg) && (!tga || sawTga)) continue;
            const QModelIndex index = all->model()->index(row, 0);
            all->scrollTo(index);
            QTest::mouseClick(all->viewport(), Qt::LeftButton, {}, all->visualRect(index).center());
            EXPECT_EQ(picker.TxtMapNaam->text(), map);
            if (jpeg) {
                EXPECT_TRUE(picker.Pic_JPG->isVisible()) << map.toStdString();
                EXPECT_FALSE(picker.Pic_JPG->pixmap().isNull()) << map.toStdString();
                sawJpeg = true;
            } else {
                EXPECT_FALSE(picker.Pic_JPG->isVisible()) << map.toStdString();
                const QImage shown = picker.Pic_TGA->Shown();
                int coloured = 0;
                for (int y = 0; y < shown.height(); y += 8)
                    for (int x = 0; x < shown.width(); x += 8) coloured += shown.pixel(x, y) != qRgb(0, 0, 0);
                EXPECT_GT(coloured, 10) << map.toStdString() << " shows no picture";
                sawTga = true;
            }
        }
        QTest::mouseClick(picker.CmdCancel, Qt::LeftButton);
    });
    TriggerMenu("MnuMaps_AddMap");
    EXPECT_TRUE(sawJpeg);
    EXPECT_TRUE(sawTga);
}

}  // namespace
