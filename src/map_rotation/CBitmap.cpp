/*
 * Holds one current image built from raw bitmap pixels and paints it scaled into a picture box.
 * The formats are 8-bit indexed with a 256-colour table, 16-bit 5-5-5 and 32-bit. SetDibPalette
 * must come before the 8-bit builders, which copy its table. The const-reference builders copy
 * rows into a fresh image and accept short buffers. The rvalue builders take the buffer over
 * without copying and give a null image when it is too short. Every builder replaces the previous
 * image, with a null one on failure.
 */
#include "map_rotation/CBitmap.h"

#include <QPainter>
#include <cstring>
#include <memory>

#include "map_rotation/PictureBox.h"
#include "map_rotation/TgaDecoder.h"

namespace {

// Copies rows of the given stride into a top-down image; a bottom-up source is turned over.
void CopyRows(QImage& image, const std::vector<uint8_t>& pixels, size_t stride, size_t rowBytes,
              bool topDown) {
    // Rows that start past the buffer's end are skipped, and a last partial row is copied only as
    // far as bytes remain. At width 10 and 8 bits, the stride is 12 and rowBytes is 10, so the
    // padding is not copied.
    const int h = image.height();
    for (int r = 0; r < h; ++r) {
        const size_t from = size_t(r) * stride;
        if (from >= pixels.size()) break;
        // For a bottom-up source, source row 0 lands on line h-1.
        uchar* line = image.scanLine(topDown ? r : h - 1 - r);
        std::memcpy(line, pixels.data() + from, std::min(rowBytes, pixels.size() - from));
    }
}

bool SizeOk(int width, int height) { return width > 0 && height > 0; }

// An image over the buffer's own memory, which it frees with the image; a bottom-up buffer is turned over in
// place. A null image when the rows do not fit the buffer or memory runs out.
QImage Adopt(std::vector<uint8_t>&& pixels, int width, int height, size_t stride, QImage::Format format,
             bool topDown) {
    // The buffer must hold every row with its padding: width 5 at stride 8 and height 3 needs 24
    // bytes.
    if (!SizeOk(width, height) || pixels.size() < stride * size_t(height)) return {};
    auto held = std::make_unique<std::vector<uint8_t>>(std::move(pixels));
    QImage image(
        held->data(), width, height, qsizetype(stride), format,
        [](void* info) { delete static_cast<std::vector<uint8_t>*>(info); }, held.get());
    if (image.isNull()) return {};
    // Ownership passes only once the image exists; if the image is null, the unique_ptr still
    // frees the buffer.
    held.release();  // the image frees it now
    if (!topDown) image.mirror(false, true);
    return image;
}

}  // namespace

void CBitmap::SetDibPalette(const uint8_t* rgb) {
    // rgb must hold 256 R,G,B triplets, 768 bytes in all.
    for (int i = 0; i < 256; ++i) colourTable_[i] = qRgb(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
}

void CBitmap::Replace(QImage image) {
    current_ = std::move(image);  // the bitmap held before goes
}

void CBitmap::CreateDib8(const std::vector<uint8_t>& pixels, int width, int height, bool topDown) {
    QImage image;
    // A non-positive size leaves the image null, and that null image becomes the current bitmap.
    if (SizeOk(width, height)) image = QImage(width, height, QImage::Format_Indexed8);
    if (!image.isNull()) {
        image.setColorTable(colourTable_);
        // Pixels the buffer does not reach keep index 0.
        image.fill(0);
        // Rows are padded to 4 bytes: width 5 gives stride 8.
        CopyRows(image, pixels, (size_t(width) + 3) & ~size_t(3), size_t(width), topDown);
    }
    Replace(std::move(image));
}

void CBitmap::CreateDib8(std::vector<uint8_t>&& pixels, int width, int height, bool topDown) {
    // max(width, 0) keeps a negative width from wrapping into a huge stride; Adopt then rejects
    // the size.
    QImage image = Adopt(std::move(pixels), width, height, (size_t(std::max(width, 0)) + 3) & ~size_t(3),
                         QImage::Format_Indexed8, topDown);
    if (!image.isNull()) image.setColorTable(colourTable_);
    Replace(std::move(image));
}

void CBitmap::CreateDib32(std::vector<uint8_t>&& pixels, int width, int height, bool topDown) {
    Replace(Adopt(std::move(pixels), width, height, size_t(std::max(width, 0)) * 4, QImage::Format_RGB32,
                  topDown));
}

void CBitmap::CreateDib16(const std::vector<uint8_t>& pixels, int width, int height, bool topDown) {
    QImage image;
    if (SizeOk(width, height)) image = QImage(width, height, QImage::Format_RGB32);
    if (!image.isNull()) {
        image.fill(Qt::black);
        // Two bytes per pixel, padded to 4: width 3 gives 6 bytes, rounded up to 8.
        const size_t stride = (size_t(width) * 2 + 3) & ~size_t(3);
        for (int r = 0; r < height; ++r) {
            const size_t from = size_t(r) * stride;
            if (from >= pixels.size()) break;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(topDown ? r : height - 1 - r));
            // n stops at the bytes left, so a truncated row converts only its whole pixels.
            const int n = int(std::min(size_t(width), (pixels.size() - from) / 2));
            for (int x = 0; x < n; ++x) {
                const unsigned v = pixels[from + x * 2] | (pixels[from + x * 2 + 1] << 8);  // bit 15 ignored
                // Red is bits 10-14, green bits 5-9 and blue bits 0-4, and each 5-bit field goes
                // through Widen5.
                line[x] = qRgb(Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31));
            }
        }
    }
    Replace(std::move(image));
}

void CBitmap::CreateDib32(const std::vector<uint8_t>& pixels, int width, int height, bool topDown) {
    QImage image;
    if (SizeOk(width, height)) image = QImage(width, height, QImage::Format_RGB32);
    if (!image.isNull()) {
        // Only a short buffer needs the black fill, because a full one overwrites every line.
        if (pixels.size() < size_t(width) * 4 * size_t(height)) image.fill(Qt::black);
        CopyRows(image, pixels, size_t(width) * 4, size_t(width) * 4, topDown);
    }
    Replace(std::move(image));
}

void CBitmap::PaintBitmap(int width, int height, PictureBox* box, bool) {
    box->Clear();
    // The box is cleared first, so a null image or an empty source size leaves it blank.
    if (current_.isNull() || width <= 0 || height <= 0) return;
    QPainter p(&box->Surface());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The top-left width by height part of the image is stretched over the whole box with smooth
    // filtering.
    p.drawImage(QRect(QPoint(0, 0), box->size()), current_, QRect(0, 0, width, height));
    p.end();
    box->update();
}
