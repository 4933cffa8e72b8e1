#pragma once
// Small TGA files built byte by byte for the reader's tests.
#include <QByteArray>
#include <QColor>
#include <cstdint>
#include <initializer_list>

struct TgaFile {
    uint8_t idLength = 0, colorMapType = 0, imageType = 2;
    uint16_t mapFirst = 0, mapLength = 0;
    uint8_t mapEntrySize = 0;
    int16_t xOrigin = 0, yOrigin = 0;
    uint16_t width = 0, height = 0;
    uint8_t depth = 24, descriptor = 0;
    QByteArray id, map, data;
    bool footer = false;

    QByteArray Bytes() const {
        QByteArray b;
        auto u8 = [&b](unsigned v) { b.append(char(v & 0xFF)); };
        auto u16 = [&](unsigned v) {
            u8(v);
            u8(v >> 8);
        };
        u8(idLength);
        u8(colorMapType);
        u8(imageType);
        u16(mapFirst);
        u16(mapLength);
        u8(mapEntrySize);
        u16(uint16_t(xOrigin));
        u16(uint16_t(yOrigin));
        u16(width);
        u16(height);
        u8(depth);
        u8(descriptor);
        b += id + map + data;
        if (footer) {
            b += QByteArray(8, '\0');
            b += QByteArray("TRUEVISION-XFILE.", 17);
            b += '\0';
        }
        return b;
    }
};

inline QByteArray Raw(std::initializer_list<int> bytes) {
    QByteArray b;
    for (int v : bytes) b.append(char(v & 0xFF));
    return b;
}
// One pixel in file order (blue, green, red[, alpha]).
inline QByteArray Bgr(QColor c) { return Raw({c.blue(), c.green(), c.red()}); }
inline QByteArray Bgra(QColor c, int alpha = 0x80) { return Raw({c.blue(), c.green(), c.red(), alpha}); }
// A 16-bit pixel: attribute bit, then 5 bits of red, green and blue, little-endian.
inline QByteArray Px16(int r5, int g5, int b5, int attribute = 0) {
    const int v = (attribute << 15) | (r5 << 10) | (g5 << 5) | b5;
    return Raw({v & 0xFF, v >> 8});
}
