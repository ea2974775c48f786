#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora (tests/fuzz/corpus/<target>/) from the game's real files.

    tools/make_fuzz_corpus.py BUILD_DATA_DIR

BUILD_DATA_DIR is a build's data folder (build/data), which holds the packed atlases and
sheets. Art libraries, settings and a store come from the sources and the built art; feeds
are the shapes the promotion server sends; pictures are small crops of the real art sheets,
written in each of PNG's colour types.
"""
import json
import os
import struct
import sys
import zlib

from compare_pictures import read_png  # the one PNG reader of the tools

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "fuzz", "corpus")
CUT = "\n--8<--\n"


def write(target, name, data):
    folder = os.path.join(OUT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def library_parts(folder, atlas, main_name):
    """The main library, its atlas and each included file under its name."""
    main = read(os.path.join(folder, main_name))
    parts = [main, read(atlas) if atlas else "{}"]
    for inc in json.loads(main).get("include", []):
        parts.append(inc + "\n" + read(os.path.join(folder, inc)))
    return parts


def libraries(data_dir):
    for rid in ["recipe1", "recipe2", "recipe3"]:
        src = os.path.join(ROOT, "assets", "recipes", rid)
        atlas = os.path.join(data_dir, "recipes", rid, rid + ".atlas.json")
        write("library", rid + "-whole", CUT.join(library_parts(src, atlas, rid + ".json")))
    shell = os.path.join(ROOT, "assets", "shell")
    write("library", "shell-whole",
          CUT.join(library_parts(shell, os.path.join(data_dir, "shell", "shell.atlas.json"), "shell.json")))
    # Smaller ones the fuzzer can change quickly: one screen file as the main library, no atlas;
    # recipe 1's main file with only its last screen file included.
    r1 = os.path.join(ROOT, "assets", "recipes", "recipe1")
    for inc in ["title", "final"]:
        write("library", "recipe1-" + inc + "-alone", read(os.path.join(r1, "recipe1." + inc + ".json")) + CUT + "{}")
    main = json.loads(read(os.path.join(r1, "recipe1.json")))
    main["include"] = ["recipe1.final.json"]
    write("library", "recipe1-final-included",
          CUT.join([json.dumps(main), "{}", "recipe1.final.json\n" + read(os.path.join(r1, "recipe1.final.json"))]))


def settings():
    text = read(os.path.join(ROOT, "config", "settings.json"))
    write("settings", "default", text)
    s = json.loads(text)
    for key in list(s)[:3]:
        t = dict(s)
        del t[key]
        write("settings", "without-" + key, json.dumps(t))
    t = dict(s)
    t["promoServer"] = "http://127.0.0.1:8080/base/"
    write("settings", "loopback", json.dumps(t))


def feeds():
    write("promo_feed", "feed", "<feed><gTitle>choco</gTitle><gId>com.other.game</gId></feed>")
    write("promo_feed", "spaced", "<?xml version=\"1.0\"?>\n<data>\n  <gTitle> cake_2 </gTitle>\n  <gId>\n com.x.y\n</gId>\n</data>\n")
    write("promo_feed", "cdata", "<f><gTitle><![CDATA[a-b]]></gTitle><gId>&#99;om.a.b</gId><x/></f>")
    write("promo_feed", "missing", "<f><gTitle>a</gTitle></f>")
    write("promo_feed", "hostile", "<f><gTitle>../../etc/passwd</gTitle><gId>com.a;rm -rf</gId></f>")


def store():
    write("store", "game", json.dumps({"agree_privacy": 1, "jucat1": 1, "jucat2": 0, "jucat3": 0,
                                        "jucat4": 0, "jucat5": 0}, indent=2) + "\n")
    write("store", "foreign", json.dumps({"jucat1": True, "jucat2": "1", "other": [1, {"a": None}]}))
    write("store", "empty", "")
    write("store", "torn", "{\n  \"agree_privacy\": 1,\n  \"jucat1\": ")
    # Stores the game could once not read back: nested past any stack, and padded past the
    # size limit. Each holds the flags a child would lose.
    flags = '{"agree_privacy": 1, %s, "jucat1": 1, "jucat2": 1}'
    for levels in (5000, 50000, 200000):
        write("store", "deep-%d" % levels, flags % ('"deep": ' + "[" * levels + "]" * levels))
    write("store", "padded-2mb", flags % '"x": 0' + " " * (2 * 1024 * 1024))


def png_decode(path):
    """RGBA8 non-interlaced PNGs, as the art packer writes them."""
    try:
        width, height, channels, rows = read_png(path)
    except ValueError as e:
        raise SystemExit(str(e))
    if channels != 4:
        raise SystemExit(path + ": not an 8-bit RGBA sheet")
    return width, height, rows


def png_encode(width, height, colour, depth, rows, extra=b""):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)) +
            extra + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def pictures(data_dir):
    width, height, rows = png_decode(os.path.join(data_dir, "shell", "shell.atlas0.png"))
    n = 0
    for (x0, y0) in [(0, 0), (width // 3, height // 3), (width // 2, height // 5)]:
        size = 40
        crop = [r[x0 * 4:(x0 + size) * 4] for r in rows[y0:y0 + size]]
        rgba = crop
        rgb = [bytes(b for k, b in enumerate(r) if k % 4 != 3) for r in crop]
        grey = [bytes(r[k] for k in range(0, len(r), 4)) for r in crop]
        grey_alpha = [bytes(v for k in range(0, len(r), 4) for v in (r[k], r[k + 3])) for r in crop]
        deep = [bytes(v for b in r for v in (b, b)) for r in crop]
        write("png", "rgba-%d.png" % n, png_encode(size, size, 6, 8, rgba))
        write("png", "rgb-%d.png" % n, png_encode(size, size, 2, 8, rgb))
        write("png", "grey-%d.png" % n, png_encode(size, size, 0, 8, grey))
        write("png", "grey-alpha-%d.png" % n, png_encode(size, size, 4, 8, grey_alpha))
        write("png", "rgba16-%d.png" % n, png_encode(size, size, 6, 16, deep))
        # A palette of the crop's first 16 grey levels, with transparency.
        pal = bytes(v for g in range(16) for v in (g * 17, g * 17, g * 17))
        trns = bytes(255 - g * 8 for g in range(16))
        extra = (struct.pack(">I", len(pal)) + b"PLTE" + pal + struct.pack(">I", zlib.crc32(b"PLTE" + pal) & 0xFFFFFFFF) +
                 struct.pack(">I", len(trns)) + b"tRNS" + trns +
                 struct.pack(">I", zlib.crc32(b"tRNS" + trns) & 0xFFFFFFFF))
        indexed = [bytes(g >> 4 for g in r) for r in grey]
        write("png", "palette-%d.png" % n, png_encode(size, size, 3, 8, indexed, extra))
        n += 1


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    data_dir = sys.argv[1]
    libraries(data_dir)
    settings()
    feeds()
    store()
    pictures(data_dir)


if __name__ == "__main__":
    main()
