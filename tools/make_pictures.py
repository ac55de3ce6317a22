#!/usr/bin/env python3
"""Writes the built-in pictures under assets/: blank and default capes and elytras, the export
templates, the cape catalogue and the character skins.

    tools/make_pictures.py

Standard library only. Every random choice comes from a seeded generator, so each run writes the
same bytes. Coordinates are image coordinates: (x, y) with y = 0 the top row.

Every picture is a set of box nets. A box w x h x d unfolded at (u, v) has its top at (u+d, v),
bottom at (u+d+w, v), right side at (u, v+d), front at (u+d, v+d), left side at (u+d+w, v+d) and
back at (u+2d+w, v+d). The cape is the box 10 x 16 x 1 at (0, 0); one elytra wing is 10 x 20 x 2
at (22, 0) of a 64 x 32 picture.
"""

import colorsys
import math
import os
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

CLEAR = (0, 0, 0, 0)
FACES = ("top", "bottom", "right", "front", "left", "back")

CAPE_BOX = (10, 16, 1)
WING_BOX = (10, 20, 2)
WING_U = 22  # the wing's net starts here in a 64 x 32 picture


# Colours are (r, g, b) tuples; pictures store (r, g, b, a).


def rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i : i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def scale(colour, k):
    return tuple(max(0, min(255, round(c * k))) for c in colour)


def ramp(stops, t):
    """Colour at t in [0, 1] along evenly spaced stops."""
    t = max(0.0, min(1.0, t)) * (len(stops) - 1)
    i = min(int(t), len(stops) - 2)
    return mix(stops[i], stops[i + 1], t - i)


def hues(*texts):
    return [rgb(t) for t in texts]


class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [CLEAR] * (width * height)

    def put(self, x, y, colour):
        self.pixels[y * self.width + x] = colour + (255,) if len(colour) == 3 else colour

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def paste(self, other, x0, y0):
        for y in range(other.height):
            for x in range(other.width):
                if other.get(x, y)[3]:
                    self.put(x0 + x, y0 + y, other.get(x, y))

    def enlarged(self, k):
        out = Picture(self.width * k, self.height * k)
        for y in range(out.height):
            row = self.pixels[(y // k) * self.width : (y // k + 1) * self.width]
            out.pixels[y * out.width : (y + 1) * out.width] = [p for p in row for _ in range(k)]
        return out

    def png(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)  # filter: none
            for p in self.pixels[y * self.width : (y + 1) * self.width]:
                raw.extend(p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (
            b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b"")
        )


def face_size(face, box):
    w, h, d = box
    return {"top": (w, d), "bottom": (w, d), "right": (d, h), "left": (d, h)}.get(face, (w, h))


def face_origin(face, u, v, box):
    w, _, d = box
    return {
        "top": (u + d, v),
        "bottom": (u + d + w, v),
        "right": (u, v + d),
        "front": (u + d, v + d),
        "left": (u + d + w, v + d),
        "back": (u + 2 * d + w, v + d),
    }[face]


def paint_box(picture, u, v, box, colour_at):
    """colour_at(face, x, y) -> colour, or None to leave that pixel as it is."""
    for face in FACES:
        fw, fh = face_size(face, box)
        ox, oy = face_origin(face, u, v, box)
        for y in range(fh):
            for x in range(fw):
                colour = colour_at(face, x, y)
                if colour is not None:
                    picture.put(ox + x, oy + y, colour)


# A flat design: a full grid per face, so designs can be drawn pixel by pixel.


class Design:
    def __init__(self, box, front, back, edge):
        self.box = box
        self.front = front
        self.back = back
        self.edge = edge  # one colour, or a function (face, x, y) -> colour

    def colour_at(self, face, x, y):
        if face == "front":
            return self.front[y][x]
        if face == "back":
            return self.back[y][x]
        return self.edge(face, x, y) if callable(self.edge) else self.edge

    def paint(self, picture, u, v):
        paint_box(picture, u, v, self.box, self.colour_at)


def grid(width, height, fn):
    return [[fn(x, y) for x in range(width)] for y in range(height)]


def cape_grid(fn):
    return grid(10, 16, fn)


def mirrored_dark(rows, k):
    """The inner face sees the outer design from behind, so mirror it; darker, as it is in shade."""
    return [[scale(c, k) for c in reversed(row)] for row in rows]


def plain(colour, width=10, height=16):
    return grid(width, height, lambda x, y: colour)


def vertical(stops, width=10, height=16):
    return grid(width, height, lambda x, y: ramp(stops, y / (height - 1)))


def stamp(rows, art, palette, x0=None, y0=None, outline=None):
    """Draws a pixel map ('.' keeps the background) centred unless placed; outline rings it."""
    height, width = len(art), len(art[0])
    x0 = (len(rows[0]) - width) // 2 if x0 is None else x0
    y0 = (len(rows) - height) // 2 if y0 is None else y0
    inked = set()
    for y, line in enumerate(art):
        assert len(line) == width, art
        for x, ch in enumerate(line):
            if ch != ".":
                rows[y0 + y][x0 + x] = palette[ch]
                inked.add((x0 + x, y0 + y))
    if outline is not None:
        for x, y in inked:
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if (nx, ny) not in inked and 0 <= ny < len(rows) and 0 <= nx < len(rows[0]):
                    rows[ny][nx] = outline
    return rows


# Scales lapped like a fish's: r the rim of each scale's round lower edge, l m d its light, middle
# and shaded rows. The tile is 6 x 6; each row of scales sits half a scale over from the one above.
SCALES = ("rmmmmm", "lrdddr", "llrrrl", "mmmrmm", "ddrlrd", "rrlllr")


# Blank cape and elytra: what a new design starts from.

PAPER = rgb("#f3f0e9")
PAPER_BACK = rgb("#e7e2d8")
PAPER_EDGE = rgb("#cdc6b8")


def blank_cape():
    return Design(CAPE_BOX, plain(PAPER), plain(PAPER_BACK), PAPER_EDGE)


# A wing's outer face is the net's back (the front faces the wearer's back), unlike the cape's.
def blank_wing():
    return Design(WING_BOX, plain(PAPER_BACK, 10, 20), plain(PAPER, 10, 20), PAPER_EDGE)


# The default elytra: a feathered wing, dusk violet.

PLUME = hues("#1f1838", "#352a60", "#4e3f8a", "#6e5cb0", "#9584d0", "#cfc6f2")
PRIMARY_SHORTFALL = (2, 0, 1, 3, 0, 2)  # rows short of the wing's end, per long feather


def feathers(coverts, height):
    """Small lapped coverts under a dark leading edge, then long flight feathers, 3 px wide,
    slanting back and ending in pale tips at staggered lengths."""
    edge, dark, mid, soft, light, tip = PLUME
    small = dict(zip("lmdr", (light, soft, mid, dark)))

    def at(x, y):
        if y == 0:
            return edge
        if y <= coverts:
            return small[SCALES[(y + 3) % 6][(x + 1) % 6]]
        if y == coverts + 1:
            return dark  # the coverts' shadow
        r = y - coverts - 2
        shift = r // 4
        lx = (x + shift) % 3
        end = height - 1 - coverts - 2 - PRIMARY_SHORTFALL[(x + shift) // 3]
        body = ramp((mid, soft, light), r / (height - coverts - 3))
        if r > end:
            return scale(mid, 0.7)  # shorter feathers underneath
        if r == end:
            return tip if lx == 1 else scale(body, 0.72)
        return (mix(body, light, 0.3), body, scale(body, 0.74))[lx]

    return at


def wing_back(x, y):
    _, dark, mid, soft, _, _ = PLUME
    # the inner face: soft down, a quiet gradient with the feathers' lines showing through
    base = ramp((dark, mid, soft), y / 19)
    return scale(base, 0.9) if x % 3 == 2 and y > 8 else base


def wing_edge(face, x, y):
    edge, dark = PLUME[0], PLUME[1]
    if face in ("right", "left"):
        return edge if x == 0 or y < 2 else dark
    return edge


def default_wing():
    return Design(WING_BOX, grid(10, 20, wing_back), grid(10, 20, feathers(7, 20)), wing_edge)


def default_cape():
    # the cape that goes with the default elytra: the same feathers on a shorter face
    front = grid(10, 16, feathers(5, 16))
    back = grid(10, 16, lambda x, y: wing_back(x, y + 4))
    return Design(CAPE_BOX, front, back, PLUME[0])


# The catalogue. Each design draws its outer face; the inner face and edges go with it.


def cape(front, edge, back=None):
    return Design(CAPE_BOX, front, mirrored_dark(front, 0.8) if back is None else back, edge)


def flag_tricolour():
    a, b, c = hues("#2f6b4f", "#f2ead3", "#c4573a")
    return cape(cape_grid(lambda x, y: a if x < 3 else b if x < 7 else c), edge=rgb("#3b3a36"))


def flag_bands():
    a, b, c = hues("#1f2f5c", "#e8b53a", "#a8263b")
    return cape(cape_grid(lambda x, y: a if y < 5 else b if y < 11 else c), edge=scale(a, 0.6))


def flag_bicolour():
    a, b, line = hues("#1d7d80", "#efd9a7", "#f7f1e1")
    front = cape_grid(lambda x, y: a if y < 7 else line if y == 7 else b)
    return cape(front, edge=scale(a, 0.55))


def flag_nordic_cross():
    field, rim, cross = hues("#1e4d8c", "#f4f1e8", "#e8a13a")

    def at(x, y):
        if x in (4, 5) or y in (5, 6):
            return cross
        if x in (3, 6) or y in (4, 7):
            return rim
        return field

    return cape(cape_grid(at), edge=scale(field, 0.6))


def flag_diagonal_band():
    upper, lower, band, rim = hues("#3f8f3a", "#234f9e", "#f2c94c", "#1c1c1c")

    def at(x, y):
        # signed distance to the line from the lower left to the upper right corner
        d = (16 * (x + 0.5) + 10 * (y + 0.5) - 160) / math.hypot(16, 10)
        if abs(d) < 1.1:
            return band
        if abs(d) < 1.75:
            return rim
        return lower if d > 0 else upper

    return cape(cape_grid(at), edge=rgb("#1f2a1f"))


def flag_saltire():
    field, cross = hues("#7a1f3d", "#f4f1e8")

    def at(x, y):
        px, py = x + 0.5, y + 0.5
        d1 = abs(16 * px - 10 * py) / math.hypot(16, 10)
        d2 = abs(16 * px + 10 * py - 160) / math.hypot(16, 10)
        return cross if min(d1, d2) < 0.9 else field

    return cape(cape_grid(at), edge=scale(field, 0.6))


def gradient_sunset():
    sky = hues("#2b1b4f", "#6b2b6e", "#c43f62", "#f07a3a", "#ffc65c")
    water = hues("#4a2a5e", "#2a1840", "#160c26")
    sun, glint = hues("#fff1b0", "#ffd27a")

    def at(x, y):
        if y <= 10:
            if (x - 4.5) ** 2 + (y - 10.6) ** 2 < 3.2**2:
                return sun
            return ramp(sky, y / 10)
        base = ramp(water, (y - 11) / 4)
        half = (3, 2, 2, 1, 1)[y - 11]  # the sun's glitter narrows away from the horizon
        if y % 2 == 1 and abs(x - 4.5) < half:
            return glint
        return base

    return cape(cape_grid(at), edge=rgb("#1e1230"))


def gradient_ocean():
    deep = hues("#a6f0ec", "#45bcd2", "#1d7cab", "#0f4b7b", "#07234a")
    foam = rgb("#effcff")

    def at(x, y):
        base = ramp(deep, y / 15)
        # three swells, rolling with x, paler the nearer the surface
        for row, strength in ((2, 0.7), (7, 0.45), (12, 0.3)):
            crest = row + round(1.2 * math.sin(2 * math.pi * x / 8 + row))
            if y == crest:
                return mix(base, foam, strength)
            if y == crest + 1:
                return mix(base, foam, strength * 0.35)
        return base

    return cape(cape_grid(at), edge=rgb("#082040"))


def gradient_aurora():
    sky = hues("#050a22", "#0b1634", "#12284a")
    glow = hues("#d48cff", "#8a7dff", "#3fd6e0", "#4ff7a0", "#c8ffe0")  # top to lower hem
    ridge, star = hues("#03050d", "#dfe8ff")
    stars = {(1, 1), (6, 0), (8, 2), (3, 3), (9, 6), (0, 8)}
    peaks = (13, 12, 12, 13, 14, 13, 12, 11, 12, 13)

    def at(x, y):
        if y >= peaks[x]:
            return ridge
        base = ramp(sky, y / 15)
        # a curtain hanging from above: brightest at its lower hem, which sways with x
        hem = 9 + round(1.6 * math.sin(x * 0.75 + 0.6))
        strength = 0.75 + 0.25 * math.sin(x * 1.9 + 2.0)
        if 2 <= y <= hem:
            rise = (hem - y) / (hem - 2)
            amount = strength * (1 - 0.7 * rise * rise)
            return mix(base, ramp(glow, 1 - rise), min(1.0, amount))
        if (x, y) in stars:
            return star
        return base

    return cape(cape_grid(at), edge=rgb("#050816"))


def gradient_fire():
    heat = hues("#2a0a0c", "#7a1414", "#c8301a", "#f06a1a", "#ffb12e", "#ffe98a")
    tongues = (2.0, 4.5, 1.5, 5.5, 3.0, 6.0, 2.5, 4.0, 1.0, 3.5)

    def at(x, y):
        t = (y + tongues[x] * 0.8) / 19.0
        return ramp(heat, t * t * 1.15)

    return cape(cape_grid(at), edge=rgb("#1e0808"))


NEAR_PINE = (0, 1, 1, 2, 1, 2, 2)  # half width per row: tiers of branches
FAR_PINE = (0, 1, 1, 2, 1, 2, 2, 3, 2, 3, 3, 3, 3)


def gradient_forest():
    sky = hues("#fbeec0", "#e4ecbc", "#b9dcc0")
    far, near, lit, trunk, ground = hues("#a3c8b0", "#214a36", "#3a7552", "#4a3424", "#1b3326")
    far_trees = ((4, 2), (0, 4), (9, 1))
    near_trees = ((2, 7), (7, 4))

    def pine(trees, widths, x, y):
        """-1 or 1 for the side of a pine (x, y) is on, 0 on its axis, "trunk", or None."""
        for cx, top in trees:
            r = y - top
            if 0 <= r < len(widths) and abs(x - cx) <= widths[r]:
                return (x > cx) - (x < cx)
            if r >= len(widths) and x == cx:
                return "trunk"
        return None

    def at(x, y):
        if y >= 14:
            return ground if y == 15 or x % 3 else mix(ground, near, 0.5)
        side = pine(near_trees, NEAR_PINE, x, y)
        if side is not None:
            return trunk if side == "trunk" else lit if side < 0 else near
        if pine(far_trees, FAR_PINE, x, y) is not None:
            return far
        return ramp(sky, y / 13)

    return cape(cape_grid(at), edge=scale(near, 0.8))


def gradient_rainbow():
    def at(x, y):
        r, g, b = colorsys.hsv_to_rgb(y / 16 * 0.82, 0.55, 0.97)
        return (round(r * 255), round(g * 255), round(b * 255))

    return cape(cape_grid(at), edge=rgb("#5a4a78"))


STAR = [
    "....##....",
    "...####...",
    "...####...",
    "##########",
    ".########.",
    "..######..",
    "..######..",
    ".###..###.",
    ".##....##.",
]

HEART = [
    ".aa..ab.",
    "awaaaabb",
    "aaaaaabb",
    "aaaaaabb",
    ".aaaabb.",
    "..aabb..",
    "...ab...",
]

BOLT = [
    "...aaaa",
    "..aaab.",
    "..aab..",
    ".aaab..",
    ".aaaaaa",
    "aaaaab.",
    "...ab..",
    "..aab..",
    "..ab...",
    ".ab....",
    ".a.....",
]

MOON = [
    "..aaaa..",
    ".aaab...",
    "aaab....",
    "aaab....",
    "aaab....",
    "aaaab...",
    ".aaaab..",
    "..aaaaa.",
]

SUN = [
    "....rr....",
    ".r......r.",
    "...ssss...",
    "..swwsss..",
    "rrswssssrr",
    "rrssssssrr",
    "..ssssss..",
    "...ssss...",
    ".r......r.",
    "....rr....",
]

GEM = [
    "..aaww..",
    ".aawwbb.",
    "aawwabbc",
    "bbbbcccc",
    ".abbbcc.",
    "..abcc..",
    "...bc...",
]

CROWN = [
    "g..gg..g",
    "g..gg..g",
    "gg.gg.gg",
    "gggggggg",
    "grgbbgrg",
    "gggggggg",
    "eeeeeeee",
]

FLAME = [
    "...o....",
    "...oo...",
    "..ooo...",
    "..oooo..",
    ".ooooo..",
    ".oomooo.",
    ".ommooo.",
    "oommmoo.",
    "ommymmoo",
    "ommyymmo",
    ".omyymo.",
    "..oooo..",
]

LEAF = [
    "......ll",
    "....lllv",
    "...lllvl",
    "..lllvll",
    ".lllvlld",
    ".llvlldd",
    ".lvllld.",
    ".vllld..",
    "s.ddd...",
    "s.......",
]

SNOWFLAKE = [
    "....ww....",
    "..w.ww.w..",
    "...wwww...",
    "w...ww...w",
    ".c..ww..c.",
    "..cwwwwc..",
    "..cwwwwc..",
    ".c..ww..c.",
    "w...ww...w",
    "...wwww...",
    "..w.ww.w..",
    "....ww....",
]

ANCHOR = [
    "...aa...",
    "..a..a..",
    "...aa...",
    ".aaaaaa.",
    "...aa...",
    "...aa...",
    "...aa...",
    "a..aa..a",
    "aa.aa.aa",
    ".aaaaaa.",
    "..aaaa..",
]

SHIELD = [
    "gggggggg",
    "grrrwwwg",
    "grrrwwwg",
    "grrgwwwg",
    "grrrwwwg",
    "grrrwwwg",
    ".grrwwg.",
    ".grrwwg.",
    "..grwg..",
    "...gg...",
]


def emblem_star():
    front = vertical(hues("#24386e", "#111a3a"))
    gold, shade = hues("#ffd54a", "#e8a820")
    art = [row[:5].replace("#", "a") + row[5:].replace("#", "b") for row in STAR]  # lit on the left
    stamp(front, art, {"a": gold, "b": shade}, y0=3, outline=rgb("#0a0f24"))
    return cape(front, back=plain(rgb("#111a3a")), edge=shade)


def emblem_heart():
    front = vertical(hues("#fbd3de", "#eea2b8"))
    palette = dict(zip("wab", hues("#ffc2cd", "#e0263f", "#b01c33")))
    stamp(front, HEART, palette, x0=1, y0=4, outline=rgb("#7a1029"))
    return cape(front, back=plain(rgb("#d98aa2")), edge=rgb("#b01c33"))


def emblem_lightning():
    front = vertical(hues("#4a3580", "#1f1540"))
    palette = dict(zip("ab", hues("#ffe14d", "#f2a705")))
    stamp(front, BOLT, palette, x0=2, y0=2, outline=rgb("#120b26"))
    return cape(front, back=plain(rgb("#1f1540")), edge=rgb("#f2a705"))


def emblem_moon():
    night = hues("#0f1f3d", "#1d2f5a")
    front = vertical(night)
    for x, y in ((7, 2), (8, 9), (1, 13), (6, 12), (8, 14), (2, 1)):
        front[y][x] = rgb("#f4f0d0") if (x + y) % 3 else rgb("#9fb0d8")
    palette = dict(zip("ab", hues("#f4ecc2", "#cdbf86")))
    stamp(front, MOON, palette, x0=1, y0=4)
    return cape(front, back=plain(night[0]), edge=rgb("#0a1428"))


def emblem_sun():
    front = vertical(hues("#6cc1f0", "#c9ecfb"))
    palette = dict(zip("rsw", hues("#ff9f1c", "#ffcc33", "#fff3b0")))
    stamp(front, SUN, palette, y0=3)
    return cape(front, back=plain(rgb("#4f9fd0")), edge=rgb("#e88a10"))


def emblem_gem():
    front = vertical(hues("#3b4252", "#1c2029"))
    palette = dict(zip("abcw", hues("#bff6ff", "#5fd4f0", "#1e8fb8", "#ffffff")))
    stamp(front, GEM, palette, y0=4, outline=rgb("#0d3b52"))
    front[3][1] = front[12][8] = rgb("#e8f6ff")  # glints
    return cape(front, back=plain(rgb("#1c2029")), edge=rgb("#5fd4f0"))


def emblem_crown():
    front = vertical(hues("#6a3299", "#3a1a58"))
    palette = dict(zip("grbe", hues("#f5c542", "#e23b4a", "#3b7de2", "#f6f0e4")))
    stamp(front, CROWN, palette, y0=4, outline=rgb("#2a0f40"))
    for x in range(10):
        front[15][x] = rgb("#f5c542")
    return cape(front, back=plain(rgb("#3a1a58")), edge=rgb("#c9962a"))


def emblem_flame():
    front = vertical(hues("#2c2a30", "#141317"))
    palette = dict(zip("omy", hues("#e8431f", "#ff9a1f", "#ffe066")))
    stamp(front, FLAME, palette, x0=1, y0=2, outline=rgb("#5a1408"))
    return cape(front, back=plain(rgb("#141317")), edge=rgb("#e8431f"))


def emblem_leaf():
    front = vertical(hues("#f6efd6", "#e2d3a6"))
    palette = dict(zip("lvds", hues("#62ad45", "#2f6b24", "#3e8530", "#7a5230")))
    stamp(front, LEAF, palette, x0=1, y0=3, outline=rgb("#b6a676"))
    return cape(front, back=plain(rgb("#c9b98a")), edge=rgb("#4f7f32"))


def emblem_snowflake():
    front = vertical(hues("#5aa2dc", "#1f4f8f"))
    stamp(front, SNOWFLAKE, dict(zip("wc", hues("#ffffff", "#cfeaff"))), y0=2)
    return cape(front, back=plain(rgb("#1f4f8f")), edge=rgb("#e8f6ff"))


def emblem_anchor():
    navy, cream, red = hues("#1d3557", "#f1faee", "#e63946")
    front = plain(navy)
    stamp(front, ANCHOR, {"a": cream}, y0=2)
    for x in range(10):
        front[14][x], front[15][x] = cream, red
    return cape(front, back=plain(scale(navy, 0.8)), edge=red)


def emblem_shield():
    front = vertical(hues("#8e949e", "#5a5f68"))
    palette = dict(zip("grw", hues("#f0c24a", "#b3262e", "#eeeae0")))
    stamp(front, SHIELD, palette, y0=3, outline=rgb("#2d3036"))
    return cape(front, back=plain(rgb("#4c5058")), edge=rgb("#2d3036"))


def pattern_checker():
    a, b = hues("#1f8a8a", "#f4efe1")
    return cape(cape_grid(lambda x, y: a if (x // 2 + y // 2) % 2 else b), edge=scale(a, 0.6))


def pattern_stripes():
    a, b = hues("#ff7a3d", "#2b2d42")
    return cape(cape_grid(lambda x, y: a if (x + y) % 4 < 2 else b), edge=b)


def pattern_dots():
    base, dot = hues("#d62f41", "#fdf0d5")

    def at(x, y):
        row = y // 4
        lx, ly = (x + (0 if row % 2 else 2)) % 5, y % 4
        return dot if lx in (1, 2) and ly in (1, 2) else base

    return cape(cape_grid(at), edge=scale(base, 0.6))


def pattern_zigzag():
    bands = hues("#f4a261", "#e9c46a", "#2a9d8f", "#264653")
    return cape(cape_grid(lambda x, y: bands[((y + abs(x % 4 - 2)) // 2) % 4]), edge=bands[3])


def pattern_plaid():
    base, green, navy, gold = hues("#a3222f", "#1e4d33", "#1f2a4a", "#f2c14e")

    def stripe(i, wide, thin):
        if i % 8 in wide:
            return green if i % 8 == wide[0] else navy
        return gold if i % 8 == thin else None

    def at(x, y):
        v = stripe(x + 1, (2, 3), 6)
        h = stripe(y, (2, 3), 6)
        if v and h:
            return mix(v, h, 0.5)
        if v or h:
            return mix(base, v or h, 0.75)
        return base

    return cape(cape_grid(at), edge=rgb("#1e2a22"))


def pattern_waves():
    sea = hues("#ffffff", "#9fe2f4", "#3f9fd8", "#1c5a96")  # crest to trough

    def at(x, y):
        return sea[(y + round(1.2 * math.sin(2 * math.pi * (x + 0.5) / 10))) % 4]

    return cape(cape_grid(at), edge=sea[3])


def pattern_bricks():
    mortar = rgb("#dacdb9")
    clays = hues("#a4452c", "#b5533a", "#93402a", "#ad4a30")
    rng = random.Random(11)
    shades = [[rng.choice(clays) for _ in range(4)] for _ in range(6)]

    def at(x, y):
        row = y // 3
        if y % 3 == 2:
            return mortar
        shifted = x + (0 if row % 2 else 2)
        if shifted % 5 == 4:
            return mortar
        colour = shades[row][shifted // 5]
        return scale(colour, 1.12) if y % 3 == 0 and shifted % 5 == 0 else colour

    return cape(cape_grid(at), edge=rgb("#6b2c1d"))


def pattern_scales():
    palette = dict(zip("lmdr", hues("#b0f2cc", "#5cc890", "#34966a", "#17523a")))
    return cape(cape_grid(lambda x, y: palette[SCALES[(y + 1) % 6][(x + 5) % 6]]), edge=palette["r"])


CATALOGUE = [
    ("tricolour", flag_tricolour),
    ("three bands", flag_bands),
    ("bicolour", flag_bicolour),
    ("nordic cross", flag_nordic_cross),
    ("diagonal band", flag_diagonal_band),
    ("saltire", flag_saltire),
    ("sunset", gradient_sunset),
    ("ocean", gradient_ocean),
    ("aurora", gradient_aurora),
    ("fire", gradient_fire),
    ("forest", gradient_forest),
    ("rainbow", gradient_rainbow),
    ("star", emblem_star),
    ("heart", emblem_heart),
    ("lightning", emblem_lightning),
    ("crescent moon", emblem_moon),
    ("sun", emblem_sun),
    ("gem", emblem_gem),
    ("crown", emblem_crown),
    ("flame", emblem_flame),
    ("leaf", emblem_leaf),
    ("snowflake", emblem_snowflake),
    ("anchor", emblem_anchor),
    ("shield", emblem_shield),
    ("checker", pattern_checker),
    ("diagonal stripes", pattern_stripes),
    ("polka dots", pattern_dots),
    ("zig-zag", pattern_zigzag),
    ("plaid", pattern_plaid),
    ("waves", pattern_waves),
    ("bricks", pattern_bricks),
    ("scales", pattern_scales),
]


# Character skins: 64 x 64, inner layer at the first (u, v), outer layer at the second.

BODY_BOXES = {
    "head": ((0, 0), (32, 0), (8, 8, 8)),
    "body": ((16, 16), (16, 32), (8, 12, 4)),
    "right arm": ((40, 16), (40, 32), (4, 12, 4)),
    "left arm": ((32, 48), (48, 48), (4, 12, 4)),
    "right leg": ((0, 16), (0, 32), (4, 12, 4)),
    "left leg": ((16, 48), (0, 48), (4, 12, 4)),
}

# light from above and in front
FACE_LIGHT = {"top": 1.08, "front": 1.0, "right": 0.9, "left": 0.9, "back": 0.82, "bottom": 0.72}

SKIN, SKIN_DARK = hues("#e9b898", "#d49c7c")
HAIR, HAIR_LIGHT = hues("#5e2618", "#7c3622")
EYE_WHITE, IRIS, MOUTH, BROW, CHEEK = hues("#f6f3ee", "#3a5f96", "#a8544a", "#4a1e13", "#eba5a0")
HOODIE, HOODIE_DARK, STRING = hues("#3f9150", "#2e6e3c", "#ece6d3")
JEANS, JEANS_DARK = hues("#2d4170", "#223257")
BOOT, BOOT_DARK, SOLE = hues("#7a4a2a", "#5e3820", "#33200f")

FACE_FRONT = [
    "HHHHHHHH",
    "HHLHHHHH",
    "HHHHHssH",
    "HbbssbbH",
    "swissiws",
    "spssssps",
    "sssmmsss",
    "ssssssss",
]

HEAD_SIDE = [  # the right side; column 7 touches the face
    "HHHLHHHH",
    "HHHHHHLH",
    "HHHHHHHs",
    "HHHHHsss",
    "HHHHeess",
    "HHHHesss",
    "HHHsssss",
    "HHssssss",
]

HEAD_KEYS = {
    "H": HAIR,
    "L": HAIR_LIGHT,
    "s": SKIN,
    "b": BROW,
    "w": EYE_WHITE,
    "i": IRIS,
    "m": MOUTH,
    "e": SKIN_DARK,
    "p": CHEEK,
}


def character_inner(piece, face, x, y):
    if piece == "head":
        if face == "front":
            return HEAD_KEYS[FACE_FRONT[y][x]]
        if face in ("right", "left"):
            row = HEAD_SIDE[y] if face == "right" else HEAD_SIDE[y][::-1]
            return HEAD_KEYS[row[x]]
        if face == "bottom":
            return SKIN_DARK if 2 <= x <= 5 else HAIR
        return HAIR_LIGHT if (x * 3 + y * 5) % 11 == 0 else HAIR
    if piece == "body":
        if face == "bottom":
            return JEANS
        if y == 11:
            return HOODIE_DARK  # the hem
        if face == "front":
            if y == 0 and 3 <= x <= 4:
                return SKIN  # the neckline
            if y == 0 and x in (2, 5) or y == 1 and x in (3, 4):
                return HOODIE_DARK  # the collar
            if 1 <= y <= 4 and x in (2, 5):
                return STRING
            if y in (6, 9) and 1 <= x <= 6 or y in (7, 8) and x in (1, 6):
                return HOODIE_DARK  # the pocket
        if face == "back" and y <= 2:  # the hood, lying flat
            return HOODIE_DARK if y == 2 or x in (1, 6) else mix(HOODIE, HOODIE_DARK, 0.4)
        return HOODIE
    if piece in ("right arm", "left arm"):
        if face == "bottom":
            return SKIN
        if face == "top":
            return HOODIE
        if y >= 10:
            return SKIN
        return HOODIE_DARK if y == 9 else HOODIE
    # legs
    if face == "top":
        return JEANS
    if face == "bottom":
        return SOLE
    if y == 11:
        return SOLE
    if y >= 9:
        return BOOT_DARK if y == 9 else BOOT
    inner = (x == 3) if piece == "right leg" else (x == 0)
    if face == "front" and inner or y == 8:
        return JEANS_DARK  # between the legs; the turn-up over the boots
    return JEANS


def character_outer(piece, face, x, y):
    """The outer layer is mostly clear: the hood's rim, the cuffs and the boot tops stand out."""
    if piece == "head":
        # the hood, pushed down, rests on the back of the neck
        if face == "back" and y >= 6:
            return HOODIE_DARK if y == 7 else HOODIE
        if face == "right" and y == 7 and x <= 3 or face == "left" and y == 7 and x >= 4:
            return HOODIE
    elif face in ("front", "back", "right", "left") and y == 9:
        if piece.endswith("arm"):
            return mix(HOODIE_DARK, HOODIE, 0.3)
        if piece.endswith("leg"):
            return mix(BOOT, BOOT_DARK, 0.3)
    return None


def character():
    picture = Picture(64, 64)
    rng = random.Random(5)
    for piece, (inner, outer, box) in BODY_BOXES.items():

        def inner_at(face, x, y):
            # cloth and hair are never quite flat: a slight grain, the same every run
            grain = 1 + rng.uniform(-0.035, 0.035)
            return scale(character_inner(piece, face, x, y), FACE_LIGHT[face] * grain)

        def outer_at(face, x, y):
            colour = character_outer(piece, face, x, y)
            return None if colour is None else scale(colour, FACE_LIGHT[face])

        paint_box(picture, inner[0], inner[1], box, inner_at)
        paint_box(picture, outer[0], outer[1], box, outer_at)
    return picture


def blank_character():
    picture = Picture(64, 32)
    tone = rgb("#d8cfc6")
    for piece in ("head", "body", "right arm", "right leg"):
        (u, v), _, box = BODY_BOXES[piece]
        paint_box(picture, u, v, box, lambda face, x, y: scale(tone, 0.5 + 0.5 * FACE_LIGHT[face]))
    return picture


# Assembly


def capes_picture(cape_design=None, wing_design=None):
    picture = Picture(64, 32)
    if cape_design:
        cape_design.paint(picture, 0, 0)
    if wing_design:
        wing_design.paint(picture, WING_U, 0)
    return picture


def bare(design):
    w, h, d = design.box
    picture = Picture(2 * (w + d), h + d)
    design.paint(picture, 0, 0)
    return picture


def pictures():
    """Resource name -> Picture."""
    out = {}
    with_wing = capes_picture(blank_cape(), blank_wing())
    out["cape/e0"] = bare(blank_cape())
    out["cape/e1"] = with_wing
    out["cape/e2"] = with_wing.enlarged(8)
    out["cape/e3"] = with_wing
    out["elytra/empty"] = Picture(24, 22)
    out["elytra/default"] = capes_picture(default_cape(), default_wing())
    out["cape/p0"] = Picture(22, 17)
    out["cape/p1"] = capes_picture(None, default_wing())
    out["cape/p2"] = Picture(512, 256)
    out["cape/p3"] = capes_picture(blank_cape(), None)
    for i, (_, design) in enumerate(CATALOGUE):
        out["catalogue/%d" % i] = bare(design())
    out["Skins/steve"] = character()
    out["Skins/blank"] = blank_character()
    for name in ("empty", "disk_tmp", "internet_tmp"):
        out["Skins/" + name] = Picture(64, 64)
    return out


def main():
    for name, picture in pictures().items():
        path = os.path.join(ASSETS, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(picture.png())


if __name__ == "__main__":
    main()
