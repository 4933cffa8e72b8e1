#pragma once
// The TGA reader of the levelshot preview (LoadTGA): reads a file, makes the painter's current bitmap
// from it and paints that into a picture box. A reader lives for one preview; the bitmap stays with the
// painter.
#include <QString>

#include "map_rotation/TgaDecoder.h"

class CBitmap;
class PictureBox;

class TgaReader {
  public:
    explicit TgaReader(CBitmap& painter);
    // False with the reason when the file cannot be read or its image is refused; an unknown depth is
    // no failure but makes no bitmap. The painter keeps its earlier bitmap on every failure.
    bool LoadTGA(const QString& fileName, QString* error = nullptr);
    // Paints the painter's current bitmap with this reader's size.
    void DrawTGA(PictureBox* box);

    int TGAWidth() const;
    int TGAHeight() const;
    bool Compressed() const { return TgaCompressed(header_); }
    int Bpp() const { return header_.PixelDepth; }
    bool IsTGA() const { return IsTgaImage(header_); }
    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode) { scaleMode_ = mode > 0 ? 1 : mode; }
    bool Autoscale() const { return autoscale_; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }

  private:
    CBitmap& painter_;
    TgaHeader header_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    int twipsWidth_ = 0;
    int twipsHeight_ = 0;
    int scaleMode_ = 1;
    bool autoscale_ = true;
};
