// The TGA reader and the bitmap painter on small files written by the test.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QVector>
#include <cmath>
#include <cstdio>
#include <functional>

#include "TgaFiles.h"
#include "map_rotation/CBitmap.h"
#include "map_rotation/PictureBox.h"
#include "map_rotation/TgaDecoder.h"
#include "map_rotation/TgaReader.h"
#include "platform/Twips.h"
#include "support/TempProgramFolder.h"

namespace {

const QColor R(255, 0, 0), G(0, 255, 0), B(0, 0, 255), W(255, 255, 255), K(0, 0, 0), Y(200, 100, 50);

using Picture = QVector<QVector<QRgb>>;  // rows top to bottom

Picture PictureOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Picture p;
    for (int y = 0; y < rgb.height(); ++y) {
        QVector<QRgb> row;
        for (int x = 0; x < rgb.width(); ++x) row << (rgb.pixel(x, y) | 0xFF000000u);
        p << row;
    }
    return p;
}

Picture Rows(std::initializer_list<std::initializer_list<QColor>> rows) {
    Picture p;
    for (auto& r : rows) {
        QVector<QRgb> row;
        for (const QColor& c : r) row << c.rgb();
        p << row;
    }
    return p;
}

struct Loaded {
    bool ok = false;
    QString error;
    Picture picture;
    bool bitmap = false;
};

Loaded Load(const QByteArray& bytes) {
    TempProgramFolder dir;
    dir.Write("x.tga", bytes);
    CBitmap painter;
    TgaReader reader(painter);
    Loaded l;
    l.ok = reader.LoadTGA(dir.File("x.tga"), &l.error);
    l.bitmap = painter.HasBitmap();
    if (l.bitmap) l.picture = PictureOf(painter.Current());
    return l;
}

TgaFile Image(int type, int depth, int w, int h, const QByteArray& data, int descriptor = 0) {
    TgaFile f;
    f.imageType = uint8_t(type);
    f.depth = uint8_t(depth);
    f.width = uint16_t(w);
    f.height = uint16_t(h);
    f.data = data;
    f.descriptor = uint8_t(descriptor);
    return f;
}

TgaFile Mapped(int type, int entryBits, const QByteArray& map, int entries, int w, int h,
               const QByteArray& data, int first = 0) {
    TgaFile f = Image(type, 8, w, h, data, 0x20);
    f.colorMapType = 1;
    f.mapEntrySize = uint8_t(entryBits);
    f.mapLength = uint16_t(entries);
    f.mapFirst = uint16_t(first);
    f.map = map;
    return f;
}

// A run-length file of side x side 32-bit pixels, all of one colour, in run packets of 128 pixels.
QByteArray SolidRle32(int side, QColor c) {
    return Image(10, 32, side, side, (Raw({0xFF}) + Bgra(c)).repeated(qsizetype(side) * side / 128), 0x20)
        .Bytes();
}

// Runs body in a forked child whose address space may grow by at most headroom bytes beyond what it
// already holds. Gives the child's exit code (101: an exception escaped), or 128 + the signal that ended it.
int InChildWithAddressSpace(size_t headroom, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + headroom;
        const rlimit l{limit, limit};
        if (pages == 0 || setrlimit(RLIMIT_AS, &l) != 0) _exit(100);
        try {
            _exit(body());
        } catch (...) {
            _exit(101);  // what would end the program
        }
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST(TgaReader, DecodesEveryDepthOriginAndEncoding) {
    const QColor c16(Widen5(31), Widen5(16), Widen5(1));  // 5-bit channels widened by bit replication
    struct Case {
        const char* what;
        TgaFile file;
        Picture expected;
    } cases[] = {
        {"24 bit, bottom-left origin: the first stored row is the bottom one",
         Image(2, 24, 2, 2, Bgr(R) + Bgr(G) + Bgr(B) + Bgr(W)), Rows({{B, W}, {R, G}})},
        {"24 bit, top-left origin", Image(2, 24, 2, 2, Bgr(R) + Bgr(G) + Bgr(B) + Bgr(W), 0x20),
         Rows({{R, G}, {B, W}})},
        {"32 bit: alpha dropped", Image(2, 32, 2, 1, Bgra(Y, 0) + Bgra(G, 0x7F), 0x20), Rows({{Y, G}})},
        {"16 bit, width 3 (rows padded), attribute bit ignored",
         Image(2, 16, 3, 2,
               Px16(31, 16, 1) + Px16(0, 0, 31, 1) + Px16(31, 0, 0) + Px16(0, 31, 0) + Px16(0, 0, 0) +
                   Px16(31, 31, 31, 1)),
         Rows({{G, K, W}, {c16, B, R}})},
        {"8 bit, 24-bit map, width 3; a value past the map is black",
         Mapped(1, 24, Bgr(B) + Bgr(Y), 2, 3, 2, Raw({0, 1, 0, 1, 0, 7})), Rows({{B, Y, B}, {Y, B, K}})},
        {"8 bit, 32-bit map", Mapped(1, 32, Bgra(R) + Bgra(G), 2, 2, 1, Raw({1, 0})), Rows({{G, R}})},
        {"8 bit, 16-bit map widened by bit replication", Mapped(1, 16, Px16(31, 16, 1), 1, 1, 1, Raw({0})),
         Rows({{c16}})},
        {"8 bit, 15-bit map", Mapped(1, 15, Px16(0, 31, 0), 1, 1, 1, Raw({0})), Rows({{G}})},
        {"8 bit, map starting at entry 2", Mapped(1, 24, Bgr(R) + Bgr(G), 2, 3, 1, Raw({0, 2, 3}), 2),
         Rows({{K, R, G}})},
        {"RLE 24 bit: runs and raw packets across row ends",
         Image(10, 24, 3, 2, Raw({0x83}) + Bgr(R) + Raw({0x01}) + Bgr(G) + Bgr(B), 0x20),
         Rows({{R, R, R}, {R, G, B}})},
        {"RLE 24 bit: 0x81 gives two pixels, 0x00 one",
         Image(10, 24, 3, 1, Raw({0x81}) + Bgr(Y) + Raw({0}) + Bgr(W), 0x20), Rows({{Y, Y, W}})},
        {"RLE 32 bit", Image(10, 32, 2, 2, Raw({0x82}) + Bgra(B) + Raw({0x00}) + Bgra(W), 0x20),
         Rows({{B, B}, {B, W}})},
        {"RLE 16 bit: two bytes a pixel", Image(10, 16, 3, 1, Raw({0x82}) + Px16(31, 0, 0), 0x20),
         Rows({{R, R, R}})},
        {"RLE 8 bit colour-mapped across rows",
         Mapped(9, 24, Bgr(R) + Bgr(B), 2, 3, 2, Raw({0x84, 1, 0x00, 0})), Rows({{B, B, B}, {B, B, R}})},
        {"greyscale type 3 shows grey", Image(3, 8, 2, 1, Raw({0, 200}), 0x20),
         Rows({{K, QColor(200, 200, 200)}})},
        {"greyscale type 11 is run-length decoded", Image(11, 8, 3, 1, Raw({0x82, 90}), 0x20),
         Rows({{QColor(90, 90, 90), QColor(90, 90, 90), QColor(90, 90, 90)}})},
        {"greyscale with alpha shows the grey byte", Image(3, 16, 2, 1, Raw({60, 255, 120, 0}), 0x20),
         Rows({{QColor(60, 60, 60), QColor(120, 120, 120)}})},
        {"greyscale with alpha, one pixel wide", Image(3, 16, 1, 2, Raw({60, 255, 120, 0}), 0x20),
         Rows({{QColor(60, 60, 60)}, {QColor(120, 120, 120)}})},
        {"a truncated file keeps the pixels read, the rest black",
         Image(2, 24, 2, 2, Bgr(R) + Bgr(G) + Bgr(B)), Rows({{B, K}, {R, G}})},
        {"RLE data that ends early leaves black",
         Image(10, 24, 2, 2, Raw({0x81}) + Bgr(W) + Raw({0x85}), 0x20), Rows({{W, W}, {K, K}})},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded l = Load(c.file.Bytes());
        EXPECT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(l.picture, c.expected);
        // The image ID and the TGA 2.0 footer change nothing.
        TgaFile more = c.file;
        more.idLength = 5;
        more.id = "12345";
        more.footer = true;
        EXPECT_EQ(Load(more.Bytes()).picture, c.expected);
    }
}

TEST(TgaReader, RefusesWhatItCannotReadAndMakesNoBitmap) {
    TgaFile bigMap = Mapped(1, 24, QByteArray(257 * 3, '\x10'), 257, 1, 1, Raw({0}));
    TgaFile hugeRaw = Image(2, 24, 16384, 16384, Bgr(R));
    TgaFile hugeRle = Image(10, 32, 16000, 16000, Raw({0xFF}) + Bgra(R));
    // Every pixel present, so that only the size refuses them.
    TgaFile tooWide = Image(2, 8, 4097, 1, QByteArray(4097, '\0'));
    TgaFile tooHigh = Image(10, 8, 1, 4097, (Raw({0xFF, 1})).repeated(33));
    TgaFile negative = Image(2, 24, 0xFFFF, 1, QByteArray(300, '\0'));  // -1 as a signed number
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a colour map of 257 entries", bigMap.Bytes()},
        {"width 0", Image(2, 24, 0, 4, Bgr(R)).Bytes()},
        {"height 0", Image(2, 24, 4, 0, Bgr(R)).Bytes()},
        {"above 4096 pixels wide", tooWide.Bytes()},
        {"above 4096 pixels high", tooHigh.Bytes()},
        {"a width negative as a signed number", negative.Bytes()},
        {"a raw header promising far more than the file holds", hugeRaw.Bytes()},
        {"a run-length header promising more than any runs could give", hugeRle.Bytes()},
        {"a header alone", Image(2, 24, 2, 2, {}).Bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Loaded l = Load(c.bytes);
        EXPECT_FALSE(l.ok);
        EXPECT_FALSE(l.error.isEmpty());
        EXPECT_FALSE(l.bitmap);
    }
    const Loaded missing = [] {
        CBitmap painter;
        TgaReader reader(painter);
        Loaded l;
        l.ok = reader.LoadTGA("/nonexistent/x.tga", &l.error);
        l.bitmap = painter.HasBitmap();
        return l;
    }();
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.bitmap);
}

// Whole images, every pixel in the file and of a known depth: only the side bound refuses the wider or higher
// one, and one pixel less passes it.
TEST(TgaReader, TheDecoderRefusesASideAbove4096ByItsBoundAlone) {
    const struct {
        int w, h;
        bool refused;
    } cases[] = {{4097, 1, true}, {1, 4097, true}, {4096, 1, false}, {1, 4096, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const QByteArray bytes = Image(2, 24, c.w, c.h, Bgr(G).repeated(qsizetype(c.w) * c.h), 0x20).Bytes();
        const TgaDecodeResult r =
            DecodeTga(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        if (c.refused) {
            EXPECT_EQ(r.status, TgaStatus::Failed);
            EXPECT_EQ(r.error, "The image is too large");
            EXPECT_TRUE(r.dib.pixels.empty());
        } else {
            EXPECT_EQ(r.status, TgaStatus::Loaded) << r.error;
            EXPECT_EQ(r.dib.width, c.w);
            EXPECT_EQ(r.dib.height, c.h);
        }
    }
}

TEST(TgaReader, AHugeImageIsRefusedAndAFailedAllocationIsAFailedLoad) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's own reservations do not fit under an address-space limit.
    GTEST_SKIP() << "address-space limits do not apply under the address sanitizer";
#endif
    TempProgramFolder dir;
    // 16384 x 16384 in 2,097,152 run packets: 10 MB of file for 1 GB of pixels.
    dir.Write("hostile.tga", SolidRle32(16384, R));
    dir.Write("largest.tga", SolidRle32(4096, G));
    // A small image followed by a gigabyte that holds nothing (a sparse file: no disk is used).
    dir.Write("padded.tga", SolidRle32(128, G));
    QFile padded(dir.File("padded.tga"));
    ASSERT_TRUE(padded.resize(qint64(1) << 30));
    const size_t MB = 1024 * 1024;
    const struct Case {
        const char* what;
        const char* file;
        size_t headroom;
        int side;  // of the bitmap made; 0: the load fails
    } cases[] = {
        {"a size no levelshot has is refused before its pixels are read", "hostile.tga", 256 * MB, 0},
        {"the largest size fits one pixel buffer, taken over by the bitmap", "largest.tga", 100 * MB, 4096},
        {"memory running out is a failed load, not the end of the program", "largest.tga", 40 * MB, 0},
        {"bytes past what the image can use are not read", "padded.tga", 64 * MB, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.File(c.file);
        // 1: wrong result, 2: wrong picture, 3: a bitmap although the load failed.
        const int code = InChildWithAddressSpace(c.headroom, [&] {
            CBitmap painter;
            TgaReader reader(painter);
            QString error;
            if (reader.LoadTGA(path, &error) != (c.side > 0)) return 1;
            if (c.side > 0) {
                const QImage& image = painter.Current();
                return image.size() == QSize(c.side, c.side) && image.pixel(c.side - 1, c.side - 1) == G.rgb()
                           ? 0
                           : 2;
            }
            return painter.HasBitmap() || error.isEmpty() ? 3 : 0;
        });
        EXPECT_EQ(code, 0);
    }
}

// A file of no known depth or type is no failure, but the painter keeps the bitmap it had and the preview
// draws nothing.
TEST(TgaReader, UnknownDepthIsNoFailureButLoadsNothing) {
    TempProgramFolder dir;
    dir.Write("earlier.tga", Image(2, 24, 2, 2, Bgr(G).repeated(4)).Bytes());
    dir.Write("d15.tga", Image(2, 15, 4, 4, QByteArray(32, '\x11')).Bytes());
    dir.Write("short.tga", Raw({0, 0, 2}));
    dir.Write("png.tga", QByteArray("\x89PNG\r\n\x1a\n0000000000000000000000", 30));
    CBitmap painter;
    ASSERT_TRUE(TgaReader(painter).LoadTGA(dir.File("earlier.tga")));
    const qint64 earlier = painter.Current().cacheKey();
    PictureBox blank;
    blank.resize(132, 132);
    blank.Clear();
    for (const char* name : {"d15.tga", "short.tga", "png.tga"}) {
        SCOPED_TRACE(name);
        TgaReader reader(painter);
        EXPECT_TRUE(reader.LoadTGA(dir.File(name)));
        EXPECT_EQ(painter.Current().cacheKey(), earlier);
        PictureBox box;
        box.resize(132, 132);
        reader.DrawTGA(&box);
        EXPECT_EQ(box.Shown(), blank.Shown());
    }
}

// The preview draws a loaded image over the box from its inner corner, at the image's pixel size; the image's
// origin fields move nothing.
TEST(TgaReader, ALoadedImageIsDrawnOverTheBox) {
    TempProgramFolder dir;
    TgaFile f = Image(10, 24, 128, 128, (Raw({0xFF}) + Bgr(R)).repeated(128));
    f.xOrigin = 10;
    f.yOrigin = 20;
    dir.Write("a.tga", f.Bytes());
    CBitmap painter;
    TgaReader reader(painter);
    ASSERT_TRUE(reader.LoadTGA(dir.File("a.tga")));
    PictureBox box;
    box.resize(132, 132);
    reader.DrawTGA(&box);
    const QImage shown = box.Shown();
    ASSERT_EQ(shown.size(), QSize(128, 128));
    for (const QPoint p : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127)})
        EXPECT_EQ(shown.pixel(p), R.rgb()) << p.x() << "," << p.y();

    struct Kind {
        int type;
        bool compressed;
    } kinds[] = {{9, true}, {10, true}, {11, false}, {2, false}, {33, false}, {0, false}};
    for (const Kind& k : kinds) {
        TgaHeader h;
        h.ImageType = uint8_t(k.type);
        EXPECT_EQ(TgaCompressed(h), k.compressed) << k.type;
    }
}

TEST(TgaReader, RunLengthAndRowPaddingBlocks) {
    const QByteArray in = Raw({0x81, 1, 2, 0x00, 3, 4, 0x85, 5});  // the last run's pixel is cut short
    size_t used = 0;
    std::vector<uint8_t> out(12, 0);
    EXPECT_EQ(DecodeRle(reinterpret_cast<const uint8_t*>(in.constData()), size_t(in.size()), 2, out.data(),
                        out.size(), &used),
              7u);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 1, 2, 3, 4, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(used, size_t(in.size()));
    // A run longer than the output stops at its end.
    const QByteArray run = Raw({0xFF, 9});
    std::vector<uint8_t> three(3, 0);
    DecodeRle(reinterpret_cast<const uint8_t*>(run.constData()), 2, 1, three.data(), three.size());
    EXPECT_EQ(three, (std::vector<uint8_t>{9, 9, 9}));

    // Rows packed at the start of the buffer spread to their padded places.
    std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE};
    PadRowsToDword(rows.data(), 2, 3);
    EXPECT_EQ(rows, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0}));
    std::vector<uint8_t> whole = {1, 2, 3, 4, 5, 6, 7, 8};
    PadRowsToDword(whole.data(), 2, 4);
    EXPECT_EQ(whole, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(BitmapPainter, StretchesOverTheOuterSizeFromTheInnerCorner) {
    // 256 x 256: left half red, right half blue, into a box of 132 x 132 with a 2-pixel border.
    std::vector<uint8_t> pixels(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &pixels[(y * 256 + x) * 4];
            p[0] = x < 128 ? 0 : 255;
            p[1] = 0;
            p[2] = x < 128 ? 255 : 0;
            p[3] = 255;
        }
    CBitmap painter;
    painter.CreateDib32(pixels, 256, 256, false);
    PictureBox box;
    box.resize(132, 132);
    painter.PaintBitmap(256, 256, &box, true);
    const QImage shown = box.Shown();
    ASSERT_EQ(shown.size(), QSize(128, 128));
    EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(60, 100), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(72, 10), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(127, 127), qRgb(0, 0, 255));

    // A second bitmap replaces the first; painting with a size of 0 only clears.
    std::vector<uint8_t> green(4 * 4 * 4, 0);
    for (size_t i = 1; i < green.size(); i += 4) green[i] = 255;
    painter.CreateDib32(green, 4, 4, true);
    painter.PaintBitmap(4, 4, &box, true);
    EXPECT_EQ(box.Shown().pixel(10, 10), qRgb(0, 255, 0));
    EXPECT_EQ(box.Shown().pixel(127, 127), qRgb(0, 255, 0));
    painter.PaintBitmap(0, 256, &box, true);
    EXPECT_EQ(box.Shown().pixel(10, 10), qRgb(0, 0, 0));
}

// The painter's box is sized by the program's one conversion. At its 15 twips per pixel no whole number of
// twips lies halfway between two pixels, so rounding a half to the even neighbour would give the same pixels.
TEST(BitmapPainter, TwipsAndPixels) {
    EXPECT_EQ(TwipsToPixels(1980), 132);  // the levelshot box
    EXPECT_EQ(PixelsToTwips(128), 1920.0);
    for (int twips = -200000; twips <= 200000; ++twips)
        ASSERT_EQ(TwipsToPixels(twips), int(std::nearbyint(double(twips) / kTwipsPerPixel))) << twips;
}
