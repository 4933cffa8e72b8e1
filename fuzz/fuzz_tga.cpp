// libFuzzer target: the TGA decoder on any bytes. The sanitizers catch every read or write outside a
// buffer; the checks below catch pixel rows that do not match the size the decoder reports.
#include <cstdlib>

#include "map_rotation/TgaDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TgaDecodeResult r = DecodeTga(data, size);
    if (r.status != TgaStatus::Loaded) return 0;
    const DibPixels& d = r.dib;
    if (d.width <= 0 || d.height <= 0 || d.width > kTgaMaxSide || d.height > kTgaMaxSide) abort();
    size_t stride = 0;
    if (d.bitsPerPixel == 8)
        stride = (size_t(d.width) + 3) & ~size_t(3);
    else if (d.bitsPerPixel == 16)
        stride = (size_t(d.width) * 2 + 3) & ~size_t(3);
    else if (d.bitsPerPixel == 32)
        stride = size_t(d.width) * 4;
    else
        abort();
    if (d.pixels.size() != stride * size_t(d.height)) abort();
    // Nothing far beyond what the file could hold is ever made.
    if (size_t(d.width) * size_t(d.height) > (size + 1) * 128) abort();
    // The bytes past what the header can use change nothing: the reader does not read them.
    const size_t used = TgaBytesUsed(r.header);
    if (used < size) {
        const TgaDecodeResult cut = DecodeTga(data, used);
        if (cut.status != r.status || cut.dib.pixels != d.pixels) abort();
    }
    return 0;
}
