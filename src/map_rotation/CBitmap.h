#pragma once
// The bitmap painter: makes the current bitmap from pixel rows and paints it, stretched, into a picture
// box. One current bitmap at a time; a new one replaces it. The map picker owns the one the program uses.
#include <QImage>
#include <cstdint>
#include <vector>

class PictureBox;

class CBitmap {
  public:
    // 256 red, green, blue triples: the colour table of the next 8-bit bitmap.
    void SetDibPalette(const uint8_t* rgb768);
    // Rows bottom to top unless topDown; 8 and 16 bit rows padded to 4 bytes. Rows the data lacks
    // stay black. A bitmap that cannot be made leaves none.
    void CreateDib8(const std::vector<uint8_t>& pixels, int width, int height, bool topDown);
    void CreateDib16(const std::vector<uint8_t>& pixels, int width, int height, bool topDown);
    void CreateDib32(const std::vector<uint8_t>& pixels, int width, int height, bool topDown);
    // The same, the bitmap taking over the pixel buffer, which holds every row, as its own memory instead of
    // copying it; the caller's buffer is left empty.
    void CreateDib8(std::vector<uint8_t>&& pixels, int width, int height, bool topDown);
    void CreateDib32(std::vector<uint8_t>&& pixels, int width, int height, bool topDown);
    // Clears the box and paints the source rectangle (0, 0, width, height) of the current bitmap over
    // the box's outer size, from the top-left corner of its inner area. The autoscale flag changes nothing.
    void PaintBitmap(int width, int height, PictureBox* box, bool autoscale);

    bool HasBitmap() const { return !current_.isNull(); }
    const QImage& Current() const { return current_; }

  private:
    void Replace(QImage image);
    QVector<QRgb> colourTable_ = QVector<QRgb>(256, qRgb(0, 0, 0));
    QImage current_;
};
