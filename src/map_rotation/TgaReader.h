#pragma once
// The TGA reader of the levelshot preview (LoadTGA): reads a file, makes the painter's current bitmap
// from it and paints that into a picture box. A reader lives for one preview; the bitmap stays with the
// painter.
#include <QString>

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

  private:
    CBitmap& painter_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
};
