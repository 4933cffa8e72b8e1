// The levelshot preview's TGA reader: a bounded read of the file, decoding, and the painter's bitmap.
#include "map_rotation/TgaReader.h"

#include <new>

#include "map_rotation/CBitmap.h"
#include "map_rotation/PictureBox.h"
#include "map_rotation/TgaDecoder.h"
#include "platform/TextFile.h"

TgaReader::TgaReader(CBitmap& painter) : painter_(painter) {}

bool TgaReader::LoadTGA(const QString& fileName, QString* error) {
    auto failed = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QString noMemory = QStringLiteral("Not enough memory for the image");
    try {
        TgaDecodeResult r;
        {
            const FileBytesResult head = ReadRegularFile(fileName, qint64(kTgaHeaderSize), true);
            if (!head.ok) return failed(head.error);
            // Only the bytes an image with this header can use are read: a large file costs no more than its
            // image.
            const TgaHeader h = ReadTgaHeader(reinterpret_cast<const uint8_t*>(head.bytes.constData()),
                                              size_t(head.bytes.size()));
            const FileBytesResult file = ReadRegularFile(fileName, qint64(TgaBytesUsed(h)), true);
            if (!file.ok) return failed(file.error);
            r = DecodeTga(reinterpret_cast<const uint8_t*>(file.bytes.constData()),
                          size_t(file.bytes.size()));
        }
        if (r.status == TgaStatus::UnsupportedDepth) return true;
        if (r.sizeRecorded) {
            pixelWidth_ = r.header.ImageWidth;
            pixelHeight_ = r.header.ImageHeight;
        }
        if (r.status == TgaStatus::Failed) return failed(QString::fromStdString(r.error));
        // The 8 and 32 bit pixels become the bitmap's own memory rather than being copied.
        DibPixels& dib = r.dib;
        if (dib.bitsPerPixel == 8) {
            painter_.SetDibPalette(dib.palette.data());
            painter_.CreateDib8(std::move(dib.pixels), dib.width, dib.height, dib.topDown);
        } else if (dib.bitsPerPixel == 16) {
            painter_.CreateDib16(dib.pixels, dib.width, dib.height, dib.topDown);
        } else {
            painter_.CreateDib32(std::move(dib.pixels), dib.width, dib.height, dib.topDown);
        }
        if (!painter_.HasBitmap()) return failed(noMemory);
        return true;
    } catch (const std::bad_alloc&) {
        return failed(noMemory);
    }
}

// Autoscaled, as the picture box always is.
void TgaReader::DrawTGA(PictureBox* box) { painter_.PaintBitmap(pixelWidth_, pixelHeight_, box, true); }
