// TGA decoding: header, colour map, run-length data and the pixel rework into painter rows.
#include "map_rotation/TgaDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

size_t PaddedRow(size_t rowBytes) { return (rowBytes + 3) & ~size_t(3); }

// Bytes of one colour-map entry in the file: 15 and 16 bits take two.
size_t EntryBytes(uint8_t bits) { return (size_t(bits) + 7) / 8; }

// The palette of an 8-bit image from its colour map; entry k goes to index first + k, as the format places
// it.
void ReadPalette(const TgaHeader& h, const uint8_t* map, size_t mapAvail, std::array<uint8_t, 769>& pal) {
    const size_t eb = EntryBytes(h.ColorMapEntrySize);
    if (h.ColorMapEntrySize != 15 && h.ColorMapEntrySize != 16 && h.ColorMapEntrySize != 24 &&
        h.ColorMapEntrySize != 32)
        return;  // an entry size we cannot read: the palette stays black
    for (size_t k = 0; k < h.ColorMapLength; ++k) {
        const size_t index = size_t(h.ColorMapFirstEntry) + k;
        if (index > 255 || (k + 1) * eb > mapAvail) break;
        const uint8_t* e = map + k * eb;
        uint8_t* out = &pal[index * 3];
        if (eb == 2) {
            const unsigned v = U16(e);
            out[0] = Widen5((v >> 10) & 31);
            out[1] = Widen5((v >> 5) & 31);
            out[2] = Widen5(v & 31);
        } else {
            out[0] = e[2];
            out[1] = e[1];
            out[2] = e[0];
        }
    }
}

}  // namespace

TgaHeader ReadTgaHeader(const uint8_t* data, size_t size) {
    uint8_t b[kTgaHeaderSize] = {};
    std::memcpy(b, data, std::min(size, kTgaHeaderSize));
    TgaHeader h;
    h.IdLength = b[0];
    h.ColorMapType = b[1];
    h.ImageType = b[2];
    h.ColorMapFirstEntry = U16(b + 3);
    h.ColorMapLength = U16(b + 5);
    h.ColorMapEntrySize = b[7];
    h.XOrigin = static_cast<int16_t>(U16(b + 8));
    h.YOrigin = static_cast<int16_t>(U16(b + 10));
    h.ImageWidth = U16(b + 12);
    h.ImageHeight = U16(b + 14);
    h.PixelDepth = b[16];
    h.ImageDescriptor = b[17];
    return h;
}

bool TgaCompressed(const TgaHeader& h) { return h.ImageType == 9 || h.ImageType == 10; }

bool TgaGreyscale(const TgaHeader& h) { return h.ImageType == 3 || h.ImageType == 11; }

size_t DecodeRle(const uint8_t* in, size_t inSize, int bytesPerPixel, uint8_t* out, size_t outBytes,
                 size_t* consumed) {
    const size_t b = size_t(bytesPerPixel);
    size_t i = 0, o = 0;
    while (o < outBytes && i < inSize) {
        const unsigned h = in[i++];
        if (h >= 128) {
            const size_t count = h - 127;
            const size_t have = std::min(b, inSize - i);
            const uint8_t* pixel = in + i;
            i += have;
            if (have < b) {  // the input ended inside the pixel
                const size_t n = std::min(have, outBytes - o);
                std::memcpy(out + o, pixel, n);
                o += n;
                continue;
            }
            // The pixel once, then the filled part copied onto the rest in doubling blocks.
            const size_t total = std::min(count * b, outBytes - o);
            uint8_t* start = out + o;
            std::memcpy(start, pixel, std::min(b, total));
            for (size_t done = std::min(b, total); done < total;) {
                const size_t n = std::min(done, total - done);
                std::memcpy(start + done, start, n);
                done += n;
            }
            o += total;
        } else {
            const size_t n = std::min({(h + 1) * b, inSize - i, outBytes - o});
            std::memcpy(out + o, in + i, n);
            i += n;
            o += n;
        }
    }
    if (consumed) *consumed = i;
    return o;
}

void PadRowsToDword(uint8_t* data, int rows, size_t rowBytes) {
    const size_t padded = PaddedRow(rowBytes);
    if (padded == rowBytes) return;
    // From the last row back, so that no row is overwritten before it has moved.
    for (size_t r = size_t(std::max(rows, 0)); r-- > 0;) {
        std::memmove(data + r * padded, data + r * rowBytes, rowBytes);
        std::memset(data + r * padded + rowBytes, 0, padded - rowBytes);
    }
}

size_t TgaBytesUsed(const TgaHeader& h) {
    size_t n = kTgaHeaderSize + h.IdLength;
    if (h.ColorMapType == 1) n += size_t(h.ColorMapLength) * EntryBytes(h.ColorMapEntrySize);
    const int depth = h.PixelDepth;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return n;
    if (h.ImageWidth > kTgaMaxSide || h.ImageHeight > kTgaMaxSide) return n;
    const size_t b = size_t(depth / 8);
    // A run-length file is largest when every packet holds one pixel.
    const bool rle = TgaCompressed(h) || h.ImageType == 11;
    return n + size_t(h.ImageWidth) * h.ImageHeight * (rle ? b + 1 : b);
}

TgaDecodeResult DecodeTga(const uint8_t* data, size_t size) {
    TgaDecodeResult r;
    r.header = ReadTgaHeader(data, size);
    const TgaHeader& h = r.header;
    const int depth = h.PixelDepth;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32) {
        r.status = TgaStatus::UnsupportedDepth;
        return r;
    }
    const size_t b = size_t(depth / 8);
    size_t pos = std::min(size, kTgaHeaderSize + h.IdLength);
    const bool grey = TgaGreyscale(h);
    auto fail = [&r](const char* why) {
        r.status = TgaStatus::Failed;
        r.error = why;
        r.dib.pixels = {};
        return r;
    };

    // The colour map: read into the palette of an 8-bit image, skipped by the others.
    if (h.ColorMapType == 1) {
        if (depth == 8 && h.ColorMapLength > 256) return fail("The colour map has more than 256 entries");
        const size_t mapBytes = size_t(h.ColorMapLength) * EntryBytes(h.ColorMapEntrySize);
        const size_t mapAvail = std::min(mapBytes, size - pos);
        if (depth == 8 && !grey) ReadPalette(h, data + pos, mapAvail, r.dib.palette);
        pos += mapAvail;
    }
    if (grey && (depth == 8 || depth == 16))
        for (int i = 0; i < 256; ++i)
            r.dib.palette[i * 3] = r.dib.palette[i * 3 + 1] = r.dib.palette[i * 3 + 2] =
                static_cast<uint8_t>(i);

    r.sizeRecorded = true;
    const int w = h.ImageWidth, ht = h.ImageHeight;
    if (w == 0 || ht == 0) return fail("The image has no pixels");
    if (w > kTgaMaxSide || ht > kTgaMaxSide) return fail("The image is too large");
    // No file can hold more pixels than its bytes give in run packets (128 pixels per 1 + b bytes), the
    // densest form the format has: a header that promises more is refused before anything is allocated.
    const size_t avail = size - pos;
    const size_t pixels = size_t(w) * size_t(ht);
    if (uint64_t(pixels) > uint64_t((avail + b) / (1 + b)) * 128)
        return fail("The file is shorter than its header says");

    DibPixels& dib = r.dib;
    dib.width = w;
    dib.height = ht;
    dib.topDown = (h.ImageDescriptor & 0x20) != 0;
    const bool grey16 = depth == 16 && grey;
    dib.bitsPerPixel = depth == 8 || grey16 ? 8 : depth == 16 ? 16 : 32;
    const size_t stride =
        dib.bitsPerPixel == 32 ? size_t(w) * 4 : PaddedRow(size_t(w) * size_t(dib.bitsPerPixel / 8));
    // One buffer: the file's pixels go to its start as they are stored, then are reworked in place.
    const size_t stored = pixels * b;
    try {
        dib.pixels.assign(std::max(stride * size_t(ht), stored), 0);
    } catch (const std::bad_alloc&) {
        return fail("Not enough memory for the image");
    }
    uint8_t* out = dib.pixels.data();
    const uint8_t* in = data + pos;
    if (TgaCompressed(h) || h.ImageType == 11) {
        DecodeRle(in, avail, int(b), out, stored);
    } else {
        std::memcpy(out, in, std::min(avail, stored));  // a file cut short leaves the rest black
    }

    if (depth == 8 || (depth == 16 && !grey)) {
        PadRowsToDword(out, ht, size_t(w) * b);
    } else if (grey16) {
        // Grey and alpha bytes: the grey byte through the grey palette. Rows shrink in place, forwards when
        // they get shorter, backwards for a width of 1, whose padded row is longer than its two bytes a
        // pixel.
        auto moveRow = [&](size_t y) {
            for (size_t x = 0; x < size_t(w); ++x) out[y * stride + x] = out[(y * size_t(w) + x) * 2];
            std::memset(out + y * stride + size_t(w), 0, stride - size_t(w));
        };
        if (stride <= size_t(w) * 2) {
            for (size_t y = 0; y < size_t(ht); ++y) moveRow(y);
        } else {
            for (size_t y = size_t(ht); y-- > 0;) moveRow(y);
        }
        dib.pixels.resize(stride * size_t(ht));
    } else if (b == 3) {
        // Widened from the last pixel back, so that no pixel is overwritten before it has moved. The fourth
        // byte is not shown; it holds the opaque value that Qt's 32-bit RGB format expects.
        for (size_t p = pixels; p-- > 0;) {
            out[p * 4 + 3] = 0xFF;
            out[p * 4 + 2] = out[p * 3 + 2];
            out[p * 4 + 1] = out[p * 3 + 1];
            out[p * 4] = out[p * 3];
        }
    } else {
        for (size_t p = 0; p < pixels; ++p) out[p * 4 + 3] = 0xFF;
    }
    r.status = TgaStatus::Loaded;
    return r;
}
