/*
 * Draws the hover button's faces onto a QImage with per-pixel routines. Colours are resolved from
 * OLE colour values or system colour indexes against a palette, and edges and the focus rectangle
 * are set pixel by pixel. DrawButtonFace fills the background, draws the edges for the mode, draws
 * the caption and focus rectangle, and then the picture at its holder position. For a highlighted
 * picture, MakeHighlightPicture builds a one-colour silhouette on work surfaces: CopyMask reduces
 * the picture to two colours, BlitBetween XORs that onto a fill of the asked colour, and
 * BlitTransparentBetween copies the shape out. Every write is clipped to the destination, and a
 * read outside the source finds no colour.
 */
#include "widgets/HoverButtonDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/TextFile.h"

namespace {

constexpr QRgb kRgbMask = 0x00FFFFFF;

// Keeps the colour bits and forces full alpha, so every pixel written to an RGB32 surface is
// opaque whatever the input's top byte holds.
QRgb Opaque(QRgb rgb) { return 0xFF000000u | (rgb & kRgbMask); }

bool Inside(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

// Colour bits of a pixel, or nothing outside the image (a read outside a bitmap finds no colour).
std::optional<QRgb> ColourAt(const QImage& image, int x, int y) {
    if (!Inside(image, x, y)) return std::nullopt;
    return image.pixel(x, y) & kRgbMask;
}

// Writes are clipped here, so edges and masks may run past the surface without checks in the
// caller.
void PutPixel(QImage& image, int x, int y, QRgb rgb) {
    if (Inside(image, x, y)) image.setPixel(x, y, Opaque(rgb));
}

// Copies the source area onto the destination except where the source has the key colour. A key that
// cannot be read matches nothing.
void KeyedCopy(QImage& destination, const QImage& source, QPoint destinationPoint, QPoint sourcePoint,
               int width, int height, std::optional<QRgb> key) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = destinationPoint.x() + x, dy = destinationPoint.y() + y;
            if (!Inside(destination, dx, dy)) continue;
            const std::optional<QRgb> pixel = ColourAt(source, sourcePoint.x() + x, sourcePoint.y() + y);
            // The key is compared on colour bits only, so an alpha byte in the key does not stop a
            // match. A source pixel outside its image is skipped, leaving the destination as it
            // was.
            if (!pixel || (key && *pixel == (*key & kRgbMask))) continue;
            destination.setPixel(dx, dy, Opaque(*pixel));
        }
    }
}

// The caller makes the result opaque, so only the colour bits count; the alpha that NotSrcCopy
// inverts is dropped the same way.
QRgb ApplyRasterOp(RasterOp op, QRgb source, QRgb destination) {
    switch (op) {
        case RasterOp::SrcCopy:
            return source;
        case RasterOp::NotSrcCopy:
            return ~source;
        case RasterOp::SrcAnd:
            return source & destination;
        case RasterOp::SrcInvert:
            return source ^ destination;
    }
    return destination;
}

// One line of an edge, clipped to the surface.
void HorizontalLine(QImage& surface, int x0, int x1, int y, QRgb rgb) {
    // Both ends are included, from x0 to x1.
    for (int x = x0; x <= x1; ++x) PutPixel(surface, x, y, rgb);
}
void VerticalLine(QImage& surface, int x, int y0, int y1, QRgb rgb) {
    for (int y = y0; y <= y1; ++y) PutPixel(surface, x, y, rgb);
}

// One ring of an edge: top and left in one colour, then bottom and right (corners included) in the other.
void DrawRing(QImage& surface, const WinRect& r, int flags, int ltIndex, int rbIndex,
              const QPalette& palette) {
    // A negative index leaves that pair of sides undrawn. Right and bottom are exclusive: for {0,
    // 0, 10, 5} the top is at y 0, the bottom at y 4 and the right at x 9. The bottom and right
    // are drawn last, so they take the shared corners.
    if (ltIndex >= 0) {
        const QRgb lt = SystemColor(ltIndex, palette);
        if (flags & BF_TOP) HorizontalLine(surface, r.left, r.right - 1, r.top, lt);
        if (flags & BF_LEFT) VerticalLine(surface, r.left, r.top, r.bottom - 1, lt);
    }
    if (rbIndex >= 0) {
        const QRgb rb = SystemColor(rbIndex, palette);
        if (flags & BF_BOTTOM) HorizontalLine(surface, r.left, r.right - 1, r.bottom - 1, rb);
        if (flags & BF_RIGHT) VerticalLine(surface, r.right - 1, r.top, r.bottom - 1, rb);
    }
}

// System colour indexes for each side of the outer and inner rings; -1 leaves that side undrawn.
struct RingColours {
    int ltOuter = -1, rbOuter = -1, ltInner = -1, rbInner = -1;
};

// Mono and flat edges give both sides of a ring one colour whenever any bit of that part is set.
// Otherwise only an exact raised or sunken value picks light and dark sides, and any other value
// leaves that ring at -1.
RingColours EdgeColours(int edge, int flags) {
    RingColours c;
    const int outer = edge & BDR_OUTER;
    const int inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    if (flags & BF_MONO) {
        if (outer) c.ltOuter = c.rbOuter = COLOR_WINDOWFRAME;
        if (inner) c.ltInner = c.rbInner = COLOR_WINDOW;
        return c;
    }
    if (flags & BF_FLAT) {
        if (outer) c.ltOuter = c.rbOuter = COLOR_BTNSHADOW;
        if (inner) c.ltInner = c.rbInner = COLOR_BTNFACE;
        return c;
    }
    if (outer == BDR_RAISEDOUTER) c.ltOuter = COLOR_3DLIGHT, c.rbOuter = COLOR_3DDKSHADOW;
    if (outer == BDR_SUNKENOUTER) c.ltOuter = COLOR_BTNSHADOW, c.rbOuter = COLOR_BTNHIGHLIGHT;
    if (inner == BDR_RAISEDINNER) c.ltInner = COLOR_BTNHIGHLIGHT, c.rbInner = COLOR_BTNSHADOW;
    if (inner == BDR_SUNKENINNER) c.ltInner = COLOR_3DDKSHADOW, c.rbInner = COLOR_3DLIGHT;
    return c;
}

// A picture with see-through pixels shows the face behind them, as its holder does.
QImage FlattenPicture(const QImage& picture, QRgb back) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    // Filling with the back colour before painting makes any alpha in the picture blend against
    // the face colour. The result is RGB32, so the keyed copy sees no alpha.
    flat.fill(Opaque(back));
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

// The caption as the system code page can show it.
QString CaptionInCodePage(const QString& caption) { return DecodeCp1252(EncodeCp1252(caption)); }

void DrawCaption(QImage& surface, const HoverButtonLook& look, QRgb textColour, int pictureRight) {
    const QString text = CaptionInCodePage(look.caption);
    // The text is measured with the face's font against the surface, so the dots per metre set in
    // DrawPendingFace decide its pixel size.
    const QFontMetrics metrics(look.font, &surface);
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    const QPoint at = CaptionPosition(surface.width(), surface.height(), textWidth, textHeight, pictureRight,
                                      look.mode == ModePressed);

    QPainter painter(&surface);
    painter.setFont(look.font);
    // TextShowMnemonic underlines the access key and shows "&&" as one ampersand. TextDontClip
    // lets the text draw past the box.
    int flags = Qt::TextShowMnemonic | Qt::TextDontClip | Qt::AlignTop;
    if (look.rightToLeft) {
        painter.setLayoutDirection(Qt::RightToLeft);
        flags |= Qt::AlignRight;
    } else {
        flags |= Qt::AlignLeft;
    }
    // The box is at least one pixel in each direction, so even an empty caption has a box to draw
    // into.
    const QRect box(at, QSize(std::max(textWidth, 1), std::max(textHeight, 1)));
    if (!look.enabled) {
        // Embossed: a light copy one pixel down and right under the shadow-coloured text.
        painter.setPen(QColor::fromRgb(SystemColor(COLOR_BTNHIGHLIGHT, look.palette)));
        painter.drawText(box.translated(1, 1), flags, text);
        painter.setPen(QColor::fromRgb(SystemColor(COLOR_BTNSHADOW, look.palette)));
    } else {
        painter.setPen(QColor::fromRgb(textColour));
    }
    painter.drawText(box, flags, text);
}

}  // namespace

// Maps a system colour index to a colour from the active palette. Several indexes share a role;
// for example, button shadow and index 1 both give Dark. Grey text and index 19 read the disabled
// group, and any unlisted index gives opaque black.
QRgb SystemColor(int index, const QPalette& palette) {
    auto active = [&](QPalette::ColorRole role) { return palette.color(QPalette::Active, role).rgb(); };
    switch (index) {
        case 0:  // scroll bar
        case 10:
        case 11:
        case COLOR_BTNFACE:
            return active(QPalette::Button);
        case 1:
            return active(QPalette::Dark);
        case 2:
        case 13:
        case 27:
        case 29:
            return active(QPalette::Highlight);
        case 3:
        case 12:
        case 28:
            return active(QPalette::Mid);
        case 4:
        case 30:
            return active(QPalette::Window);
        case COLOR_WINDOW:
            return active(QPalette::Base);
        case COLOR_WINDOWFRAME:
        case COLOR_3DDKSHADOW:
            return active(QPalette::Shadow);
        case 7:
            return active(QPalette::WindowText);
        case 8:
            return active(QPalette::Text);
        case 9:
        case 14:
            return active(QPalette::HighlightedText);
        case COLOR_BTNSHADOW:
            return active(QPalette::Dark);
        case COLOR_GRAYTEXT:
            return palette.color(QPalette::Disabled, QPalette::Text).rgb();
        case COLOR_BTNTEXT:
            return active(QPalette::ButtonText);
        case 19:
            return palette.color(QPalette::Disabled, QPalette::WindowText).rgb();
        case COLOR_BTNHIGHLIGHT:
            return active(QPalette::Light);
        case COLOR_3DLIGHT:
            return active(QPalette::Midlight);
        case 23:
            return active(QPalette::ToolTipText);
        case 24:
            return active(QPalette::ToolTipBase);
        case 26:
            return active(QPalette::Link);
        default:
            return Opaque(0);
    }
}

QRgb TranslateOleColor(OleColor colour, const QPalette& palette) {
    // With the top bit set, the low byte is a system colour index, and bits 8 to 30 are ignored.
    // Otherwise the low three bytes are red, green and blue from the lowest up, so 0x000080FF
    // gives qRgb(255, 128, 0).
    if (colour & 0x80000000u) return Opaque(SystemColor(static_cast<int>(colour & 0xFF), palette));
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The reverse of the RGB case: alpha is dropped, and qRgb(255, 128, 0) gives 0x000080FF.
OleColor OleColorFromRgb(QRgb rgb) {
    return static_cast<OleColor>(qRed(rgb)) | (static_cast<OleColor>(qGreen(rgb)) << 8) |
           (static_cast<OleColor>(qBlue(rgb)) << 16);
}

// Builds a work surface filled with its back colour. Both colours are stored without alpha, so
// they compare equal to ColourAt reads, and CopyMask paints with them.
PictureSurface MakePictureSurface(QSize size, QRgb backColor, QRgb textColor) {
    PictureSurface surface;
    surface.image = QImage(size, QImage::Format_RGB32);
    surface.image.fill(Opaque(backColor));
    surface.backColor = backColor & kRgbMask;
    surface.textColor = textColor & kRgbMask;
    return surface;
}

void DrawTransparent(QImage& destination, const QImage& source, QPoint destinationPoint, QPoint sourcePoint,
                     int width, int height, std::optional<QRgb> key) {
    // With no key, the picture's pixel (1, 1) becomes the key. A picture smaller than 2 by 2 has
    // no such pixel, so nothing is keyed out.
    if (!key) key = ColourAt(source, 1, 1);
    KeyedCopy(destination, source, destinationPoint, sourcePoint, width, height, key);
}

bool BlitTransparentBetween(const PictureSurface& source, PictureSurface& destination,
                            std::optional<QRgb> key, QPoint destinationPoint, QPoint sourcePoint, int width,
                            int height) {
    if (source.image.isNull() || destination.image.isNull()) return false;
    // Unlike DrawTransparent, the default key here is the source's pixel (0, 0). A null surface on
    // either side copies nothing and returns false.
    if (!key) key = ColourAt(source.image, 0, 0);
    KeyedCopy(destination.image, source.image, destinationPoint, sourcePoint, width, height, key);
    return true;
}

bool CopyMask(const PictureSurface& source, PictureSurface& destination, std::optional<QRgb> key,
              QPoint destinationPoint, QPoint sourcePoint, int width, int height) {
    if (source.image.isNull() || destination.image.isNull()) return false;
    if (!key) key = ColourAt(source.image, 0, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::optional<QRgb> pixel =
                ColourAt(source.image, sourcePoint.x() + x, sourcePoint.y() + y);
            if (!pixel) continue;
            // Each readable source pixel becomes one of two colours: the key colour turns into the
            // destination's back colour and every other colour into its text colour. With no key
            // at all, every pixel takes the text colour.
            const bool isKey = key && *pixel == (*key & kRgbMask);
            PutPixel(destination.image, destinationPoint.x() + x, destinationPoint.y() + y,
                     isKey ? destination.backColor : destination.textColor);
        }
    }
    return true;
}

bool BlitBetween(const PictureSurface& source, PictureSurface& destination, RasterOp op,
                 QPoint destinationPoint, QPoint sourcePoint, int width, int height) {
    if (source.image.isNull() || destination.image.isNull()) return false;
    // Combines each readable source pixel with the destination pixel under it by the raster op. A
    // pixel off either image is skipped.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = destinationPoint.x() + x, dy = destinationPoint.y() + y;
            const std::optional<QRgb> pixel =
                ColourAt(source.image, sourcePoint.x() + x, sourcePoint.y() + y);
            if (!pixel || !Inside(destination.image, dx, dy)) continue;
            destination.image.setPixel(dx, dy,
                                       Opaque(ApplyRasterOp(op, *pixel, destination.image.pixel(dx, dy))));
        }
    }
    return true;
}

// Traced with a black mask text colour, as DrawButtonFace uses: a shape pixel becomes black in the
// mask, and a pixel of the picture's (0, 0) colour becomes the mask's back colour B. XOR onto a
// fill of colour C turns these into C and B^C. The fill is then copied keyed on its own (0, 0)
// pixel, which is B^C, so only the shape reaches the target, in colour C.
void MakeHighlightPicture(const PictureSurface& source, PictureSurface& target, PictureSurface& mask,
                          PictureSurface& fill, QRgb colour, QPoint targetPoint, QPoint sourcePoint,
                          int width, int height) {
    fill.backColor = colour & kRgbMask;
    fill.image.fill(Opaque(colour));
    CopyMask(source, mask, std::nullopt, QPoint(0, 0), sourcePoint, width, height);
    BlitBetween(mask, fill, RasterOp::SrcInvert, QPoint(0, 0), QPoint(0, 0), width, height);
    BlitTransparentBetween(fill, target, std::nullopt, targetPoint, QPoint(0, 0), width, height);
}

// Draws the outer ring on the rectangle's border and the inner ring one pixel in. With BF_ADJUST,
// each flagged side moves in by the number of rings drawn, so one ring on {0, 0, 50, 20} with all
// four sides flagged leaves {1, 1, 49, 19}. The count is 2 whenever an inner ring is drawn, even
// without an outer one.
void DrawEdge(QImage& surface, WinRect& rect, int edge, int flags, const QPalette& palette) {
    const RingColours c = EdgeColours(edge, flags);
    int rings = 0;
    if (c.ltOuter >= 0 || c.rbOuter >= 0) {
        DrawRing(surface, rect, flags, c.ltOuter, c.rbOuter, palette);
        rings = 1;
    }
    if (c.ltInner >= 0 || c.rbInner >= 0) {
        const WinRect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        DrawRing(surface, inner, flags, c.ltInner, c.rbInner, palette);
        rings = 2;
    }
    if (flags & BF_ADJUST) {
        if (flags & BF_LEFT) rect.left += rings;
        if (flags & BF_TOP) rect.top += rings;
        if (flags & BF_RIGHT) rect.right -= rings;
        if (flags & BF_BOTTOM) rect.bottom -= rings;
    }
}

// Inverts the border pixels where x + y is even, so drawing the same rectangle twice restores the
// face. A one-pixel-high or one-pixel-wide rectangle inverts its single line only once.
void DrawFocusRect(QImage& surface, const WinRect& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    auto invert = [&](int x, int y) {
        if (!Inside(surface, x, y) || (x + y) % 2 != 0) return;
        surface.setPixel(x, y, Opaque(surface.pixel(x, y) ^ kRgbMask));
    };
    for (int x = rect.left; x < rect.right; ++x) {
        invert(x, rect.top);
        if (rect.bottom - 1 != rect.top) invert(x, rect.bottom - 1);
    }
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        invert(rect.left, y);
        if (rect.right - 1 != rect.left) invert(rect.right - 1, y);
    }
}

// Horizontally, the picture's right edge and the face width are added and the text width is
// subtracted, each through Half. Pressing adds one pixel in each direction, matching the sunken
// edge.
QPoint CaptionPosition(int faceWidth, int faceHeight, int textWidth, int textHeight, int pictureRight,
                       bool pressed) {
    QPoint at(Half(pictureRight) + Half(faceWidth) - Half(textWidth), Half(faceHeight) - Half(textHeight));
    if (pressed) at += QPoint(1, 1);
    return at;
}

// The picture sits 6 pixels from the left and never less than 6 from the top, however tall it is
// compared with the face.
QPoint PicturePosition(int faceHeight, int pictureHeight, bool pressed) {
    QPoint at(6, std::max(6, Half(faceHeight) - Half(pictureHeight)));
    if (pressed) at += QPoint(1, 1);
    return at;
}

void DrawButtonFace(QImage& surface, const HoverButtonLook& look, QPoint& holderPosition) {
    const QPalette& palette = look.palette;
    const QRgb back = TranslateOleColor(look.backColor, palette);
    surface.fill(Opaque(back));
    const int width = surface.width(), height = surface.height();
    const bool hasPicture = !look.picture.isNull();

    const bool focus = look.showFocus;
    WinRect edgeRect{0, 0, width, height};
    QRgb captionColour = TranslateOleColor(look.foreColor, palette);
    // Pressed with focus draws a mono frame and then a flat sunken ring inside it; pressed without
    // focus draws a full sunken edge. Hover and Pressed both switch the caption to the highlight
    // colour.
    switch (look.mode) {
        case ModePressed:
            if (focus) {
                DrawEdge(surface, edgeRect, BDR_OUTER, BF_RECT | BF_ADJUST | BF_MONO, palette);
                DrawEdge(surface, edgeRect, BDR_SUNKENOUTER, BF_RECT | BF_FLAT, palette);
            } else {
                DrawEdge(surface, edgeRect, EDGE_SUNKEN, BF_RECT, palette);
            }
            captionColour = TranslateOleColor(look.highlightColor, palette);
            break;
        case ModeHover:
            if (focus) DrawEdge(surface, edgeRect, BDR_OUTER, BF_RECT | BF_ADJUST | BF_MONO, palette);
            DrawEdge(surface, edgeRect, EDGE_RAISED, BF_RECT, palette);
            captionColour = TranslateOleColor(look.highlightColor, palette);
            break;
        default:
            // A flat face has no edge, but keeps its focus rectangle: a keyboard user must see where the
            // Tab key has gone.
            if (look.appearance == 1) {
                if (focus) DrawEdge(surface, edgeRect, BDR_OUTER, BF_RECT | BF_ADJUST | BF_MONO, palette);
                DrawEdge(surface, edgeRect, EDGE_RAISED, BF_RECT, palette);
            }
            break;
    }

    // Uses the holder position left by the previous face, less the 6-pixel margin. A holder at x 6
    // with a 32-pixel-wide picture gives 32.
    const int pictureRight = hasPicture ? holderPosition.x() + look.picture.width() - 6 : 0;
    DrawCaption(surface, look, captionColour, pictureRight);

    // The focus rectangle sits 4 pixels inside each side and is drawn after the caption, so it
    // inverts any caption pixels it crosses.
    if (look.hostRunning && focus) DrawFocusRect(surface, WinRect{4, 4, width - 4, height - 4});

    if (!hasPicture) return;
    const QImage picture = FlattenPicture(look.picture, back);
    // The holder is placed only now, after the caption has read the previous position; the caller
    // receives the new value.
    holderPosition = PicturePosition(height, picture.height(), look.mode == ModePressed);
    const int w = picture.width(), h = picture.height();

    // A silhouette replaces the picture only when highlighting is on and the face is hovered,
    // pressed or disabled. An enabled Normal face shows the picture as it is.
    const bool silhouette = look.highlightPicture && (look.mode != ModeNormal || !look.enabled);
    if (!silhouette) {
        const std::optional<QRgb> key =
            look.transparentColor == kColorFromPicture
                ? std::nullopt
                : std::optional<QRgb>(TranslateOleColor(look.transparentColor, palette));
        DrawTransparent(surface, picture, holderPosition, QPoint(0, 0), w, h, key);
        return;
    }
    // Work surfaces of the silhouette; large enough for the picture so that it is never cut.
    const QSize workSize(std::max(81, w), std::max(33, h));
    const QRgb face = SystemColor(COLOR_BTNFACE, palette);
    const QRgb buttonText = SystemColor(COLOR_BTNTEXT, palette);
    PictureSurface source{picture, back & kRgbMask, buttonText & kRgbMask};
    PictureSurface newPicture = MakePictureSurface(workSize, face, buttonText);
    PictureSurface fill = MakePictureSurface(workSize, face, buttonText);
    // A black text colour on the mask makes the shape arrive in exactly the asked colour, whatever the
    // desktop's button-text colour is.
    PictureSurface mask = MakePictureSurface(workSize, face, qRgb(0, 0, 0));
    // A disabled face draws its silhouette in the grey text colour instead of the highlight
    // colour.
    const QRgb colour = TranslateOleColor(look.enabled ? look.highlightColor : kColorGrayText, palette);
    MakeHighlightPicture(source, newPicture, mask, fill, colour, QPoint(0, 0), QPoint(0, 0), w, h);
    // The copy is keyed on the new picture's back colour, the button face colour, so only the
    // shape lands on the face.
    DrawTransparent(surface, newPicture.image, holderPosition, QPoint(0, 0), w, h, newPicture.backColor);
}
