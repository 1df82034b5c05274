#!/usr/bin/python3
"""Renders the music glyph set of the editor into data/images.

Writes index.xml, one 1-bit Windows bitmap per glyph slot and OFL.txt (the
licence of the font the glyphs are rendered from, taken from the font
package's copyright file). The output is committed, so a build needs no font;
run this again after changing it:

    scripts/glyphs/makeglyphs.py --out data/images

With --compare DIR it renders in memory and exits 1 when DIR differs, or 77
(skipped) when DIR was rendered from another version of the font.

Geometry: the font's em is the staff height, rendered at DISTEF pixels, so a
staff space S is 8 pixels. Each bitmap starts at its glyph's leftmost ink
column (the element draws it there) and its anchor row fromh is the row that
lands on the element's y: the middle staff line for clefs, time signatures and
rests, the head centre for heads, the stem tip for flags.
"""

import argparse
import glob
import os
import re
import struct
import sys

DISTEF = 32
S = DISTEF // 4  # one staff space
GENERATOR = "scripts/glyphs/makeglyphs.py"
COPYRIGHT = "/usr/share/doc/lilypond-fonts/copyright"
# The design for the smallest staves: its heavier strokes survive on a staff
# only 32 pixels high.
FONTGLOB = "/usr/share/lilypond/*/fonts/otf/emmentaler-11.otf"
ACCWIDTH = S  # an accidental fits the 2u left of a note head (u = 4)
SKIP = 77
INK = 100  # coverage (of 255) from which a pixel is black: thin strokes stay whole


class Bitmap:
    """Black-and-white pixels, rows from the top; True is black."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[False] * w for _ in range(h)]

    def crop_columns(self, padright):
        cols = [x for x in range(self.w) if any(r[x] for r in self.px)]
        left, right = (cols[0], cols[-1]) if cols else (0, -1)
        out = Bitmap(right - left + 1 + padright, self.h)
        for y in range(self.h):
            out.px[y][: right - left + 1] = self.px[y][left : right + 1]
        return out

    def crop_rows(self):
        """Drops white rows at top and bottom; returns (bitmap, rows dropped above)."""
        rows = [y for y in range(self.h) if any(self.px[y])]
        top, bottom = (rows[0], rows[-1]) if rows else (0, -1)
        out = Bitmap(self.w, bottom - top + 1)
        out.px = [r[:] for r in self.px[top : bottom + 1]]
        return out, top

    def bmp(self):
        """A 1-bit bitmap file: palette 0 black, 1 white, rows bottom-up."""
        stride = (self.w + 31) // 32 * 4
        rows = []
        for y in reversed(range(self.h)):
            row = bytearray(stride)
            for x in range(self.w):
                if not self.px[y][x]:
                    row[x // 8] |= 0x80 >> (x % 8)
            rows.append(bytes(row))
        data = b"".join(rows)
        palette = b"\x00\x00\x00\x00\xff\xff\xff\x00"
        offbits = 14 + 40 + len(palette)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 1, 0, len(data), 2835, 2835, 2, 2)
        head = b"BM" + struct.pack("<IHHI", offbits + len(data), 0, 0, offbits)
        return head + info + palette + data


class Renderer:
    def __init__(self, fontpath):
        import freetype  # Debian's python3-freetype

        self.ft = freetype
        self.face = freetype.Face(fontpath)
        self.version = self.fontversion()

    def fontversion(self):
        for i in range(self.face.sfnt_name_count):
            n = self.face.get_sfnt_name(i)
            if n.name_id == 5:
                text = n.string.decode("utf-16-be") if n.platform_id in (0, 3) else n.string.decode("latin-1")
                return re.sub(r"\s+", " ", text).strip()
        return "unknown"

    def glyph(self, name, anchor, xscale=1.0):
        """Renders one glyph; anchor is the height in pixels of the anchor
        above the glyph's origin (negative: below). Returns the bitmap with
        uncropped columns and the anchor row."""
        ft, face = self.ft, self.face
        face.set_char_size(DISTEF * 64, 0, 72, 72)
        index = face.get_name_index(name.encode())
        if not index:
            raise SystemExit("glyph %s is not in the font" % name)
        # Half a pixel up: the origin then lies in the middle of a pixel row,
        # as the staff line it sits on does.
        matrix = ft.Matrix(int(xscale * 0x10000), 0, 0, 0x10000)
        face.set_transform(matrix, ft.Vector(0, 32))
        face.load_glyph(index, ft.FT_LOAD_RENDER | ft.FT_LOAD_NO_HINTING)
        g = face.glyph
        b = g.bitmap
        out = Bitmap(b.width, b.rows)
        for y in range(b.rows):
            for x in range(b.width):
                out.px[y][x] = b.buffer[y * b.pitch + x] >= INK
        return out, g.bitmap_top - 1 - anchor

    def inkwidth(self, name):
        bm, _ = self.glyph(name, 0)
        return bm.crop_columns(0).w


def place(bm, fromh, padright=0):
    """Crops the glyph to its ink and keeps the anchor row with it."""
    bm = bm.crop_columns(padright)
    bm, above = bm.crop_rows()
    return bm, fromh - above


def stack(upper, lower, padright):
    """A time signature: two digits centred over each other; the upper one's
    baseline and the lower one's top on the anchor row."""
    (a, fa), (b, fb) = upper, lower
    a, b = a.crop_columns(0), b.crop_columns(0)
    w = max(a.w, b.w)
    top = min(-fa, -fb)
    bottom = max(a.h - fa, b.h - fb)
    out = Bitmap(w, bottom - top)
    for digit, f in ((a, fa), (b, fb)):
        dx, dy = (w - digit.w) // 2, -f - top
        for y in range(digit.h):
            for x in range(digit.w):
                if digit.px[y][x]:
                    out.px[y + dy][x + dx] = True
    return place(out, -top, padright)


def tie(up):
    """A thin crescent about 24 x 5, drawn by coverage of 4 x 4 samples per
    pixel: ends pointed, 2 pixels thick in the middle. up: a cap (the anchor
    is the bottom row), else a cup (the anchor is the top row)."""
    w, h, n = 24, 5, 4
    out = Bitmap(w, h)
    for y in range(h):
        for x in range(w):
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    t = (x + (sx + 0.5) / n) / w
                    v = (y + (sy + 0.5) / n) / h * h  # pixels from the top
                    bulge = 4 * t * (1 - t)
                    outer = h - 0.2 - (h - 0.6) * bulge ** 0.6
                    inner = outer + 0.5 + 1.6 * bulge
                    if not up:
                        v = h - v
                    if outer <= v <= inner:
                        hits += 1
            out.px[y][x] = hits * 2 >= n * n
    return (out, h - 1) if up else (out, 0)


def render(fontpath):
    r = Renderer(fontpath)
    pad = S // 2

    def accidental(name):
        # The accidental sits left of the head inside the note's 2u: ink at
        # most ACCWIDTH - 1 wide, narrowed horizontally where the font's is
        # wider, and one white column after it.
        ink = r.inkwidth(name)
        scale = min(1.0, (ACCWIDTH - 1) / ink)
        bm, f = r.glyph(name, 0, scale)
        while bm.crop_columns(0).w > ACCWIDTH - 1:
            scale -= 0.01
            bm, f = r.glyph(name, 0, scale)
        return place(bm, f, 1)

    def timesig(top, bottom):
        upper = r.glyph(top, 0)
        lower = r.glyph(bottom, 2 * S)  # digits are two spaces high
        return stack(upper, lower, pad)

    slots = [
        ("houslovy_klic", place(*r.glyph("clefs.G", S), pad)),
        ("basovy_klic", place(*r.glyph("clefs.F", -S), pad)),
        ("nota1", place(*r.glyph("noteheads.s0", 0))),
        ("nota2", place(*r.glyph("noteheads.s1", 0))),
        ("nota4", place(*r.glyph("noteheads.s2", 0))),
        ("prapup", place(*r.glyph("flags.d3", 0))),
        ("prapdown", place(*r.glyph("flags.u3", 0))),
        ("tecka", place(*r.glyph("dots.dot", 0))),
        ("pomlka1", place(*r.glyph("rests.0", -S))),
        ("pomlka2", place(*r.glyph("rests.1", 0))),
        ("pomlka4", place(*r.glyph("rests.2", 0))),
        ("pomlka8", place(*r.glyph("rests.3", 0))),
        ("pomlka16", place(*r.glyph("rests.4", 0))),
        ("krizek", accidental("accidentals.sharp")),
        ("becko", accidental("accidentals.flat")),
        ("odrazka", accidental("accidentals.natural")),
        ("takt24", timesig("two", "four")),
        ("takt34", timesig("three", "four")),
        ("takt44", timesig("four", "four")),
        ("takt68", timesig("six", "eight")),
        ("ligup", tie(True)),
        ("ligdown", tie(False)),
    ]
    return r.version, slots


def outputs(version, slots, copyright_text):
    files = {}
    lines = [
        '<?xml version="1.0" encoding="Windows-1250"?>',
        "<!-- Generated by %s (font %s); do not edit. -->" % (GENERATOR, version),
        "<glyphs>",
        "  <images>",
    ]
    for name, (bm, fromh) in slots:
        fname = name + ".bmp"
        files[fname] = bm.bmp()
        lines.append('    <image name="%s" distef="%d" fromh="%d" file="%s"/>' % (name, DISTEF, fromh, fname))
    lines += ["  </images>", "</glyphs>", ""]
    files["index.xml"] = "\n".join(lines).encode("ascii")
    files["OFL.txt"] = licence(copyright_text).encode("utf-8")
    return files


def licence(text):
    """The font's copyright stanza and the full OFL text of the package's
    machine-readable copyright file."""
    stanzas = re.split(r"\n\s*\n", text)
    font = next(s for s in stanzas if re.search(r"^Files:.*\bmf/\*", s, re.M))
    lic = next(s for s in stanzas if s.startswith("License: OFL-1.1\n"))
    body = []
    for line in lic.split("\n")[1:]:
        line = line[1:] if line.startswith(" ") else line
        body.append("" if line == "." else line)
    head = [
        "Generated by %s from the font package's copyright file." % GENERATOR,
        "The glyph bitmaps in this folder are rendered from the Emmentaler font.",
        "",
    ]
    for line in font.split("\n"):
        if line.startswith(("Copyright:", "Comment:")) or line.startswith(" "):
            head.append(line.strip())
    return "\n".join(head + [""] + body).rstrip("\n") + "\n"


def recorded_version(folder):
    try:
        with open(os.path.join(folder, "index.xml"), encoding="ascii") as f:
            m = re.search(r"\(font (.*)\); do not edit", f.read())
            return m.group(1) if m else None
    except OSError:
        return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--font", help="the OpenType font (default: %s)" % FONTGLOB)
    ap.add_argument("--copyright", default=COPYRIGHT, help="the font package's copyright file")
    group = ap.add_mutually_exclusive_group(required=True)
    group.add_argument("--out", help="folder to write")
    group.add_argument("--compare", help="folder to compare with")
    args = ap.parse_args()
    font = args.font or next(iter(sorted(glob.glob(FONTGLOB))), None)
    if not font or not os.path.exists(font):
        print("font not found; install lilypond-fonts", file=sys.stderr)
        return SKIP if args.compare else 1
    with open(args.copyright, encoding="utf-8") as f:
        copyright_text = f.read()
    version, slots = render(font)
    files = outputs(version, slots, copyright_text)
    if args.out:
        os.makedirs(args.out, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(args.out, name), "wb") as f:
                f.write(data)
        return 0
    if recorded_version(args.compare) != version:
        print("%s was rendered from another font version" % args.compare)
        return SKIP
    differ = []
    for name, data in sorted(files.items()):
        try:
            with open(os.path.join(args.compare, name), "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            differ.append(name)
    extra = sorted(set(os.listdir(args.compare)) - set(files))
    for name in differ:
        print("differs: " + name)
    for name in extra:
        print("not generated: " + name)
    return 1 if differ or extra else 0


if __name__ == "__main__":
    sys.exit(main())
