#!/usr/bin/env python3
"""Compares two folders of look pictures (PNG) by their pixels.

Usage: tools/compare_pictures.py OLD_DIR NEW_DIR

Prints, for every picture whose pixels differ, how many pixels differ and the box around
them; then the pictures only in one folder, and a count of identical ones. Exits 1 when a
picture differs or is missing. Needs only Python's standard library (8-bit RGB or RGBA PNGs,
not interlaced, as the driver writes them).
"""
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            channels = {2: 3, 6: 4}.get(colour)
            if depth != 8 or channels is None or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1 : start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def compare(old, new):
    """None when the pixels are the same, else (differing pixels, box, size note)."""
    wo, ho, co, ro = read_png(old)
    wn, hn, cn, rn = read_png(new)
    if (wo, ho, co) != (wn, hn, cn):
        return (None, None, f"size {wo}x{ho}x{co} against {wn}x{hn}x{cn}")
    count, box = 0, [wo, ho, -1, -1]
    for y in range(ho):
        if ro[y] == rn[y]:
            continue
        for x in range(wo):
            if ro[y][x * co : (x + 1) * co] != rn[y][x * co : (x + 1) * co]:
                count += 1
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    if count == 0:
        return None
    return (count, box, "")


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    old_dir, new_dir = argv[1], argv[2]
    old = {f for f in os.listdir(old_dir) if f.endswith(".png")}
    new = {f for f in os.listdir(new_dir) if f.endswith(".png")}
    same, differ = 0, 0
    for name in sorted(old & new):
        a, b = os.path.join(old_dir, name), os.path.join(new_dir, name)
        with open(a, "rb") as fa, open(b, "rb") as fb:
            if fa.read() == fb.read():
                same += 1
                continue
        result = compare(a, b)
        if result is None:
            same += 1
            continue
        differ += 1
        count, box, note = result
        if note:
            print(f"{name}: {note}")
        else:
            print(f"{name}: {count} pixels differ, within x {box[0]}-{box[2]}, y {box[1]}-{box[3]}")
    for name in sorted(old - new):
        print(f"{name}: only in {old_dir}")
    for name in sorted(new - old):
        print(f"{name}: only in {new_dir}")
    print(f"{same} identical, {differ} differ, {len(old - new)} only in the first, {len(new - old)} only in the second")
    return 0 if differ == 0 and old == new else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
