#pragma once
// The face of the hover button and the bitmap routines it is built from. Everything here works on
// plain images so that the pixels can be checked without a window.
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <optional>

// A colour as the control's properties hold it: 0x00BBGGRR, or with the top bit set a system colour
// whose index is the low byte.
using OleColor = quint32;
inline constexpr OleColor kColorBtnFace = 0x8000000F;
inline constexpr OleColor kColorGrayText = 0x80000011;
inline constexpr OleColor kColorBtnText = 0x80000012;
// As a transparent colour: take the key from a pixel of the picture itself.
inline constexpr OleColor kColorFromPicture = 0xFFFFFFFF;

// Indexes of the system colours the face uses.
enum SystemColorIndex : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
};

// The current RGB value of a system colour, taken from the desktop's palette. Unknown indexes give black.
QRgb SystemColor(int index, const QPalette& palette);
// RGB value (alpha 0xFF) of a property colour; a system colour stands for its current value.
QRgb TranslateOleColor(OleColor colour, const QPalette& palette);
// 0x00BBGGRR form of an RGB value.
OleColor OleColorFromRgb(QRgb rgb);

// A drawing surface with the current background and text colour of its context.
struct PictureSurface {
    QImage image;
    QRgb backColor = 0;
    QRgb textColor = 0;
};
// A surface of the given size cleared to its background colour.
PictureSurface MakePictureSurface(QSize size, QRgb backColor, QRgb textColor);

enum class RasterOp { SrcCopy, NotSrcCopy, SrcAnd, SrcInvert };

// Copies width x height from source onto destination, leaving the destination unchanged where the
// source has the key colour. No key: the source's pixel (1, 1). Areas outside either image are skipped.
void DrawTransparent(QImage& destination, const QImage& source, QPoint destinationPoint, QPoint sourcePoint,
                     int width, int height, std::optional<QRgb> key);
// The same between two surfaces; no key: the source's pixel (0, 0). False when a surface has no image.
bool BlitTransparentBetween(const PictureSurface& source, PictureSurface& destination,
                            std::optional<QRgb> key, QPoint destinationPoint, QPoint sourcePoint, int width,
                            int height);
// Two-colour mask of the source: the destination's background colour where the source has the key
// colour, its text colour elsewhere. No key: the source's pixel (0, 0).
bool CopyMask(const PictureSurface& source, PictureSurface& destination, std::optional<QRgb> key,
              QPoint destinationPoint, QPoint sourcePoint, int width, int height);
// One block copy with a raster operation on the colour bits.
bool BlitBetween(const PictureSurface& source, PictureSurface& destination, RasterOp op,
                 QPoint destinationPoint, QPoint sourcePoint, int width, int height);
// Draws the shape of the source (everything not of the colour of its pixel (0, 0)) onto the target in
// colour XOR the mask's text colour; the rest of the target keeps its content.
void MakeHighlightPicture(const PictureSurface& source, PictureSurface& target, PictureSurface& mask,
                          PictureSurface& fill, QRgb colour, QPoint targetPoint, QPoint sourcePoint,
                          int width, int height);

// Rectangle as the drawing calls take it: right and bottom are just outside.
struct WinRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WinRect&) const = default;
};

enum EdgeFlag : int {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000,
};

// A 3-D edge of one or two one-pixel rings along the sides named by flags. With BF_ADJUST the rectangle
// shrinks by what was drawn.
void DrawEdge(QImage& surface, WinRect& rect, int edge, int flags, const QPalette& palette);
// The dotted focus rectangle: every other pixel of the border inverted.
void DrawFocusRect(QImage& surface, const WinRect& rect);

// half(n) of the face arithmetic: n / 2 truncated toward zero.
inline int Half(int n) { return n / 2; }
// Top-left of the caption: centred on the face, or between the picture's right edge less 6 and the right
// border when pictureRight (holder left + width - 6) is not 0; one pixel right and down when pressed.
QPoint CaptionPosition(int faceWidth, int faceHeight, int textWidth, int textHeight, int pictureRight,
                       bool pressed);
// Top-left of the picture: 6 from the left, centred vertically but never above 6; +1, +1 when pressed.
QPoint PicturePosition(int faceHeight, int pictureHeight, bool pressed);

enum HoverButtonMode : int { ModePressed = 0, ModeNormal = 1, ModeHover = 2 };

// Everything the face depends on.
struct HoverButtonLook {
    int mode = ModeNormal;
    bool showFocus = false;
    bool hostRunning = true;
    int appearance = 1;
    bool enabled = true;
    bool rightToLeft = false;
    bool highlightPicture = false;
    OleColor backColor = kColorBtnFace;
    OleColor foreColor = kColorBtnText;
    OleColor highlightColor = kColorBtnText;
    OleColor transparentColor = 0x00FF0000;
    QString caption;
    QFont font;
    QImage picture;  // null: no picture
    QPalette palette;
};

// Clears surface to the back colour and draws edges, caption, focus marks and picture for look.mode.
// holderPosition is where the picture holder stands: the caption reads it as the previous drawing left
// it, then the picture moves it.
void DrawButtonFace(QImage& surface, const HoverButtonLook& look, QPoint& holderPosition);
