/*
 * Tests the hover button's drawing helpers and the button widget. FromRows and ToRows turn small
 * images into rows of letters and back, so a failed comparison prints the picture. The drawing
 * tests call colour translation, keyed and raster blits, edges, focus marks, position arithmetic
 * and whole-face drawing directly on QImages. The control tests drive a HoverButton with synthetic
 * resize, mouse, key, focus and shortcut events, and with Timer1_Timer calls whose cursor comes
 * from setCursorSource. They then check ButtonMode, cursor tracking, the signals collected by
 * Recorder and the rendered face, always comparing colours with the alpha byte masked off.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShortcutEvent>

#include "widgets/HoverButton.h"
#include "widgets/HoverButtonDrawing.h"

namespace {

// Each of these pure colours maps to exactly one letter in FromRows and ToRows; blue also serves
// as the transparency key in the keyed-copy tests.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

QImage Filled(int w, int h, QRgb rgb) {
    // Format_RGB32 keeps alpha at 0xFF, so the pixel checks below compare only the low 24 bits.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}

// Image from rows of letters: k blue (the key), r red, g green, w white, b black.
QImage FromRows(const QStringList& rows) {
    // The width comes from the first row, so all rows must be the same length. Any letter other
    // than k, r, g or w becomes black.
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y].at(x).toLatin1();
            image.setPixel(x, y,
                           c == 'k'   ? kBlue
                           : c == 'r' ? kRed
                           : c == 'g' ? kGreen
                           : c == 'w' ? kWhite
                                      : kBlack);
        }
    }
    return image;
}

// The same letters back, '?' for any other colour, so that a failing comparison shows the picture.
QStringList ToRows(const QImage& image) {
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            // Masking the alpha lets pixels read from any image format match the qRgb constants.
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            row += p == (kBlue & 0xFFFFFF)    ? 'k'
                   : p == (kRed & 0xFFFFFF)   ? 'r'
                   : p == (kGreen & 0xFFFFFF) ? 'g'
                   : p == (kWhite & 0xFFFFFF) ? 'w'
                   : p == 0                   ? 'b'
                                              : '?';
        }
        rows << row;
    }
    return rows;
}

QFont SharpFont() {
    // A bold 12-pixel font without antialiasing draws captions in exact colours, so tests can
    // search a face for the fore or highlight colour.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Bounding box of the pixels inside the border rings that differ from the face colour.
QRect InkBox(const QImage& face, QRgb back) {
    QRect box;
    // Rows and columns 0, 1 and the last two are skipped. A face whose interior is all face colour
    // yields an empty rectangle, which callers assert against.
    for (int y = 2; y < face.height() - 2; ++y)
        for (int x = 2; x < face.width() - 2; ++x)
            if ((face.pixel(x, y) & 0xFFFFFF) != (back & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    return box;
}

bool HasColour(const QImage& image, QRgb rgb) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) return true;
    return false;
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
QRgb Rgb(QRgb rgb) { return rgb & 0xFFFFFF; }

HoverButtonLook LookFor(int mode) {
    // A single-letter caption in the sharp font with the application palette; each test then
    // changes the look fields it cares about.
    HoverButtonLook look;
    look.mode = mode;
    look.caption = QStringLiteral("B");
    look.font = SharpFont();
    look.palette = QApplication::palette();
    return look;
}

// The palette colour for a system colour index, alpha stripped to match the helpers above.
QRgb Sys(int index) { return Rgb(SystemColor(index, QApplication::palette())); }

// Records each emission of a signal with its arguments.
struct Recorder {
    QList<QVariantList> calls;
    int count() const { return int(calls.size()); }
    const QVariantList& at(int i) const { return calls.at(i); }
    template <typename Signal>
    Recorder(HoverButton* button, Signal signal) {
        // Each argument is wrapped in a QVariant, so at(i).at(n) is argument n of emission i. The
        // lambda captures this, so a Recorder must not be copied and must outlive every emission
        // it records.
        QObject::connect(button, signal,
                         [this](auto... args) { calls.append(QVariantList{QVariant::fromValue(args)...}); });
    }
};

}  // namespace

// ---- Colours ---------------------------------------------------------------------------------------

TEST(HoverButtonDrawing, TranslatesPropertyColours) {
    // Plain values keep red in the low byte: 0x00336699 reads as red 0x99, green 0x66, blue 0x33.
    // The kColor constants select palette roles instead, with grey text taken from the Disabled
    // group.
    const QPalette palette = QApplication::palette();
    struct Case {
        OleColor colour;
        QRgb expected;
    } cases[] = {
        {0x000000FF, kRed},
        {0x00FF0000, kBlue},
        {0x00336699, qRgb(0x99, 0x66, 0x33)},
        {kColorBtnFace, palette.color(QPalette::Active, QPalette::Button).rgb()},
        {kColorBtnText, palette.color(QPalette::Active, QPalette::ButtonText).rgb()},
        {kColorGrayText, palette.color(QPalette::Disabled, QPalette::Text).rgb()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rgb(TranslateOleColor(c.colour, palette)), Rgb(c.expected)) << std::hex << c.colour;
    }
    // OleColorFromRgb packs the same three bytes back in that order.
    EXPECT_EQ(OleColorFromRgb(qRgb(0x99, 0x66, 0x33)), 0x00336699u);
}

// ---- Transparent copies ----------------------------------------------------------------------------

TEST(HoverButtonDrawing, DrawTransparentKeepsDestinationUnderKeyColour) {
    // The 3x3 source lands at (1,1) on a white 4x4. Its blue corners match the key and leave the
    // white beneath, so only the red cross and the green centre are copied.
    const QImage source = FromRows({"krk", "rgr", "krk"});
    QImage destination = Filled(4, 4, kWhite);
    DrawTransparent(destination, source, QPoint(1, 1), QPoint(0, 0), 3, 3, kBlue);
    EXPECT_EQ(ToRows(destination), (QStringList{"wwww", "wwrw", "wrgr", "wwrw"}));
}

TEST(HoverButtonDrawing, DrawTransparentWithoutKeyUsesSourcePixelOneOne) {
    // Pixel (1, 1) is green: green drops out, blue is copied.
    const QImage source = FromRows({"kr", "rg"});
    QImage destination = Filled(2, 2, kWhite);
    // With no key, the key colour is taken from the source itself. Blue then no longer matches and
    // is copied like any other colour.
    DrawTransparent(destination, source, QPoint(0, 0), QPoint(0, 0), 2, 2, std::nullopt);
    EXPECT_EQ(ToRows(destination), (QStringList{"kr", "rw"}));
}

TEST(HoverButtonDrawing, DrawTransparentClipsAtTheDestinationBorder) {
    const QImage source = FromRows({"rr", "rr"});
    QImage destination = Filled(2, 2, kWhite);
    // The 2x2 source at (1,1) on a 2x2 destination has only its top-left pixel inside; the rest is
    // dropped rather than written out of bounds.
    DrawTransparent(destination, source, QPoint(1, 1), QPoint(0, 0), 2, 2, kBlue);
    EXPECT_EQ(ToRows(destination), (QStringList{"ww", "wr"}));
}

TEST(HoverButtonDrawing, BlitTransparentBetweenKeysOnPixelZeroZero) {
    // Each PictureSurface holds an image, a back colour and a text colour, in that order.
    const PictureSurface source{FromRows({"gr", "rk"}), kWhite, kBlack};
    PictureSurface destination{Filled(2, 2, kWhite), kWhite, kBlack};
    // Without a key, the source's pixel (0,0), green here, is the key, so the top-left pixel keeps
    // the white beneath it.
    EXPECT_TRUE(BlitTransparentBetween(source, destination, std::nullopt, QPoint(0, 0), QPoint(0, 0), 2, 2));
    EXPECT_EQ(ToRows(destination.image), (QStringList{"wr", "rk"}));

    // A default surface has no image, so the call returns false and leaves the destination exactly
    // as before.
    PictureSurface empty;
    EXPECT_FALSE(BlitTransparentBetween(empty, destination, std::nullopt, QPoint(0, 0), QPoint(0, 0), 2, 2));
    EXPECT_EQ(ToRows(destination.image), (QStringList{"wr", "rk"}));
}

TEST(HoverButtonDrawing, CopyMaskUsesDestinationBackAndTextColours) {
    const PictureSurface source{FromRows({"kr", "gk"}), kWhite, kBlack};
    PictureSurface mask{Filled(3, 2, kBlue), kWhite, kBlack};
    // The source's pixel (0,0), blue, is the key. The source lands at column 1, so column 0 stays
    // blue. Key pixels become the mask's back colour (white), and every other pixel, red or green
    // alike, becomes its text colour (black).
    EXPECT_TRUE(CopyMask(source, mask, std::nullopt, QPoint(1, 0), QPoint(0, 0), 2, 2));
    EXPECT_EQ(ToRows(mask.image), (QStringList{"kwb", "kbw"}));
}

TEST(HoverButtonDrawing, BlitBetweenAppliesRasterOperation) {
    // Per channel: NotSrcCopy inverts the source (0xF0 to 0x0F), SrcAnd ands it with the
    // destination (0xF0 & 0x3C = 0x30), and SrcInvert xors the two (0xF0 ^ 0x3C = 0xCC).
    const QRgb s = qRgb(0xF0, 0x0F, 0x55), d = qRgb(0x3C, 0xFF, 0x0F);
    struct Case {
        RasterOp op;
        QRgb expected;
    } cases[] = {
        {RasterOp::SrcCopy, s},
        {RasterOp::NotSrcCopy, qRgb(0x0F, 0xF0, 0xAA)},
        {RasterOp::SrcAnd, qRgb(0x30, 0x0F, 0x05)},
        {RasterOp::SrcInvert, qRgb(0xCC, 0xF0, 0x5A)},
    };
    for (const Case& c : cases) {
        const PictureSurface source{Filled(1, 1, s), kWhite, kBlack};
        PictureSurface destination{Filled(1, 1, d), kWhite, kBlack};
        EXPECT_TRUE(BlitBetween(source, destination, c.op, QPoint(0, 0), QPoint(0, 0), 1, 1));
        EXPECT_EQ(At(destination.image, 0, 0), Rgb(c.expected)) << int(c.op);
    }
}

TEST(HoverButtonDrawing, HighlightPictureDrawsTheShapeInOneColour) {
    // Background is the colour of pixel (0, 0); everything else is the shape.
    const PictureSurface source{FromRows({"kkk", "krg", "kkk"}), kWhite, kBlack};
    const QRgb face = qRgb(0xC0, 0xC0, 0xC0);
    const QRgb colour = qRgb(0x12, 0x34, 0x56);
    PictureSurface target{FromRows({"www", "www", "www"}), face, kBlack};
    // The mask and fill surfaces are same-sized scratch surfaces; only the target is checked.
    PictureSurface mask = MakePictureSurface(QSize(3, 3), face, kBlack);
    PictureSurface fill = MakePictureSurface(QSize(3, 3), face, kBlack);
    MakeHighlightPicture(source, target, mask, fill, colour, QPoint(0, 0), QPoint(0, 0), 3, 3);
    QImage expected = Filled(3, 3, kWhite);
    expected.setPixel(1, 1, colour);
    expected.setPixel(2, 1, colour);
    // The whole image is compared: both non-key pixels, red and green, take the one colour, and
    // everything else stays white.
    EXPECT_EQ(target.image, expected);

    // The shape arrives in the colour XOR the mask's text colour.
    PictureSurface target2{Filled(3, 3, kWhite), face, kBlack};
    PictureSurface whiteTextMask = MakePictureSurface(QSize(3, 3), face, kWhite);
    MakeHighlightPicture(source, target2, whiteTextMask, fill, colour, QPoint(0, 0), QPoint(0, 0), 3, 3);
    // With a white mask text colour, 0x123456 arrives as 0xEDCBA9, while a background pixel stays
    // white.
    EXPECT_EQ(At(target2.image, 1, 1), Rgb(colour ^ 0xFFFFFF));
    EXPECT_EQ(At(target2.image, 0, 0), Rgb(kWhite));
}

// ---- Edges and focus marks -------------------------------------------------------------------------

TEST(HoverButtonDrawing, RaisedAndSunkenEdges) {
    struct Case {
        int edge;
        int ltOuter, rbOuter, ltInner, rbInner;
    } cases[] = {
        {EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
        {EDGE_SUNKEN, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    // The middle colour marks pixels the edge must leave alone. A 6x6 rectangle gets two rings, at
    // 0 and 5 and at 1 and 4, so (2,2) lies inside both.
    const QRgb middle = qRgb(1, 2, 3);
    for (const Case& c : cases) {
        QImage image = Filled(6, 6, middle);
        // Right and bottom are exclusive: {0, 0, 6, 6} covers pixels 0 to 5.
        WinRect rect{0, 0, 6, 6};
        DrawEdge(image, rect, c.edge, BF_RECT, QApplication::palette());
        EXPECT_EQ(rect, (WinRect{0, 0, 6, 6})) << "no BF_ADJUST, no change";
        EXPECT_EQ(At(image, 0, 0), Sys(c.ltOuter));
        EXPECT_EQ(At(image, 0, 4), Sys(c.ltOuter));
        EXPECT_EQ(At(image, 5, 0), Sys(c.rbOuter)) << "top-right corner belongs to the right side";
        EXPECT_EQ(At(image, 0, 5), Sys(c.rbOuter)) << "bottom-left corner belongs to the bottom";
        EXPECT_EQ(At(image, 5, 5), Sys(c.rbOuter));
        // The inner ring takes the second pair of colours; the sunken case swaps the light and
        // dark roles of the raised one.
        EXPECT_EQ(At(image, 1, 1), Sys(c.ltInner));
        EXPECT_EQ(At(image, 4, 4), Sys(c.rbInner));
        EXPECT_EQ(At(image, 2, 2), Rgb(middle));
    }
}

TEST(HoverButtonDrawing, MonoFrameWithAdjustShrinksRectangle) {
    const QRgb middle = qRgb(1, 2, 3);
    QImage image = Filled(5, 5, middle);
    WinRect rect{0, 0, 5, 5};
    // BF_MONO draws the single outer ring in the window-frame colour, and BF_ADJUST moves each
    // side in by that ring: {0, 0, 5, 5} becomes {1, 1, 4, 4}.
    DrawEdge(image, rect, BDR_OUTER, BF_RECT | BF_ADJUST | BF_MONO, QApplication::palette());
    EXPECT_EQ(rect, (WinRect{1, 1, 4, 4}));
    for (QPoint p : {QPoint(0, 0), QPoint(4, 0), QPoint(0, 4), QPoint(4, 4), QPoint(2, 0)})
        EXPECT_EQ(At(image, p.x(), p.y()), Sys(COLOR_WINDOWFRAME));
    EXPECT_EQ(At(image, 1, 1), Rgb(middle));

    // The adjusted rectangle is reused. BF_FLAT draws the sunken outer ring in the shadow colour
    // on all four sides, at pixels 1 and 3, leaving (2,2) untouched.
    DrawEdge(image, rect, BDR_SUNKENOUTER, BF_RECT | BF_FLAT, QApplication::palette());
    EXPECT_EQ(At(image, 1, 1), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(At(image, 3, 3), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(At(image, 2, 2), Rgb(middle));
}

TEST(HoverButtonDrawing, FocusRectInvertsEveryOtherBorderPixel) {
    QImage image = Filled(6, 6, kWhite);
    // The rectangle covers pixels 1 to 4. Border pixels whose x + y is even are inverted, white to
    // black: (1,1), (3,1), (4,2), (1,3), (2,4) and (4,4). Odd ones and the interior stay white.
    DrawFocusRect(image, WinRect{1, 1, 5, 5});
    const QStringList expected{
        "wwwwww", "wbwbww", "wwwwbw", "wbwwww", "wwbwbw", "wwwwww",
    };
    EXPECT_EQ(ToRows(image), expected);
}

// ---- Face arithmetic -------------------------------------------------------------------------------

TEST(HoverButtonDrawing, CaptionAndPicturePositions) {
    // Caption: half(P) + half(W) - half(T), half(H) - half(TH); +1, +1 when pressed.
    EXPECT_EQ(CaptionPosition(33, 33, 7, 13, 0, false), QPoint(16 - 3, 16 - 6));
    EXPECT_EQ(CaptionPosition(33, 33, 7, 13, 0, true), QPoint(14, 11));
    // Here P is 16, so x = 8 + 40 - 10 = 38 and y = 12 - 6 = 6. Halves truncate: 33 gives 16, 7
    // gives 3 and 13 gives 6.
    EXPECT_EQ(CaptionPosition(80, 24, 20, 13, 6 + 16 - 6, false), QPoint(8 + 40 - 10, 12 - 6));
    // Picture: left 6, centred vertically, never above 6.
    EXPECT_EQ(PicturePosition(40, 10, false), QPoint(6, 15));
    EXPECT_EQ(PicturePosition(40, 10, true), QPoint(7, 16));
    EXPECT_EQ(PicturePosition(24, 40, false), QPoint(6, 6));
    EXPECT_EQ(PicturePosition(24, 40, true), QPoint(7, 7));
}

// ---- Whole faces -----------------------------------------------------------------------------------

TEST(HoverButtonDrawing, FaceEdgesAndFocusMarksByState) {
    // With focus and an edge, the outermost ring becomes the window-frame colour and the edge
    // moves in one pixel, so (1,1) shows the edge's own outer colour. The dotted focus rectangle
    // at (4,4) is the face colour inverted, and (16,16) is always plain face.
    const QRgb face = Sys(COLOR_BTNFACE);
    struct Case {
        const char* name;
        int mode;
        bool focus;
        int appearance;
        QRgb corner;     // pixel (0, 0)
        QRgb inside;     // pixel (1, 1)
        bool focusRect;  // pixel (4, 4) inverted
    } cases[] = {
        {"normal flat", ModeNormal, false, 0, face, face, false},
        {"normal flat with focus", ModeNormal, true, 0, face, face, true},  // no edge, but the focus mark
        {"normal raised", ModeNormal, false, 1, Sys(COLOR_3DLIGHT), Sys(COLOR_BTNHIGHLIGHT), false},
        {"normal raised with focus", ModeNormal, true, 1, Sys(COLOR_WINDOWFRAME), Sys(COLOR_3DLIGHT), true},
        {"hover", ModeHover, false, 0, Sys(COLOR_3DLIGHT), Sys(COLOR_BTNHIGHLIGHT), false},
        {"hover with focus", ModeHover, true, 0, Sys(COLOR_WINDOWFRAME), Sys(COLOR_3DLIGHT), true},
        {"pressed", ModePressed, false, 0, Sys(COLOR_BTNSHADOW), Sys(COLOR_3DDKSHADOW), false},
        {"pressed with focus", ModePressed, true, 0, Sys(COLOR_WINDOWFRAME), Sys(COLOR_BTNSHADOW), true},
    };
    for (const Case& c : cases) {
        HoverButtonLook look = LookFor(c.mode);
        look.showFocus = c.focus;
        look.appearance = c.appearance;
        look.caption.clear();
        // A black surface shows any pixel the face fails to cover.
        QImage surface = Filled(33, 33, kBlack);
        // holder is passed in and out; the picture tests below check the value it returns.
        QPoint holder(6, 6);
        DrawButtonFace(surface, look, holder);
        EXPECT_EQ(At(surface, 0, 0), c.corner) << c.name;
        EXPECT_EQ(At(surface, 1, 1), c.inside) << c.name;
        EXPECT_EQ(At(surface, 4, 4), c.focusRect ? face ^ 0xFFFFFF : face) << c.name;
        EXPECT_EQ(At(surface, 16, 16), face) << c.name;
    }
}

TEST(HoverButtonDrawing, NoFocusRectWhileHostIsNotRunning) {
    HoverButtonLook look = LookFor(ModeHover);
    look.showFocus = true;
    look.hostRunning = false;
    QImage surface = Filled(33, 33, kBlack);
    QPoint holder(6, 6);
    DrawButtonFace(surface, look, holder);
    // Focus still draws the window-frame ring at (0,0), but there is no dotted rectangle, so (4,4)
    // stays the face colour.
    EXPECT_EQ(At(surface, 0, 0), Sys(COLOR_WINDOWFRAME));
    EXPECT_EQ(At(surface, 4, 4), Sys(COLOR_BTNFACE));
}

TEST(HoverButtonDrawing, CaptionColourCentringAndPressedShift) {
    HoverButtonLook look = LookFor(ModeNormal);
    look.appearance = 0;
    look.foreColor = 0x00000080;       // dark red
    look.highlightColor = 0x00008000;  // dark green
    // Three separate black surfaces are drawn from one look, changing only the mode between draws.
    QImage normal = Filled(40, 40, kBlack), hover = normal, pressed = normal;
    QPoint holder(6, 6);
    DrawButtonFace(normal, look, holder);
    look.mode = ModeHover;
    DrawButtonFace(hover, look, holder);
    look.mode = ModePressed;
    DrawButtonFace(pressed, look, holder);

    // Normal mode draws the caption in the fore colour only; hover and pressed use the highlight
    // colour.
    EXPECT_TRUE(HasColour(normal, qRgb(0x80, 0, 0)));
    EXPECT_FALSE(HasColour(normal, qRgb(0, 0x80, 0)));
    EXPECT_TRUE(HasColour(hover, qRgb(0, 0x80, 0)));
    EXPECT_TRUE(HasColour(pressed, qRgb(0, 0x80, 0)));

    const QRect ink = InkBox(normal, Sys(COLOR_BTNFACE));
    ASSERT_FALSE(ink.isEmpty());
    // For a box centred in a 40-wide face, left + right is 39; the check allows up to 3 pixels
    // either way.
    EXPECT_LE(std::abs((ink.left() + ink.right()) - 39), 3) << "caption centred horizontally";
    // Pressed: the caption one pixel right and one down (ink inside the sunken edge).
    const QRect pressedInk = InkBox(pressed, Sys(COLOR_BTNFACE));
    EXPECT_EQ(pressedInk, ink.translated(1, 1));
}

TEST(HoverButtonDrawing, DisabledCaptionIsEmbossed) {
    HoverButtonLook look = LookFor(ModeNormal);
    look.appearance = 0;
    look.enabled = false;
    look.foreColor = 0x00000080;
    QImage surface = Filled(40, 40, kBlack);
    QPoint holder(6, 6);
    DrawButtonFace(surface, look, holder);
    // The embossed caption uses the highlight and shadow colours in place of the fore colour, so
    // the 0x80 red never appears.
    EXPECT_FALSE(HasColour(surface, qRgb(0x80, 0, 0)));
    EXPECT_TRUE(HasColour(surface, Sys(COLOR_BTNHIGHLIGHT)));
    EXPECT_TRUE(HasColour(surface, Sys(COLOR_BTNSHADOW)));
}

TEST(HoverButtonDrawing, PlainPictureIsKeyedOnTransparentColour) {
    // 4 x 4 picture: a blue frame around a red square.
    const QImage picture = FromRows({"kkkk", "krrk", "krrk", "kkkk"});
    struct Case {
        OleColor transparent;
        bool frameShown, centreShown;
    } cases[] = {{0x00FF0000, false, true}, {kColorFromPicture, true, false}, {0x0000FF00, true, true}};
    for (const Case& c : cases) {
        HoverButtonLook look = LookFor(ModeNormal);
        look.appearance = 0;
        look.caption.clear();
        look.picture = picture;
        look.transparentColor = c.transparent;
        QImage surface = Filled(30, 20, kBlack);
        QPoint holder(0, 0);
        DrawButtonFace(surface, look, holder);
        // On a 30x20 face with a 4-high picture, x is 6 and y is (20 - 4) / 2 = 8, as
        // PicturePosition gives.
        EXPECT_EQ(holder, QPoint(6, 8));
        // With key -1 the key is pixel (1, 1), red: the red drops out and the blue frame stays.
        EXPECT_EQ(At(surface, 7, 9), c.centreShown ? Rgb(kRed) : Sys(COLOR_BTNFACE))
            << std::hex << c.transparent;
        EXPECT_EQ(At(surface, 6, 8), c.frameShown ? Rgb(kBlue) : Sys(COLOR_BTNFACE))
            << std::hex << c.transparent;
    }
}

TEST(HoverButtonDrawing, SilhouetteByStateAndEnabled) {
    const QImage picture = FromRows({"kkkk", "krrk", "krgk", "kkkk"});
    const QRgb highlight = qRgb(0x20, 0x40, 0x60);
    struct Case {
        const char* name;
        int mode;
        bool enabled;
        QRgb shape;  // colour at the picture's inner pixels
    } cases[] = {
        {"normal enabled", ModeNormal, true, kRed},
        {"hover", ModeHover, true, highlight},
        {"pressed", ModePressed, true, highlight},
        {"normal disabled", ModeNormal, false, Sys(COLOR_GRAYTEXT)},
        {"hover disabled", ModeHover, false, Sys(COLOR_GRAYTEXT)},
    };
    for (const Case& c : cases) {
        HoverButtonLook look = LookFor(c.mode);
        look.appearance = 0;
        look.caption.clear();
        look.picture = picture;
        // With highlightPicture set, hover and pressed draw every non-key pixel in the highlight
        // colour, and a disabled button draws them in grey text. Normal and enabled shows the
        // picture as it is. The blue frame at holder matches the default key and shows the face.
        look.highlightPicture = true;
        look.enabled = c.enabled;
        // highlightColor is stored in the property's byte order, so the qRgb is converted first.
        look.highlightColor = OleColorFromRgb(highlight);
        QImage surface = Filled(30, 20, kBlack);
        QPoint holder(0, 0);
        DrawButtonFace(surface, look, holder);
        const QPoint inner = holder + QPoint(1, 1);
        EXPECT_EQ(At(surface, inner.x(), inner.y()), Rgb(c.shape)) << c.name;
        EXPECT_EQ(At(surface, holder.x(), holder.y()), Sys(COLOR_BTNFACE)) << c.name;
    }
}

TEST(HoverButtonDrawing, SilhouetteKeepsItsColourOnALightTextDesktop) {
    QPalette light = QApplication::palette();
    // The silhouette passes through a mask whose shape takes the text colour, and the picture is
    // then xored with it. A white ButtonText must not tint the result: red xor white would give
    // 0x00FFFF, but the highlight arrives red.
    light.setColor(QPalette::All, QPalette::ButtonText, Qt::white);
    HoverButtonLook look = LookFor(ModeHover);
    look.palette = light;
    look.caption.clear();
    look.picture = FromRows({"kkk", "krk", "kkk"});
    look.highlightPicture = true;
    // 0x000000FF is red in property byte order.
    look.highlightColor = 0x000000FF;
    QImage surface = Filled(30, 20, kBlack);
    QPoint holder(0, 0);
    DrawButtonFace(surface, look, holder);
    EXPECT_EQ(At(surface, holder.x() + 1, holder.y() + 1), Rgb(kRed));
}

TEST(HoverButtonDrawing, TallPictureKeepsItsTopAtSix) {
    HoverButtonLook look = LookFor(ModePressed);
    look.caption.clear();
    look.picture = Filled(3, 40, kRed);
    QImage surface = Filled(30, 20, kBlack);
    QPoint holder(0, 0);
    DrawButtonFace(surface, look, holder);
    // A 3x40 picture on a 20-high face would centre at y = -10, so the floor of 6 applies, plus 1
    // for pressed.
    EXPECT_EQ(holder, QPoint(7, 7));
    EXPECT_EQ(At(surface, 7, 19), Rgb(kRed)) << "the picture covers the bottom border";
    // Row 6 is just above the picture's top at row 7.
    EXPECT_NE(At(surface, 7, 6), Rgb(kRed));
}

// ---- The control -----------------------------------------------------------------------------------

namespace {

// Wraps a 40x20 HoverButton whose cursor position comes from the fixture's cursor field rather
// than the real mouse, so Tick can place the pointer before calling Timer1_Timer.
struct ButtonFixture {
    HoverButton button;
    // Starts far off the button, so no tick finds the pointer inside by accident.
    QPoint cursor{-100, -100};  // in the button's pixels

    ButtonFixture() {
        button.setFont(SharpFont());
        button.setCursorSource([this] { return button.mapToGlobal(cursor); });
        button.resize(40, 20);
        // A first resize event is needed: until one arrives, a new button reports ModePressed.
        Resize();
    }
    void Resize() {
        QResizeEvent event(button.size(), QSize());
        QCoreApplication::sendEvent(&button, &event);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton changed, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The global position is derived from the local one, so the button receives a matching
        // pair.
        QMouseEvent event(type, QPointF(at), QPointF(button.mapToGlobal(at)), changed, held, modifiers);
        QCoreApplication::sendEvent(&button, &event);
    }
    void Move(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
        Mouse(QEvent::MouseMove, at, Qt::NoButton, held);
    }
    void Press(QPoint at, Qt::MouseButton b = Qt::LeftButton) { Mouse(QEvent::MouseButtonPress, at, b, b); }
    void Release(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
        // The released button is reported as changed, with no buttons still held.
        Mouse(QEvent::MouseButtonRelease, at, b, Qt::NoButton);
    }
    void Tick(QPoint at) {
        cursor = at;
        button.Timer1_Timer();
    }
    void Focus(QEvent::Type type) {
        QFocusEvent event(type, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(&button, &event);
    }
    void Key(QEvent::Type type, int key, const QString& text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, key, modifiers, text);
        QCoreApplication::sendEvent(&button, &event);
    }
};

}  // namespace

TEST(HoverButton, NewButtonStartsPressedUntilItsFirstSizeChange) {
    HoverButton button;
    EXPECT_EQ(button.size(), QSize(80, 24));
    EXPECT_EQ(button.ButtonMode(), ModePressed);
    EXPECT_FALSE(button.ShowFocus());
    EXPECT_FALSE(button.isTrackingCursor());
    EXPECT_EQ(button.caption(), QStringLiteral("HvButton1"));
    EXPECT_EQ(button.appearance(), 1);
    EXPECT_EQ(button.backColor(), kColorBtnFace);
    EXPECT_EQ(button.transparentColor(), 0x00FF0000u);

    // A resize event at the unchanged size is enough to switch to normal, and it emits Resize
    // once.
    Recorder resized(&button, &HoverButton::Resize);
    QResizeEvent event(button.size(), QSize());
    QCoreApplication::sendEvent(&button, &event);
    EXPECT_EQ(button.ButtonMode(), ModeNormal);
    EXPECT_EQ(resized.count(), 1);
}

TEST(HoverButton, ScriptedHoverPressAndLeave) {
    ButtonFixture f;
    Recorder clicks(&f.button, &HoverButton::Click);
    const int w = f.button.width(), h = f.button.height();
    // Each step acts, then checks mode, tracking and click count. All steps share one fixture, so
    // their order matters.
    struct Step {
        const char* what;
        std::function<void()> act;
        int mode;
        bool tracking;
        int clicks;
    } steps[] = {
        {"first move starts tracking only",
         [&] {
             // The first move only starts tracking; hover shows from the second move on.
             f.Move({5, 5});
         },
         ModeNormal, true, 0},
        {"second move shows hover",
         [&] {
             f.Move({6, 5});
         },
         ModeHover, true, 0},
        {"left press",
         [&] {
             f.Press({6, 5});
         },
         ModePressed, true, 0},
        {"left release clicks",
         [&] {
             // Releasing on the button emits Click and returns to normal, not hover, until the
             // next move.
             f.Release({6, 5});
         },
         ModeNormal, true, 1},
        {"move shows hover again",
         [&] {
             f.Move({7, 5});
         },
         ModeHover, true, 1},
        {"tick inside",
         [&] {
             f.Tick({10, 10});
         },
         ModeHover, true, 1},
        {"tick on the column just right",
         [&] {
             // A pointer at x = w or y = h still counts as on the button, which is one column and
             // one row past the last pixel.
             f.Tick({w, h});
         },
         ModeHover, true, 1},
        {"tick one further out",
         [&] {
             // One pixel further out ends tracking and returns to normal.
             f.Tick({w + 1, 5});
         },
         ModeNormal, false, 1},
        {"move in again starts tracking",
         [&] {
             // After tracking has ended, a move restarts it but again draws nothing until the next
             // move.
             f.Move({5, 5});
         },
         ModeNormal, true, 1},
        {"tick below the button",
         [&] {
             f.Tick({5, h + 1});
         },
         ModeNormal, false, 1},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(f.button.ButtonMode(), s.mode) << s.what;
        EXPECT_EQ(f.button.isTrackingCursor(), s.tracking) << s.what;
        EXPECT_EQ(clicks.count(), s.clicks) << s.what;
    }
}

TEST(HoverButton, RightButtonChangesNothingOnTheFace) {
    ButtonFixture f;
    Recorder clicks(&f.button, &HoverButton::Click);
    Recorder downs(&f.button, &HoverButton::MouseDown);
    f.Move({5, 5});
    f.Move({6, 5});
    ASSERT_EQ(f.button.ButtonMode(), ModeHover);
    const QImage hoverFace = f.button.face();
    // A right press emits MouseDown but leaves the hover face and mode, and its release raises no
    // Click.
    f.Press({6, 5}, Qt::RightButton);
    f.Move({7, 5}, Qt::RightButton);
    f.Release({7, 5}, Qt::RightButton);
    EXPECT_EQ(f.button.ButtonMode(), ModeHover);
    EXPECT_EQ(f.button.face(), hoverFace);
    EXPECT_EQ(clicks.count(), 0);
    ASSERT_EQ(downs.count(), 1);
    // MouseDown's first argument is the button: right gives 2, and left gives 1 in a later test.
    EXPECT_EQ(downs.at(0).at(0).toInt(), 2);
}

TEST(HoverButton, DragOutAndBackWhileHoldingTheLeftButton) {
    ButtonFixture f;
    Recorder clicks(&f.button, &HoverButton::Click);
    f.Move({5, 5});
    f.Press({5, 5});
    EXPECT_EQ(f.button.ButtonMode(), ModePressed);
    // A tick outside while the left button is held returns to normal and stops tracking.
    f.Tick({60, 5});
    EXPECT_EQ(f.button.ButtonMode(), ModeNormal);
    EXPECT_FALSE(f.button.isTrackingCursor());
    f.Move({5, 5}, Qt::LeftButton);  // starts the timer, draws nothing
    EXPECT_EQ(f.button.ButtonMode(), ModeNormal);
    // The second move with the left button still held restores the pressed face.
    f.Move({6, 5}, Qt::LeftButton);
    EXPECT_EQ(f.button.ButtonMode(), ModePressed);
    // Releasing off the button returns to normal without Click.
    f.Release({60, 5});
    EXPECT_EQ(f.button.ButtonMode(), ModeNormal);
    EXPECT_EQ(clicks.count(), 0) << "released off the button";
}

TEST(HoverButton, TrackingTimerReturnsToNormalOnItsOwn) {
    ButtonFixture f;
    f.Move({5, 5});
    f.Move({6, 5});
    ASSERT_EQ(f.button.ButtonMode(), ModeHover);
    // Moving the cursor source away lets the button's own timer, run by processEvents, call
    // Timer1_Timer. The loop gives up after five seconds.
    f.cursor = QPoint(200, 200);
    QElapsedTimer waited;
    waited.start();
    while (f.button.isTrackingCursor() && waited.elapsed() < 5000) QCoreApplication::processEvents();
    EXPECT_FALSE(f.button.isTrackingCursor());
    EXPECT_EQ(f.button.ButtonMode(), ModeNormal);
}

TEST(HoverButton, LeavingTheWindowEndsTracking) {
    QWidget host;
    host.resize(100, 100);
    HoverButton button(&host);
    button.setCursorSource([&] { return button.mapToGlobal(QPoint(5, 5)); });  // last known: on the button
    button.resize(40, 20);
    QResizeEvent resized(button.size(), QSize());
    QCoreApplication::sendEvent(&button, &resized);
    // Two moves: the first starts tracking, the second shows hover.
    for (int i = 0; i < 2; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(button.mapToGlobal(QPoint(5, 5))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &move);
    }
    ASSERT_EQ(button.ButtonMode(), ModeHover);
    // A tick with the pointer still on the button keeps tracking.
    button.Timer1_Timer();
    ASSERT_TRUE(button.isTrackingCursor());

    // Onto another part of the same window: the tracking decides, as before.
    host.setAttribute(Qt::WA_UnderMouse, true);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    // Events queued by the Leave handling are run before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(button.isTrackingCursor());
    EXPECT_EQ(button.ButtonMode(), ModeHover);

    // Off the window.
    host.setAttribute(Qt::WA_UnderMouse, false);
    // With the host no longer marked under the mouse, the same Leave ends tracking and returns to
    // normal, even though the cursor source still reports a point on the button.
    QCoreApplication::sendEvent(&button, &leave);
    QCoreApplication::processEvents();
    EXPECT_FALSE(button.isTrackingCursor());
    EXPECT_EQ(button.ButtonMode(), ModeNormal);
}

TEST(HoverButton, SizeChangeAlwaysShowsNormal) {
    ButtonFixture f;
    f.Move({5, 5});
    f.Move({6, 5});
    ASSERT_EQ(f.button.ButtonMode(), ModeHover);
    // Resizing while hovering redraws in normal, and the face image takes the new size.
    f.button.resize(50, 30);
    f.Resize();
    EXPECT_EQ(f.button.ButtonMode(), ModeNormal);
    EXPECT_EQ(f.button.face().size(), QSize(50, 30));
}

TEST(HoverButton, FocusMarksFollowAppearance) {
    ButtonFixture f;
    const QRgb face = Rgb(SystemColor(COLOR_BTNFACE, f.button.palette()));
    // Focus turns on ShowFocus. With the default raised look, the corner takes the window-frame
    // ring and (4,4) the inverted face.
    f.Focus(QEvent::FocusIn);
    EXPECT_TRUE(f.button.ShowFocus());
    EXPECT_EQ(At(f.button.face(), 0, 0), Rgb(SystemColor(COLOR_WINDOWFRAME, f.button.palette())));
    EXPECT_EQ(At(f.button.face(), 4, 4), face ^ 0xFFFFFF);

    // Flat: no edge, but a keyboard user still sees the focus rectangle.
    f.button.setAppearance(0);
    // Flat appearance leaves the face colour at the corner.
    EXPECT_EQ(At(f.button.face(), 0, 0), face);
    EXPECT_EQ(At(f.button.face(), 4, 4), face ^ 0xFFFFFF);
    f.Focus(QEvent::FocusOut);
    EXPECT_FALSE(f.button.ShowFocus());
    // Focus out removes the dotted rectangle at once.
    EXPECT_EQ(At(f.button.face(), 4, 4), face);
    // DisplayAsDefault turns ShowFocus on again without focus.
    f.button.setDisplayAsDefault(true);
    EXPECT_TRUE(f.button.ShowFocus());
}

TEST(HoverButton, DisabledButtonIgnoresInputAndGreysCaption) {
    ButtonFixture f;
    Recorder clicks(&f.button, &HoverButton::Click);
    Recorder downs(&f.button, &HoverButton::MouseDown);
    f.button.setForeColor(0x00000080);
    EXPECT_TRUE(HasColour(f.button.face(), qRgb(0x80, 0, 0)));
    // Disabling redraws at once: the caption drops its fore colour and shows the shadow colour of
    // the embossed look.
    f.button.setEnabled(false);
    EXPECT_FALSE(HasColour(f.button.face(), qRgb(0x80, 0, 0)));
    EXPECT_TRUE(HasColour(f.button.face(), Rgb(SystemColor(COLOR_BTNSHADOW, f.button.palette()))));

    // A disabled button emits neither MouseDown nor Click, and its mode stays normal.
    f.Press({5, 5});
    f.Release({5, 5});
    EXPECT_EQ(f.button.ButtonMode(), ModeNormal);
    EXPECT_EQ(downs.count(), 0);
    EXPECT_EQ(clicks.count(), 0);
    f.button.setCaption(QStringLiteral("&Bold"));
    // The access key B from "&Bold" raises no Click while the button is disabled.
    QShortcutEvent shortcut(QKeySequence(QStringLiteral("Alt+B")), 0);
    QCoreApplication::sendEvent(&f.button, &shortcut);
    EXPECT_EQ(clicks.count(), 0);
}

TEST(HoverButton, AccessKeyFromCaption) {
    struct Case {
        const char* caption;
        // A trailing & gives an empty QString, which is different from nullopt for a caption with
        // no access key at all.
        std::optional<QString> key;
    } cases[] = {
        {"Save && &Load", QStringLiteral("L")}, {"Stop&", QString()},
        {"&Bold", QStringLiteral("B")},         {"Bold", std::nullopt},
        {"Tom && Jerry", std::nullopt},         {"x&&&y", QStringLiteral("y")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccessKeyFromCaption(QString::fromLatin1(c.caption)), c.key) << c.caption;
}

TEST(HoverButton, AccessKeyRaisesClickAndSurvivesCaptionWithoutOne) {
    ButtonFixture f;
    Recorder clicks(&f.button, &HoverButton::Click);
    f.button.setCaption(QStringLiteral("&Bold"));
    // A caption with no access key leaves the previous key in place, so "Bold" after "&Bold" still
    // answers to B.
    f.button.setCaption(QStringLiteral("Bold"));
    EXPECT_EQ(f.button.accessKey(), QStringLiteral("B"));
    QShortcutEvent shortcut(QKeySequence(QStringLiteral("Alt+B")), 0);
    QCoreApplication::sendEvent(&f.button, &shortcut);
    EXPECT_EQ(clicks.count(), 1);

    // "Stop&" sets the key to an empty string, so Alt+B no longer clicks.
    f.button.setCaption(QStringLiteral("Stop&"));
    EXPECT_EQ(f.button.accessKey(), QString());
    QShortcutEvent again(QKeySequence(QStringLiteral("Alt+B")), 0);
    QCoreApplication::sendEvent(&f.button, &again);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(HoverButton, KeyAndMouseEventsCarryTheirValues) {
    ButtonFixture f;
    Recorder downs(&f.button, &HoverButton::KeyDown);
    Recorder presses(&f.button, &HoverButton::KeyPress);
    Recorder ups(&f.button, &HoverButton::KeyUp);
    Recorder mouseDowns(&f.button, &HoverButton::MouseDown);
    Recorder mouseUps(&f.button, &HoverButton::MouseUp);
    const QImage before = f.button.face();

    f.Key(QEvent::KeyPress, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    f.Key(QEvent::KeyRelease, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
    ASSERT_EQ(downs.count(), 1);
    // KeyDown carries the key code and a shift state, with Shift giving 1. KeyPress carries the
    // character code, 65 for "A".
    EXPECT_EQ(downs.at(0).at(0).toInt(), int(Qt::Key_A));
    EXPECT_EQ(downs.at(0).at(1).toInt(), 1);
    ASSERT_EQ(presses.count(), 1);
    EXPECT_EQ(presses.at(0).at(0).toInt(), 65);
    EXPECT_EQ(ups.count(), 1);
    EXPECT_EQ(f.button.face(), before) << "keys change nothing on the face";

    f.Mouse(QEvent::MouseButtonPress, {2, 3}, Qt::LeftButton, Qt::LeftButton,
            Qt::ShiftModifier | Qt::ControlModifier);
    f.Mouse(QEvent::MouseButtonRelease, {4, 5}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(mouseDowns.count(), 1);
    // Left gives button 1, and Shift with Control gives 3. Coordinates arrive multiplied by 15:
    // (2,3) gives 30 and 45, and the release at x 4 gives 60.
    EXPECT_EQ(mouseDowns.at(0).at(0).toInt(), 1);
    EXPECT_EQ(mouseDowns.at(0).at(1).toInt(), 3);
    EXPECT_FLOAT_EQ(mouseDowns.at(0).at(2).toFloat(), 30.0f);
    EXPECT_FLOAT_EQ(mouseDowns.at(0).at(3).toFloat(), 45.0f);
    ASSERT_EQ(mouseUps.count(), 1);
    EXPECT_FLOAT_EQ(mouseUps.at(0).at(2).toFloat(), 60.0f);
}

TEST(HoverButton, PropertySetsRedrawExceptHighlightPicture) {
    ButtonFixture f;
    f.button.setCaption(QString());
    // 0x000000FF is red; the face's centre pixel (20,10) shows it as soon as the property is set.
    f.button.setBackColor(0x000000FF);
    EXPECT_EQ(At(f.button.face(), 20, 10), Rgb(kRed));

    f.button.setBackColor(kColorBtnFace);
    f.button.setPicture(FromRows({"kkkk", "krrk", "krrk", "kkkk"}));
    f.Move({5, 5});
    f.Move({6, 5});
    ASSERT_EQ(f.button.ButtonMode(), ModeHover);
    const QImage plain = f.button.face();
    // A new highlight colour is drawn at once on the hover face, but without a silhouette the
    // magenta does not appear.
    f.button.setHighlightColor(0x00FF00FF);
    const QImage highlighted = f.button.face();
    // HighlightPicture changes no pixels until the next redraw. The press redraws, and the magenta
    // silhouette then shows.
    f.button.setHighlightPicture(true);
    EXPECT_EQ(f.button.face(), highlighted) << "no repaint on HighlightPicture";
    EXPECT_FALSE(HasColour(highlighted, qRgb(255, 0, 255)));
    f.Press({6, 5});
    EXPECT_TRUE(HasColour(f.button.face(), qRgb(255, 0, 255)));
    EXPECT_NE(f.button.face(), plain);
}

TEST(HoverButton, FacesNotShownInBetweenLeaveTheShownFaceAsIfEachHadBeenDrawn) {
    // The caption stands where the previous face left the picture, and a press shifts the picture: after
    // a press the hover face differs by that shift, whether or not the pressed face was ever shown.
    const auto hoverFace = [](bool press, bool lookInBetween) {
        ButtonFixture f;
        f.button.setCaption(QStringLiteral("Go"));
        // Odd width: the one-pixel shift of the picture moves the centred caption.
        f.button.setPicture(FromRows({"kkkkk", "krrrk", "krrrk", "kkkkk"}));
        f.Move({5, 5});
        f.Move({6, 5});
        // Calling face() only looks at the face; the result must not depend on whether it was
        // called.
        if (lookInBetween) (void)f.button.face();
        if (press) {
            f.Press({6, 5});
            if (lookInBetween) (void)f.button.face();
            f.Release({6, 5});
        }
        return f.button.face();
    };
    // Press and release give the same final hover face whether or not the pressed face was looked
    // at. Skipping the press gives a different one, because of the shifted picture.
    const QImage drawnEachTime = hoverFace(true, true);
    EXPECT_EQ(hoverFace(true, false), drawnEachTime);
    EXPECT_NE(hoverFace(false, false), drawnEachTime);
}

TEST(HoverButton, MousePointerBeyondSixteenBitsKeepsThePointer) {
    HoverButton button;
    button.setMousePointer(2);
    EXPECT_EQ(button.cursor().shape(), Qt::CrossCursor);
    // A value beyond 16 bits is stored and read back as given, but the cursor keeps the shape set
    // by the last valid value: 2 gives the cross and 11 the wait cursor.
    button.setMousePointer(70000);
    EXPECT_EQ(button.mousePointer(), 70000);
    EXPECT_EQ(button.cursor().shape(), Qt::CrossCursor);
    button.setMousePointer(11);
    EXPECT_EQ(button.cursor().shape(), Qt::WaitCursor);
}

TEST(HoverButton, StoredPropertiesRoundTrip) {
    QWidget host;
    HoverButton button(&host);
    // Properties at their default values are left out, so a fresh button saves nothing.
    EXPECT_TRUE(button.SaveProperties().isEmpty()) << "defaults are not stored";

    button.setCaption(QStringLiteral("B"));
    button.setAppearance(0);
    button.setEnabled(false);
    button.setTransparentColor(kColorFromPicture);
    button.setToolTipText(QStringLiteral("Bold"));
    button.setWhatsThisHelpID(12);
    // Neither shows: the host's own tool tip stays as it was.
    EXPECT_TRUE(button.toolTip().isEmpty());
    const HoverButtonProperties saved = button.SaveProperties();
    QStringList names;
    for (const auto& p : saved) names << p.first;
    // Only the changed properties are saved, in this fixed order.
    EXPECT_EQ(names, (QStringList{"Appearance", "Enabled", "Caption", "TransparentColor", "ToolTipText",
                                  "WhatsThisHelpID"}));

    HoverButton loaded(&host);
    HoverButtonProperties lowered;
    // Names are lower-cased before loading, so the check shows that LoadProperties matches names
    // regardless of case.
    for (const auto& p : saved) lowered.append({p.first.toLower(), p.second});
    loaded.LoadProperties(lowered);
    EXPECT_EQ(loaded.caption(), QStringLiteral("B"));
    EXPECT_EQ(loaded.appearance(), 0);
    EXPECT_FALSE(loaded.isEnabled());
    EXPECT_EQ(loaded.transparentColor(), kColorFromPicture);
    EXPECT_EQ(loaded.toolTipText(), QStringLiteral("Bold"));
    EXPECT_EQ(loaded.whatsThisHelpID(), 12);

    // Every property is set again, in the load order (Enabled and Font are the widget's own).
    Recorder changed(&loaded, &HoverButton::PropertyChanged);
    // An empty list resets each property to its default and emits PropertyChanged once per name,
    // in the order below; afterwards the button saves nothing again.
    loaded.LoadProperties({});
    QStringList order;
    for (const QVariantList& call : changed.calls) order << call.at(0).toString();
    EXPECT_EQ(order, (QStringList{"Appearance", "BackColor", "Caption", "ForeColor", "HighlightColor",
                                  "HighlightPicture", "MouseIcon", "MousePointer", "Picture", "RightToLeft",
                                  "ToolTipText", "TransparentColor", "WhatsThisHelpID"}));
    EXPECT_EQ(loaded.caption(), QStringLiteral("HvButton1"));
    EXPECT_TRUE(loaded.toolTipText().isEmpty());
    EXPECT_EQ(loaded.whatsThisHelpID(), 0);
    EXPECT_TRUE(loaded.isEnabled());
    EXPECT_TRUE(loaded.picture().isNull());
    EXPECT_TRUE(loaded.mouseIcon().isNull());
    EXPECT_TRUE(loaded.SaveProperties().isEmpty());
}
