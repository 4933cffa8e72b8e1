#pragma once
// Decodes the bytes of a Truevision TGA file into device-independent pixel rows (8, 16 or 32 bits per
// pixel) for the bitmap painter. Plain data and functions, no widget code. Every read and write stays
// inside its buffer, nothing is allocated from the header before it is checked against the file's length and
// a size bound, and the pixels are decoded and reworked in one buffer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TgaHeader {
    uint8_t IdLength = 0;
    uint8_t ColorMapType = 0;
    uint8_t ImageType = 0;
    uint16_t ColorMapFirstEntry = 0;
    uint16_t ColorMapLength = 0;
    uint8_t ColorMapEntrySize = 0;
    int16_t XOrigin = 0;
    int16_t YOrigin = 0;
    uint16_t ImageWidth = 0;  // sizes are unsigned in the format
    uint16_t ImageHeight = 0;
    uint8_t PixelDepth = 0;
    uint8_t ImageDescriptor = 0;
};

inline constexpr size_t kTgaHeaderSize = 18;
// Levelshots are at most 512 x 512; a larger side is refused before anything is allocated.
inline constexpr int kTgaMaxSide = 4096;

// The header at the start of the data; bytes the data lacks read as 0.
TgaHeader ReadTgaHeader(const uint8_t* data, size_t size);
// Image types 9 and 10.
bool TgaCompressed(const TgaHeader& h);
// Image types 3 and 11: shown through a grey palette.
bool TgaGreyscale(const TgaHeader& h);

// Pixel rows as the painter takes them: rows run bottom to top unless topDown; 8 and 16 bit rows are
// padded to a multiple of 4 bytes; 32 bit pixels are blue, green, red and an ignored byte.
struct DibPixels {
    int bitsPerPixel = 0;  // 8, 16 or 32; 0 when no bitmap was made
    int width = 0;
    int height = 0;
    bool topDown = false;
    std::vector<uint8_t> pixels;
    std::array<uint8_t, 769> palette{};  // 8 bit only: 256 red, green, blue triples and a spare byte
};

enum class TgaStatus {
    Loaded,            // pixels made
    UnsupportedDepth,  // a depth the reader does not know: nothing made, no error
    Failed,            // an error: nothing made
};

struct TgaDecodeResult {
    TgaHeader header;
    TgaStatus status = TgaStatus::Failed;
    // The loader had taken the size from the header before it finished or failed.
    bool sizeRecorded = false;
    std::string error;
    DibPixels dib;
};

// A pixel buffer that cannot be allocated fails the decoding; nothing is thrown.
TgaDecodeResult DecodeTga(const uint8_t* data, size_t size);
// The most bytes of a file with this header that decoding can use (header, image ID, colour map and the
// pixels, run-length packets at their largest); bytes after them are never read.
size_t TgaBytesUsed(const TgaHeader& h);

// The TGA run-length scheme as one stream across row ends: up to outBytes bytes of pixels of
// bytesPerPixel bytes into out; output that the input does not reach is left as it is. Gives the bytes
// written; consumed gets the input bytes used.
size_t DecodeRle(const uint8_t* in, size_t inSize, int bytesPerPixel, uint8_t* out, size_t outBytes,
                 size_t* consumed = nullptr);
// Rows of rowBytes bytes packed at the start of data spread in place to rows padded with zero bytes to a
// multiple of 4; data holds rows times the padded row.
void PadRowsToDword(uint8_t* data, int rows, size_t rowBytes);
// A 5-bit channel widened to 8 bits by repeating its top bits.
inline uint8_t Widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
