// Every TGA levelshot in OpenArena's archives, decoded by our reader and by Pillow (python3-pil): the two
// must agree on every pixel.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "map_rotation/CBitmap.h"
#include "map_rotation/TgaReader.h"

namespace {

// The test is skipped when this folder holds no .pk3 archive.
const QString kArchiveFolder = QStringLiteral("/usr/share/games/openarena/baseoa");
const QString kPython = QStringLiteral("/usr/bin/python3");

// Writes NAME.rgb beside each file: width and height as text on the first line, then the RGB bytes.
const char* const kPillowScript = R"(
import sys
from PIL import Image
for path in sys.argv[1:]:
    im = Image.open(path).convert("RGB")
    with open(path + ".rgb", "wb") as out:
        out.write(b"%d %d\n" % im.size)
        out.write(im.tobytes())
)";

// Output from stdout and stderr is merged into one text. A run that does not finish within 300000
// ms (five minutes) returns false, and output is then left untouched. A crash or a nonzero exit
// code also gives false, after output is filled.
bool RunProgram(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(300000)) return false;
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

TEST(TgaLevelshotPeer, EveryLevelshotMatchesPillowPixelForPixel) {
    // Archives come sorted by name, so the files are compared in the same order on every run.
    const QStringList archives = QDir(kArchiveFolder).entryList({"*.pk3"}, QDir::Files, QDir::Name);
    if (archives.isEmpty()) GTEST_SKIP() << "openarena-server is not installed";
    if (!RunProgram(kPython, {"-c", "import PIL"})) GTEST_SKIP() << "python3-pil is not installed";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Each archive into its own folder, so that levelshots of the same name in two archives are both seen.
    QStringList files;
    for (const QString& archive : archives) {
        // Each archive is unpacked into a folder named after its base name. For example, pak0.pk3
        // unpacks into temp/pak0.
        const QString into = temp.filePath(QFileInfo(archive).completeBaseName());
        QString out;
        // The unzip result is not checked: an archive with no levelshots adds no files, and the
        // count check below catches a run that found too few.
        RunProgram("unzip", {"-o", "-qq", QDir(kArchiveFolder).filePath(archive), "levelshots/*", "-d", into},
                   &out);
        QDirIterator it(into, {"*.tga", "*.TGA"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
    }
    ASSERT_GE(files.size(), 50) << "too few TGA levelshots found";
    QString out;
    // A single Python run converts every collected file, writing a .rgb file beside each one.
    ASSERT_TRUE(RunProgram(kPython, QStringList{"-c", kPillowScript} + files, &out)) << out.toStdString();

    int compared = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile reference(file + ".rgb");
        ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
        // The first line holds "W H". A missing field reads as 0, and the size checks below then
        // fail.
        const QList<QByteArray> size = reference.readLine().trimmed().split(' ');
        const int w = size.value(0).toInt(), h = size.value(1).toInt();
        const QByteArray expected = reference.readAll();

        CBitmap painter;
        TgaReader reader(painter);
        QString error;
        ASSERT_TRUE(reader.LoadTGA(file, &error)) << error.toStdString();
        ASSERT_TRUE(painter.HasBitmap());
        // RGB888 makes each row 3 bytes per pixel, the same layout as Pillow's tobytes. Only w*3
        // bytes of each scan line are compared, so row padding is ignored.
        const QImage ours = painter.Current().convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(ours.size(), QSize(w, h));
        // The byte count is checked before any memcmp, so reading the expected rows stays in
        // range. For example, 640x480 needs 921600 bytes.
        ASSERT_EQ(expected.size(), qsizetype(w) * h * 3);
        int differing = 0;
        // Rows are counted, not pixels: one differing pixel counts its whole row once.
        for (int y = 0; y < h; ++y)
            if (memcmp(ours.constScanLine(y), expected.constData() + qsizetype(y) * w * 3, size_t(w) * 3) !=
                0)
                ++differing;
        EXPECT_EQ(differing, 0) << "rows that differ";
        ++compared;
    }
    std::printf("compared %d TGA levelshots with Pillow\n", compared);
}
