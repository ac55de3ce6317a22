#!/usr/bin/env python3
"""Writes the PNG fixtures for the image codec tests, independently of our own encoder.

    tools/make_codec_fixtures.py          PNG fixtures and PNG fuzz seeds
                                          (one of them a file of compressed text, see text_seed)
    tools/make_codec_fixtures.py --jpeg   also the JPEG fixtures and seeds, through ffmpeg

Pixel values come from small formulas that tests/engine/ImageCodecTest.cpp repeats; change
both together. Coordinates here are image coordinates: (x, y) with y = 0 the top row.
"""

import os
import shutil
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tests", "data")
PNG_SEEDS = os.path.join(ROOT, "tests", "fuzz", "seeds", "PngDecodeFuzz")
JPEG_SEEDS = os.path.join(ROOT, "tests", "fuzz", "seeds", "JpegDecodeFuzz")

GRAY, RGB, PALETTE, GRAY_ALPHA, RGBA = 0, 2, 3, 4, 6
CHANNELS = {GRAY: 1, RGB: 3, PALETTE: 1, GRAY_ALPHA: 2, RGBA: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, depth):
    """Samples of one row to bytes: big-endian words for 16 bits, MSB-first bit packing below 8."""
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, used = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        used += depth
        if used == 8:
            out.append(acc)
            acc, used = 0, 0
    if used:
        out.append(acc << (8 - used))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind, row, prior, bpp):
    out = bytearray([kind])
    for i, v in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = prior[i] if prior else 0
        c = prior[i - bpp] if prior and i >= bpp else 0
        predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((v - predictor) & 0xFF)
    return bytes(out)


def scanlines(width, height, depth, color_type, pixel, xs=None, ys=None):
    """Filtered scanlines of the sub-picture at columns xs and rows ys; a mix of all five filters."""
    xs = list(range(width)) if xs is None else xs
    ys = list(range(height)) if ys is None else ys
    bpp = max(1, CHANNELS[color_type] * depth // 8)
    out, prior = bytearray(), None
    for n, y in enumerate(ys):
        row = pack_row([s for x in xs for s in pixel(x, y)], depth)
        out += filter_row(n % 5, row, prior, bpp)
        prior = row
    return bytes(out)


def png(width, height, depth, color_type, pixel, before_idat=b"", interlace=False):
    """pixel(x, y) returns the tuple of samples for that pixel in the file's own format."""
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 1 if interlace else 0)
    if interlace:
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            xs, ys = list(range(x0, width, dx)), list(range(y0, height, dy))
            if xs and ys:
                raw += scanlines(width, height, depth, color_type, pixel, xs, ys)
    else:
        raw = scanlines(width, height, depth, color_type, pixel)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + before_idat +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plte(entries):
    return chunk(b"PLTE", bytes(c for e in entries for c in e))


# The orientation picture, listed top row first, as (r, g, b, a). Corners: red top-left,
# green top-right, blue bottom-left, white bottom-right; one pixel is transparent but coloured.
ORIENT = [
    [(255, 0, 0, 255), (10, 20, 30, 0), (40, 50, 60, 128), (0, 255, 0, 255)],
    [(1, 2, 3, 4), (5, 6, 7, 8), (9, 10, 11, 12), (13, 14, 15, 16)],
    [(0, 0, 255, 255), (100, 110, 120, 130), (140, 150, 160, 170), (255, 255, 255, 255)],
]

PALETTE8 = [(i * 40, 255 - i * 40, i * 20 + 10) for i in range(6)]
PALETTE8_ALPHA = [0, 128, 200]
PALETTE2 = [(i * 80, 30, 200 - i * 50) for i in range(4)]
PALETTE2_ALPHA = [10]

W, H = 5, 4


def fixtures():
    return {
        "orient_rgba8.png": png(4, 3, 8, RGBA, lambda x, y: ORIENT[y][x]),
        "gray1.png": png(W, H, 1, GRAY, lambda x, y: ((x + y) % 2,)),
        "gray2.png": png(W, H, 2, GRAY, lambda x, y: ((x + y) % 4,)),
        "gray4.png": png(W, H, 4, GRAY, lambda x, y: ((x + 2 * y) % 16,)),
        "gray8.png": png(W, H, 8, GRAY, lambda x, y: ((x * 50 + y * 10) % 256,)),
        "gray8_trns.png": png(W, H, 8, GRAY, lambda x, y: ((x * 50 + y * 10) % 256,),
                              chunk(b"tRNS", struct.pack(">H", 50))),
        "gray16.png": png(W, H, 16, GRAY, lambda x, y: (x * 13000 + y * 3001 + 100,)),
        "grayalpha8.png": png(W, H, 8, GRAY_ALPHA, lambda x, y: (x * 60, 255 - y * 60)),
        "grayalpha16.png": png(W, H, 16, GRAY_ALPHA, lambda x, y: (x * 16000 + y * 17, 65535 - y * 20000)),
        "rgb8.png": png(W, H, 8, RGB, lambda x, y: (x * 60, y * 80, 100)),
        "rgb8_trns.png": png(W, H, 8, RGB, lambda x, y: (x * 60, y * 80, 100),
                             chunk(b"tRNS", struct.pack(">HHH", 60, 0, 100))),
        "rgb16.png": png(W, H, 16, RGB, lambda x, y: (x * 16000 + 7, y * 20000 + 300, 65535 - x * 1000)),
        "rgba16.png": png(W, H, 16, RGBA, lambda x, y: (x * 16000 + 7, y * 20000 + 300, 65535 - x * 1000,
                                                        65535 - x * 10000 - y * 1000)),
        "palette8_trns.png": png(W, H, 8, PALETTE, lambda x, y: ((x + y) % 6,),
                                 plte(PALETTE8) + chunk(b"tRNS", bytes(PALETTE8_ALPHA))),
        "palette2_trns.png": png(W, H, 2, PALETTE, lambda x, y: ((x * y) % 4,),
                                 plte(PALETTE2) + chunk(b"tRNS", bytes(PALETTE2_ALPHA))),
        "interlaced_rgba8.png": png(7, 9, 8, RGBA, lambda x, y: (x * 30, y * 25, (x + y) * 10, 200 + x),
                                    interlace=True),
        "interlaced_gray1.png": png(9, 7, 1, GRAY, lambda x, y: ((x ^ y) & 1,), interlace=True),
        # Broken on purpose.
        "huge_dims.png": png_with_ihdr(100000, 100000),
        "zero_width.png": png_with_ihdr(0, 4),
        "bad_crc_idat.png": with_bad_idat_crc(png(4, 3, 8, RGBA, lambda x, y: ORIENT[y][x])),
        "palette_no_plte.png": png(W, H, 8, PALETTE, lambda x, y: (0,)),
    }


def png_with_ihdr(width, height):
    """Valid chunks and CRCs around a header the decoder must refuse; a token IDAT follows."""
    ihdr = struct.pack(">IIBBBBB", width, height, 8, RGBA, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b""))


def with_bad_idat_crc(data):
    at = data.index(b"IDAT")
    length = struct.unpack(">I", data[at - 4:at])[0]
    crc = at + 4 + length
    return data[:crc] + bytes([data[crc] ^ 0x5A]) + data[crc + 1:]


PNG_SEED_NAMES = ["orient_rgba8.png", "gray1.png", "palette2_trns.png", "rgba16.png", "interlaced_rgba8.png"]
TEXT_SEED_NAME = "compressed_text.png"


def text_seed():
    """A 22x17 picture behind 60 zTXt and iTXt chunks of 8 KiB that each inflate to almost 8 MiB,
    libpng's own limit for one chunk: about 490 KiB that a decoder keeping its text would turn into
    480 MiB, past the fuzz targets' 512 MiB limit with the fuzzer's own memory. It also lets the
    fuzzer start from inputs full of metadata; the PNG target's -max_len must stay above its size."""
    text = zlib.compress(b"A" * ((8 << 20) - 4096), 9)
    ztxt = chunk(b"zTXt", b"Comment\0\0" + text)
    itxt = chunk(b"iTXt", b"XML:com.adobe.xmp\0\1\0\0\0" + text)
    metadata = b"".join(itxt if i % 6 == 5 else ztxt for i in range(60))
    return png(22, 17, 8, RGBA, lambda x, y: (x * 11, y * 15, (x + y) * 6, 255 - x * 3), metadata)


# ffmpeg's lavfi sources make small baseline JPEGs; the split picture is red over blue.
JPEG_COMMANDS = {
    "red_8x8.jpg": ["-f", "lavfi", "-i", "color=c=red:s=8x8"],
    "split_16x32.jpg": ["-f", "lavfi", "-i", "color=c=red:s=16x16[a];color=c=blue:s=16x16[b];[a][b]vstack"],
    "blue_12x6_444.jpg": ["-f", "lavfi", "-i", "color=c=0x336699:s=12x6", "-pix_fmt", "yuvj444p"],
}
JPEG_SEED_NAMES = ["red_8x8.jpg", "split_16x32.jpg", "blue_12x6_444.jpg"]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def make_jpegs():
    ffmpeg = shutil.which("ffmpeg")
    if ffmpeg is None:
        sys.exit("ffmpeg is not on PATH")
    for name, source in JPEG_COMMANDS.items():
        path = os.path.join(DATA, name)
        subprocess.run([ffmpeg, "-v", "error", "-y", *source, "-frames:v", "1", "-q:v", "2",
                        "-bitexact", path], check=True)
    for name in JPEG_SEED_NAMES:
        os.makedirs(JPEG_SEEDS, exist_ok=True)
        shutil.copyfile(os.path.join(DATA, name), os.path.join(JPEG_SEEDS, name))


def main():
    made = fixtures()
    for name, data in made.items():
        write(os.path.join(DATA, name), data)
    for name in PNG_SEED_NAMES:
        write(os.path.join(PNG_SEEDS, name), made[name])
    write(os.path.join(PNG_SEEDS, TEXT_SEED_NAME), text_seed())
    if "--jpeg" in sys.argv[1:]:
        make_jpegs()


if __name__ == "__main__":
    main()
