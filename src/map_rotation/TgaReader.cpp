#include "map_rotation/TgaReader.h"

#include <QFile>

#include "map_rotation/CBitmap.h"
#include "map_rotation/PictureBox.h"
#include "platform/Twips.h"

TgaReader::TgaReader(CBitmap& painter) : painter_(painter) {}

bool TgaReader::LoadTGA(const QString& fileName, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return false;
    }
    TgaDecodeResult r = DecodeTga(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    header_ = r.header;
    twipsWidth_ = header_.ImageWidth * kTwipsPerPixel;
    twipsHeight_ = header_.ImageHeight * kTwipsPerPixel;
    if (r.status == TgaStatus::UnsupportedDepth) return true;
    if (r.sizeRecorded) {
        pixelWidth_ = header_.ImageWidth;
        pixelHeight_ = header_.ImageHeight;
    }
    if (r.status == TgaStatus::Failed) {
        if (error) *error = QString::fromStdString(r.error);
        return false;
    }
    const DibPixels& dib = r.dib;
    if (dib.bitsPerPixel == 8) {
        painter_.SetDibPalette(dib.palette.data());
        painter_.CreateDib8(dib.pixels, dib.width, dib.height, dib.topDown);
    } else if (dib.bitsPerPixel == 16) {
        painter_.CreateDib16(dib.pixels, dib.width, dib.height, dib.topDown);
    } else {
        painter_.CreateDib32(dib.pixels, dib.width, dib.height, dib.topDown);
    }
    return true;
}

void TgaReader::DrawTGA(PictureBox* box) { painter_.PaintBitmap(pixelWidth_, pixelHeight_, box, autoscale_); }

int TgaReader::TGAWidth() const {
    if (scaleMode_ == 0) return pixelWidth_;
    return scaleMode_ == 1 ? twipsWidth_ : 0;
}

int TgaReader::TGAHeight() const {
    if (scaleMode_ == 0) return pixelHeight_;
    return scaleMode_ == 1 ? twipsHeight_ : 0;
}
