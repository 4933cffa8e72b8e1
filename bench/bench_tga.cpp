// Decoding TGA images into a QImage, our reader against Qt's TGA image plugin: generated 512 x 512 images
// of each kind, and OpenArena's own levelshots when the game is installed.
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "BenchMain.h"
#include "map_rotation/CBitmap.h"
#include "map_rotation/TgaDecoder.h"

namespace {

// Every generated image is this many pixels wide and high; Header writes it little-endian into the
// width and height fields, so 512 becomes the bytes 0x00, 0x02.
constexpr int kSide = 512;

enum Kind { Rgb24, Rgb32, Rle24, Mapped8, kKinds };
const char* const kKindNames[kKinds] = {"24-bit", "32-bit", "RLE 24-bit", "8-bit colour-mapped"};

// Builds the 18-byte TGA header. The colour-map flag is set only when mapLength is non-zero. Byte
// 7 is the bit size of a map entry, byte 16 is the pixel depth, and descriptor 0x20 puts row 0 at
// the top.
QByteArray Header(int type, int depth, int mapLength, int entryBits) {
    QByteArray h(18, '\0');
    h[1] = char(mapLength ? 1 : 0);
    h[2] = char(type);
    h[5] = char(mapLength & 0xFF);
    h[6] = char(mapLength >> 8);
    h[7] = char(entryBits);
    h[12] = char(kSide & 0xFF);
    h[13] = char(kSide >> 8);
    h[14] = char(kSide & 0xFF);
    h[15] = char(kSide >> 8);
    h[16] = char(depth);
    h[17] = char(0x20);
    return h;
}

// A levelshot-like picture: smooth areas with edges, blue, green, red per pixel.
void Pixel(int x, int y, uint8_t* bgr) {
    // Every channel depends on x only through x / 8, so each aligned group of 8 pixels in a row is
    // equal. For example, x = 8 to 15 at y = 0 all give blue 16, green 0 and red 4. Make's RLE
    // case relies on this.
    bgr[0] = uint8_t((x / 8) * 16);
    bgr[1] = uint8_t(y / 2);
    bgr[2] = uint8_t(((x / 8) ^ (y / 8)) * 4);
}

QByteArray Make(Kind kind) {
    QByteArray b;
    uint8_t px[3];
    switch (kind) {
        case Rgb24:
        case Rgb32:
            // Type 2 is uncompressed true-colour. Both depths write the same blue, green, red
            // bytes; the 32-bit kind adds an opaque alpha after them.
            b = Header(2, kind == Rgb24 ? 24 : 32, 0, 0);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    Pixel(x, y, px);
                    b.append(reinterpret_cast<const char*>(px), 3);
                    if (kind == Rgb32) b.append(char(0xFF));
                }
            break;
        case Rle24:
            // Runs of 8 equal pixels, as the picture has them.
            b = Header(10, 24, 0, 0);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; x += 8) {
                    Pixel(x, y, px);
                    b.append(char(0x80 + 7));
                    b.append(reinterpret_cast<const char*>(px), 3);
                }
            break;
        case Mapped8:
            // Type 1 is colour-mapped, with 256 entries of 24 bits. The entries are written first,
            // 3 bytes each, and then one index byte per pixel.
            b = Header(1, 8, 256, 24);
            for (int i = 0; i < 256; ++i) {
                b.append(char(i));
                b.append(char(255 - i));
                b.append(char((i * 7) & 0xFF));
            }
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) b.append(char(((x / 4) + y) & 0xFF));
            break;
        default:
            break;
    }
    // The TGA 2.0 footer, without which Qt's plugin reads no file.
    b += QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 17) + QByteArray(1, '\0');
    return b;
}

const QByteArray& File(Kind kind) {
    // The images are built once, on the first call, and shared by every benchmark and the paired
    // comparison, so generating them is never timed.
    static QByteArray files[kKinds] = {Make(Rgb24), Make(Rgb32), Make(Rle24), Make(Mapped8)};
    return files[kind];
}

void BM_QtPlugin(benchmark::State& state) {
    const QByteArray& f = File(Kind(state.range(0)));
    // Probing once before the loop reports a kind the plugin refuses as skipped, instead of timing
    // a failed decode.
    if (QImage::fromData(f, "TGA").isNull()) {
        state.SkipWithError("Qt's TGA plugin cannot read it");
        return;
    }
    for (auto _ : state) {
        QImage image = QImage::fromData(f, "TGA");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(kKindNames[state.range(0)]);
}

// False when our reader made no picture of it.
bool DecodeOurs(const QByteArray& f, CBitmap& painter) {
    // Only a Loaded status counts as success. An 8-bit result has its palette set on the painter
    // before the 8-bit pixels are created from it.
    const TgaDecodeResult r = DecodeTga(reinterpret_cast<const uint8_t*>(f.constData()), size_t(f.size()));
    if (r.status != TgaStatus::Loaded) return false;
    if (r.dib.bitsPerPixel == 8) {
        painter.SetDibPalette(r.dib.palette.data());
        painter.CreateDib8(r.dib.pixels, r.dib.width, r.dib.height, r.dib.topDown);
    } else {
        painter.CreateDib32(r.dib.pixels, r.dib.width, r.dib.height, r.dib.topDown);
    }
    // Touching the painter's current bits keeps the optimiser from removing the decode.
    benchmark::DoNotOptimize(painter.Current().constBits());
    return true;
}

void BM_OurReader(benchmark::State& state) {
    const QByteArray& f = File(Kind(state.range(0)));
    // One painter is reused across iterations, so each decode replaces the previous picture.
    CBitmap painter;
    for (auto _ : state)
        if (!DecodeOurs(f, painter)) state.SkipWithError("our reader made no picture");
    state.SetLabel(kKindNames[state.range(0)]);
}

void DecodeQt(const QByteArray& f) {
    QImage image = QImage::fromData(f, "TGA");
    benchmark::DoNotOptimize(image.constBits());
}

// OpenArena's levelshots, extracted into a temporary folder; empty when the game is not installed.
QList<QByteArray> RealLevelshots(QTemporaryDir& dir) {
    QList<QByteArray> files;
    const QString base = QStringLiteral("/usr/share/games/openarena/baseoa/");
    // Archives that are missing are skipped. They are extracted in this order with -o, so a later
    // archive's levelshot replaces an earlier one with the same path. -C matches the pattern
    // without regard to case.
    for (const char* archive : {"pak1-maps.pk3", "pak6-patch085.pk3", "pak6-patch088.pk3"}) {
        if (!QFile::exists(base + archive)) continue;
        QProcess unzip;
        unzip.setStandardOutputFile(QProcess::nullDevice());
        unzip.setStandardErrorFile(QProcess::nullDevice());
        unzip.start(QStringLiteral("unzip"),
                    {"-o", "-C", "-qq", base + archive, "levelshots/*.tga", "-d", dir.path()});
        // The wait has no time limit; if an unzip fails, it adds no files to the folder.
        unzip.waitForFinished(-1);
    }
    // Every .tga under the folder is collected, including those in subfolders. A file that cannot
    // be opened is left out.
    QDirIterator it(dir.path(), {QStringLiteral("*.tga")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) files.append(f.readAll());
    }
    return files;
}

// False when our reader failed on a real levelshot.
bool ComparePaired() {
    std::printf("\nTGA decode in turns (ABAB...), ours / Qt's plugin (below 1 is faster):\n");
    if (!QImageReader::supportedImageFormats().contains("tga")) {
        PrintNoRatio("TGA decode", "Qt's TGA plugin is not installed (qt6-image-formats-plugins)");
        // Returns true: a missing plugin is not a failure of our reader.
        return true;
    }
    CBitmap painter;
    for (int k = 0; k < kKinds; ++k) {
        const QByteArray& f = File(Kind(k));
        if (QImage::fromData(f, "TGA").isNull()) {
            PrintNoRatio(kKindNames[k], "Qt's plugin does not read this kind");
            continue;
        }
        PrintPaired(kKindNames[k], RunPaired([&] { DecodeOurs(f, painter); }, [&] { DecodeQt(f); }), 1.0);
    }
    QTemporaryDir dir;
    const QList<QByteArray> shots = RealLevelshots(dir);
    if (shots.isEmpty()) {
        PrintNoRatio("OpenArena's levelshots", "OpenArena's archives are missing (install openarena-server)");
        return true;
    }
    // Only the levelshots Qt's plugin reads can be compared; the count says how many it refused.
    QList<QByteArray> readable;
    for (const QByteArray& f : shots)
        if (!QImage::fromData(f, "TGA").isNull()) readable.append(f);
    // Every levelshot must decode with ours, including those Qt refuses; a single failure ends the
    // comparison with false.
    for (const QByteArray& f : shots)
        if (!DecodeOurs(f, painter)) {
            std::printf("FAILED: our reader made no picture of one of OpenArena's levelshots\n");
            return false;
        }
    // For example, the label reads "(40 of 42 that Qt reads)" when Qt refuses two.
    const std::string label = "OpenArena's levelshots (" + std::to_string(readable.size()) + " of " +
                              std::to_string(shots.size()) + " that Qt reads)";
    if (readable.isEmpty()) {
        PrintNoRatio(label, "Qt's plugin reads none of them");
        return true;
    }
    PrintPaired(label,
                RunPaired(
                    [&] {
                        for (const QByteArray& f : readable) DecodeOurs(f, painter);
                    },
                    [&] {
                        for (const QByteArray& f : readable) DecodeQt(f);
                    }),
                1.0);
    return true;
}

// Qt's plugin reports each image it refuses; the count of refused levelshots says it once. Qt's note of a
// machine without a runtime folder says nothing of the decoders.
void DropPluginWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QTgaHandler"))) return;
    if (text.contains(QLatin1String("XDG_RUNTIME_DIR not set"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

}  // namespace

// DenseRange runs each benchmark once per kind, with arguments 0 to 3, which index kKindNames.
BENCHMARK(BM_OurReader)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtPlugin)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // ComparePaired runs as the paired step; the lambda installs the warning filter.
    return RunOffscreenBenchmarks<QGuiApplication>(argc, argv, ComparePaired, {},
                                                   [] { qInstallMessageHandler(DropPluginWarnings); });
}
