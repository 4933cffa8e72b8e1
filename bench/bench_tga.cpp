// Decoding generated 512 x 512 TGA images into a QImage: our reader against Qt's TGA image plugin.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <vector>

#include "RatioReporter.h"
#include "map_rotation/CBitmap.h"
#include "map_rotation/TgaDecoder.h"

namespace {

constexpr int kSide = 512;

enum Kind { Rgb24, Rgb32, Rle24, Mapped8, kKinds };
const char* const kKindNames[kKinds] = {"24-bit", "32-bit", "RLE 24-bit", "8-bit colour-mapped"};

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
            b = Header(1, 8, 256, 24);
            for (int i = 0; i < 256; ++i) {
                b.append(char(i));
                b.append(char(255 - i));
                b.append(char((i * 7) & 0xFF));
            }
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) b.append(char(((x / 4) + y) & 0xFF));
            break;
        default: break;
    }
    // The TGA 2.0 footer, without which Qt's plugin reads no file.
    b += QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 17) + QByteArray(1, '\0');
    return b;
}

const QByteArray& File(Kind kind) {
    static QByteArray files[kKinds] = {Make(Rgb24), Make(Rgb32), Make(Rle24), Make(Mapped8)};
    return files[kind];
}

void BM_OurReader(benchmark::State& state) {
    const QByteArray& f = File(Kind(state.range(0)));
    CBitmap painter;
    for (auto _ : state) {
        const TgaDecodeResult r = DecodeTga(reinterpret_cast<const uint8_t*>(f.constData()), size_t(f.size()));
        if (r.dib.bitsPerPixel == 8) {
            painter.SetDibPalette(r.dib.palette.data());
            painter.CreateDib8(r.dib.pixels, r.dib.width, r.dib.height, r.dib.topDown);
        } else {
            painter.CreateDib32(r.dib.pixels, r.dib.width, r.dib.height, r.dib.topDown);
        }
        benchmark::DoNotOptimize(painter.Current().constBits());
    }
    state.SetLabel(kKindNames[state.range(0)]);
}

void BM_QtPlugin(benchmark::State& state) {
    const QByteArray& f = File(Kind(state.range(0)));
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

}  // namespace

BENCHMARK(BM_OurReader)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtPlugin)->DenseRange(0, kKinds - 1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTGA decode, ours / Qt's plugin (below 1 is faster):\n");
    for (int k = 0; k < kKinds; ++k)
        reporter.PrintRatio(kKindNames[k], "BM_OurReader/" + std::to_string(k), "BM_QtPlugin/" + std::to_string(k),
                            k == Rgb24 ? "< 1" : "<= 1", "no ratio: Qt's plugin does not read this kind");
    benchmark::Shutdown();
    return 0;
}
