#!/usr/bin/env python3
"""Writes a few small TGA files as the fuzzer's starting corpus: each depth, both encodings, a colour map."""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def tga(name, image_type, depth, w, h, data, cmap=b"", cmap_len=0, entry=0, desc=0x20):
    head = struct.pack("<BBBHHBhhHHBB", 0, 1 if cmap_len else 0, image_type, 0, cmap_len, entry, 0, 0, w, h, depth, desc)
    with open(os.path.join(out, name), "wb") as f:
        f.write(head + cmap + data)


tga("rgb24.tga", 2, 24, 4, 2, bytes(range(24)))
tga("rgb32.tga", 2, 32, 2, 2, bytes(range(16)), desc=0)
tga("rgb16.tga", 2, 16, 3, 2, bytes(range(12)))
tga("rle24.tga", 10, 24, 4, 4, b"\x83\x10\x20\x30\x02" + bytes(9) + b"\x88\x01\x02\x03")
tga("map8.tga", 1, 8, 3, 3, bytes([0, 1, 2] * 3), bytes(range(9)), 3, 24)
tga("rlemap8.tga", 9, 8, 4, 2, b"\x87\x01", bytes(range(8)), 2, 32)
tga("grey.tga", 11, 8, 4, 2, b"\x87\x40")
