#!/usr/bin/env python3
"""Writes the ready-made designs under assets/: the collection "cape/0" .. "cape/69" (64 x 32
pictures, a cape with the elytra wing that matches it) and the catalogue capes from 32 on
("catalogue/32" ..., 22 x 17).

    tools/make_collection.py

Standard library only; the same bytes on every run. It draws with the nets and helpers of
make_pictures.py: the cape is the box 10 x 16 x 1 at (0, 0), one wing the box 10 x 20 x 2 at
(22, 0). Each design is a look: a function (x, y, w, h) -> colour for an outer face of w x h
pixels, drawn on the cape's outer face (10 x 16) and on the wing's outer face (10 x 20), so cape
and wing carry the same design; inner faces are the mirrored outer face in shade, edges one colour.
"""

import math
import os
import random

import make_pictures as mp
from make_pictures import hues, mix, ramp, rgb, scale

# --- looks: fn(x, y, w, h) -> colour --------------------------------------------------------------


def vbands(*colours):
    cs = hues(*colours)
    return lambda x, y, w, h: cs[min(len(cs) - 1, x * len(cs) // w)]


def hbands(*colours):
    cs = hues(*colours)
    return lambda x, y, w, h: cs[min(len(cs) - 1, y * len(cs) // h)]


def nordic(field, cross, rim=None):
    f, c = rgb(field), rgb(cross)
    r = rgb(rim) if rim else None

    def at(x, y, w, h):
        cy = h * 2 // 5
        dx, dy = abs(x - 3.5), abs(y - cy + 0.5)
        if dx < 1 or dy < 1:
            return c
        if r and (dx < 2 or dy < 2):
            return r
        return f

    return at


def saltire(field, cross):
    f, c = rgb(field), rgb(cross)

    def at(x, y, w, h):
        u, v = (x + 0.5) / w, (y + 0.5) / h
        return c if abs(u - v) < 0.12 or abs(u + v - 1) < 0.12 else f

    return at


def chevrons(*colours, step=3):
    cs = hues(*colours)
    return lambda x, y, w, h: cs[((y + abs(2 * x - w + 1) // 2) // step) % len(cs)]


def diagonal(*colours, width=2):
    cs = hues(*colours)
    return lambda x, y, w, h: cs[((x + y) // width) % len(cs)]


def split(a, b, line=None):
    ca, cb = rgb(a), rgb(b)
    cl = rgb(line) if line else None

    def at(x, y, w, h):
        d = (x + 0.5) / w - (1 - (y + 0.5) / h)
        if cl is not None and abs(d) < 0.09:
            return cl
        return ca if d < 0 else cb

    return at


def gradient(*colours, dither=True):
    cs = hues(*colours)

    def at(x, y, w, h):
        t = y / (h - 1)
        if dither and (x + y) % 2:
            t = min(1.0, t + 0.5 / h)  # a soft two-pixel checker keeps the steps from banding
        return ramp(cs, t)

    return at


def sunset(sky, sun, sea):
    base = gradient(*sky)
    s, water = rgb(sun), hues(*sea)

    def at(x, y, w, h):
        horizon = h * 5 // 8
        if y >= horizon:
            c = ramp(water, (y - horizon) / max(1, h - horizon - 1))
            return mix(c, s, 0.35) if abs(x - (w - 1) / 2) < 1.5 - (y - horizon) * 0.15 and y % 2 == 0 else c
        if (x - (w - 1) / 2) ** 2 + (y - horizon + 1) ** 2 <= 9:
            return s
        return base(x, y, w, horizon)

    return at


def night_sky(top, bottom, star="#fff6d8", seed=1):
    base = gradient(top, bottom)
    st = rgb(star)

    def at(x, y, w, h):
        rng = random.Random(seed * 7919 + y * 131 + x * 17 + h)
        if rng.random() < 0.07:
            return st if rng.random() < 0.6 else mix(st, base(x, y, w, h), 0.5)
        return base(x, y, w, h)

    return at


def checker(a, b, size=2):
    ca, cb = rgb(a), rgb(b)
    return lambda x, y, w, h: ca if (x // size + y // size) % 2 else cb


def dots(base, dot, spacing=4):
    cb, cd = rgb(base), rgb(dot)

    def at(x, y, w, h):
        row = y // spacing
        lx = (x + (spacing // 2 if row % 2 else 0)) % spacing
        return cd if lx in (1, 2) and y % spacing in (1, 2) else cb

    return at


def zigzag(*colours):
    cs = hues(*colours)
    return lambda x, y, w, h: cs[((y + abs(x % 4 - 2)) // 2) % len(cs)]


def plaid(base, a, b, thin):
    cbase, ca, cb, ct = hues(base, a, b, thin)

    def stripe(i):
        k = i % 8
        return ca if k == 2 else cb if k == 3 else ct if k == 6 else None

    def at(x, y, w, h):
        v, u = stripe(x + 1), stripe(y)
        if v and u:
            return mix(v, u, 0.5)
        if v or u:
            return mix(cbase, v or u, 0.75)
        return cbase

    return at


def waves(*colours):
    cs = hues(*colours)
    return lambda x, y, w, h: cs[(y + round(1.2 * math.sin(2 * math.pi * (x + 0.5) / 10))) % len(cs)]


def scales_look(light, mid, dark, rim):
    palette = dict(zip("lmdr", hues(light, mid, dark, rim)))
    return lambda x, y, w, h: palette[mp.SCALES[(y + 1) % 6][(x + 5) % 6]]


def argyle(a, b, line):
    ca, cb, cl = hues(a, b, line)

    def at(x, y, w, h):
        u, v = (x + 0.5) % 5 - 2.5, (y + 0.5) % 8 - 4
        inside = abs(u) / 2.5 + abs(v) / 4 <= 1
        cell = ((x + 2) // 5 + (y // 8)) % 2
        if (x + y) % 5 == 0 and (x - y) % 5 == 0:
            return cl
        return (ca if cell else cb) if inside else (cb if cell else ca)

    return at


def target(*colours):
    cs = hues(*colours)

    def at(x, y, w, h):
        d = min(x, y, w - 1 - x, h - 1 - y)
        return cs[d % len(cs)]

    return at


def bricks(clay, mortar, seed=11):
    clays = [scale(rgb(clay), k) for k in (0.9, 1.0, 1.08, 0.95)]
    m = rgb(mortar)

    def at(x, y, w, h):
        row = y // 3
        if y % 3 == 2:
            return m
        shifted = x + (0 if row % 2 else 2)
        if shifted % 5 == 4:
            return m
        return clays[random.Random(seed + row * 13 + shifted // 5).randrange(4)]

    return at


def circuit(board, trace, pad):
    cb, ct, cp = hues(board, trace, pad)

    def at(x, y, w, h):
        if (x % 4 == 1 and y % 6 < 4) or (y % 6 == 3 and x % 4 < 3):
            return cp if (x % 4 == 1 and y % 6 == 0) else ct
        return cb

    return at


def rays(a, b, centre=None):
    ca, cb = rgb(a), rgb(b)
    cc = rgb(centre) if centre else None

    def at(x, y, w, h):
        cx, cy = (w - 1) / 2, h * 0.35
        if cc is not None and (x - cx) ** 2 + (y - cy) ** 2 <= 4:
            return cc
        angle = math.atan2(y - cy, x - cx)
        return ca if int((angle + math.pi) / (math.pi / 6)) % 2 else cb

    return at


def camo(*colours, seed=5):
    cs = hues(*colours)

    def blob(x, y, s):
        return sum(
            math.sin((x * a + y * b) * 0.9 + p)
            for a, b, p in (
                (s.random(), s.random(), s.random() * 6),
                (s.random(), -s.random(), s.random() * 6),
                (-s.random(), s.random(), s.random() * 6),
            )
        )

    def at(x, y, w, h):
        v = blob(x, y, random.Random(seed))
        return cs[min(len(cs) - 1, int((v + 3) / 6 * len(cs)))]

    return at


def emblem(look, art, palette, outline=None):
    """A look with a pixel art in its middle (a little above, on the tall wing)."""
    pal = {k: rgb(v) for k, v in palette.items()}
    line = rgb(outline) if outline else None
    width, height = len(art[0]), len(art)

    def at(x, y, w, h):
        x0, y0 = (w - width) // 2, max(1, (h - height) // 2 - (1 if h > 16 else 0))
        ax, ay = x - x0, y - y0
        if 0 <= ax < width and 0 <= ay < height and art[ay][ax] != ".":
            return pal[art[ay][ax]]
        if line is not None:
            for nx, ny in ((ax + 1, ay), (ax - 1, ay), (ax, ay + 1), (ax, ay - 1)):
                if 0 <= nx < width and 0 <= ny < height and art[ny][nx] != ".":
                    return line
        return look(x, y, w, h)

    return at


def lit_star():
    return [row[:5].replace("#", "a") + row[5:].replace("#", "b") for row in mp.STAR]


SKULL = [
    ".wwwwww.",
    "wwwwwwww",
    "wwwwwwww",
    "wkkwwkkw",
    "wkkwwkkw",
    "wwwkkwww",
    ".wwwwww.",
    "..w.w.w.",
]

EYE = [
    "..kkkkkk..",
    ".kwwwwwwk.",
    "kwwiiiiwwk",
    "kwwippiwwk",
    "kwwiiiiwwk",
    ".kwwwwwwk.",
    "..kkkkkk..",
]

TREE = [
    "....gg....",
    "...gggg...",
    "..gggdgg..",
    "...gggg...",
    "..ggdggg..",
    ".gggggggg.",
    "..ggggdg..",
    ".gggggggg.",
    "gggggdgggg",
    "....tt....",
    "....tt....",
]

DIAMOND = [
    "....a....",
    "...aab...",
    "..aaabb..",
    ".aaaabbb.",
    "aaaaabbbb",
    ".cccccdd.",
    "..cccdd..",
    "...cdd...",
    "....d....",
]

KEY = [
    ".ggg....",
    "g...g...",
    "g...gggg",
    "g...g.g.",
    ".ggg..g.",
]

ARROW = [
    "....a....",
    "...aaa...",
    "..aaaaa..",
    ".aaaaaaa.",
    "...aaa...",
    "...aaa...",
    "...aaa...",
    "...aaa...",
]

# --- the collection -------------------------------------------------------------------------------

# name, look, edge colour
COLLECTION = [
    ("verdant tricolour", vbands("#2f6b4f", "#f2ead3", "#c4573a"), "#3b3a36"),
    ("royal bands", hbands("#1f2f5c", "#e8b53a", "#a8263b"), "#131c38"),
    ("glacier cross", nordic("#1e4d8c", "#f4f1e8"), "#12305a"),
    ("ember cross", nordic("#b3262e", "#f2c14e", "#f6efe0"), "#6e161b"),
    ("harbour saltire", saltire("#1d3557", "#f1faee"), "#0f1d30"),
    ("meadow saltire", saltire("#f2e8c9", "#3e8530"), "#2c5e22"),
    ("sky over sand", hbands("#4f9fd0", "#e8d6a0"), "#2f6f9a"),
    ("night and gold", hbands("#141a33", "#141a33", "#d9a838", "#141a33", "#141a33"), "#d9a838"),
    ("coral chevrons", chevrons("#ff7a5c", "#fff1e0", "#2b6f77"), "#1d4b50"),
    ("alpine chevrons", chevrons("#f4f4f0", "#2f4858", "#86bbd8"), "#2f4858"),
    ("candy diagonal", diagonal("#ff8fb1", "#fff4f7"), "#d9587f"),
    ("hazard stripes", diagonal("#f2c200", "#1c1c1c"), "#1c1c1c"),
    ("midnight split", split("#14213d", "#fca311", "#e5e5e5"), "#0b1325"),
    ("forest split", split("#2d6a4f", "#d8f3dc"), "#1b4332"),
    ("dusk gradient", gradient("#2b1055", "#7597de", "#f9c5d1"), "#1d0b3a"),
    ("ocean gradient", gradient("#caf0f8", "#48cae4", "#0077b6", "#03045e"), "#03045e"),
    ("lava gradient", gradient("#fff3b0", "#ff9f1c", "#e63946", "#370617"), "#370617"),
    ("mint gradient", gradient("#f1fff8", "#8fe3c0", "#1f9e89"), "#167264"),
    ("aurora", gradient("#06141b", "#11493a", "#2fd39a", "#9a7dff", "#06141b"), "#06141b"),
    ("tropical sunset", sunset(("#ff6b6b", "#ffb86b", "#ffe29a"), "#fff6d0", ("#2a6f97", "#013a63")), "#013a63"),
    ("violet sunset", sunset(("#3d1e6d", "#c86b98", "#ffb5a7"), "#ffe5d9", ("#3d1e6d", "#1b0b33")), "#1b0b33"),
    ("starry night", night_sky("#050b24", "#1d2f6f", seed=2), "#050b24"),
    ("galaxy", night_sky("#12002b", "#5a189a", "#e0c3fc", seed=3), "#12002b"),
    ("teal checker", checker("#1f8a8a", "#f4efe1"), "#125454"),
    ("racing checker", checker("#111111", "#f5f5f5"), "#111111"),
    ("berry checker", checker("#7b2cbf", "#e0aaff", 1), "#3c096c"),
    ("cherry dots", dots("#d62f41", "#fdf0d5"), "#7a1725"),
    ("navy dots", dots("#1d3557", "#f1faee"), "#0f1d30"),
    ("lime dots", dots("#d9ed92", "#52b69a", 5), "#34a0a4"),
    ("desert zig-zag", zigzag("#f4a261", "#e9c46a", "#2a9d8f", "#264653"), "#264653"),
    ("neon zig-zag", zigzag("#0b0b1e", "#ff2e88", "#0b0b1e", "#2ef2ff"), "#0b0b1e"),
    ("highland plaid", plaid("#a3222f", "#1e4d33", "#1f2a4a", "#f2c14e"), "#1e2a22"),
    ("lumberjack plaid", plaid("#c1121f", "#111111", "#111111", "#f0e6d2"), "#111111"),
    ("glen plaid", plaid("#dad7cd", "#588157", "#344e41", "#a3b18a"), "#344e41"),
    ("sea waves", waves("#ffffff", "#9fe2f4", "#3f9fd8", "#1c5a96"), "#1c5a96"),
    ("sunset waves", waves("#ffe8a3", "#ffb26b", "#ff7b54", "#a13f5b"), "#6b2840"),
    ("dragon scales", scales_look("#b0f2cc", "#5cc890", "#34966a", "#17523a"), "#17523a"),
    ("golden scales", scales_look("#fff1b8", "#f2c14e", "#c98e1e", "#6e4a0b"), "#6e4a0b"),
    ("frost scales", scales_look("#f0fbff", "#a8dcf0", "#5fa8d3", "#1b4965"), "#1b4965"),
    ("red bricks", bricks("#a4452c", "#dacdb9"), "#6b2c1d"),
    ("castle stone", bricks("#8d99ae", "#4a4e69", seed=3), "#2b2d42"),
    ("argyle rose", argyle("#e5989b", "#6d597a", "#ffe5d9"), "#355070"),
    ("argyle moss", argyle("#588157", "#dad7cd", "#a44a3f"), "#344e41"),
    ("bullseye", target("#e63946", "#f1faee"), "#9d1c26"),
    ("deep rings", target("#03045e", "#0077b6", "#00b4d8", "#90e0ef"), "#03045e"),
    ("circuit board", circuit("#0b3d2e", "#3ddc97", "#f5f749"), "#06261c"),
    ("sunburst", rays("#ffbe0b", "#fb5607", "#fff3b0"), "#a63a03"),
    ("ocean burst", rays("#00b4d8", "#023e8a", "#caf0f8"), "#012a5e"),
    ("woodland camo", camo("#2d3a1f", "#4f6d30", "#8a9a5b", "#c2b280"), "#1f2815"),
    ("arctic camo", camo("#f8f9fa", "#ced4da", "#8d99ae", "#495057", seed=9), "#343a40"),
    ("gold star", emblem(gradient("#24386e", "#111a3a", dither=False), lit_star(),
                         {"a": "#ffd54a", "b": "#e8a820"}, "#0a0f24"), "#e8a820"),
    ("rose heart", emblem(gradient("#fbd3de", "#eea2b8", dither=False), mp.HEART,
                          {"w": "#ffc2cd", "a": "#e0263f", "b": "#b01c33"}, "#7a1029"), "#b01c33"),
    ("storm bolt", emblem(gradient("#4a3580", "#1f1540", dither=False), mp.BOLT,
                          {"a": "#ffe14d", "b": "#f2a705"}, "#120b26"), "#f2a705"),
    ("silver moon", emblem(night_sky("#0f1f3d", "#1d2f5a", seed=4), mp.MOON,
                           {"a": "#f4ecc2", "b": "#cdbf86"}), "#0a1428"),
    ("summer sun", emblem(gradient("#6cc1f0", "#c9ecfb", dither=False), mp.SUN,
                          {"r": "#ff9f1c", "s": "#ffcc33", "w": "#fff3b0"}), "#e88a10"),
    ("ice gem", emblem(gradient("#3b4252", "#1c2029", dither=False), mp.GEM,
                       {"a": "#bff6ff", "b": "#5fd4f0", "c": "#1e8fb8", "w": "#ffffff"}, "#0d3b52"), "#5fd4f0"),
    ("royal crown", emblem(gradient("#6a3299", "#3a1a58", dither=False), mp.CROWN,
                           {"g": "#f5c542", "r": "#e23b4a", "b": "#3b7de2", "e": "#f6f0e4"}, "#2a0f40"), "#c9962a"),
    ("phoenix flame", emblem(gradient("#2c2a30", "#141317", dither=False), mp.FLAME,
                             {"o": "#e8431f", "m": "#ff9a1f", "y": "#ffe066"}, "#5a1408"), "#e8431f"),
    ("autumn leaf", emblem(gradient("#f6efd6", "#e2d3a6", dither=False), mp.LEAF,
                           {"l": "#e07a2e", "v": "#8c3b12", "d": "#b85a1c", "s": "#6b4226"}, "#b6a676"), "#8c3b12"),
    ("snowfall", emblem(night_sky("#5aa2dc", "#1f4f8f", "#ffffff", seed=6), mp.SNOWFLAKE,
                        {"w": "#ffffff", "c": "#cfeaff"}), "#e8f6ff"),
    ("sailor anchor", emblem(hbands("#1d3557", "#1d3557", "#1d3557", "#1d3557", "#1d3557", "#1d3557", "#f1faee",
                                    "#e63946"), mp.ANCHOR, {"a": "#f1faee"}), "#e63946"),
    ("knight shield", emblem(gradient("#8e949e", "#5a5f68", dither=False), mp.SHIELD,
                             {"g": "#f0c24a", "r": "#b3262e", "w": "#eeeae0"}, "#2d3036"), "#2d3036"),
    ("pirate skull", emblem(gradient("#1b1b1b", "#3a3a3a", dither=False), SKULL,
                            {"w": "#f1ede4", "k": "#141414"}, "#000000"), "#b3262e"),
    ("watchful eye", emblem(gradient("#3a0ca3", "#7209b7", dither=False), EYE,
                            {"k": "#10002b", "w": "#f8f7ff", "i": "#4cc9f0", "p": "#10002b"}), "#10002b"),
    ("winter pine", emblem(night_sky("#dff3ff", "#9fd3f5", "#ffffff", seed=8), TREE,
                           {"g": "#2d6a4f", "d": "#1b4332", "t": "#6b4226"}), "#1b4332"),
    ("ruby", emblem(gradient("#2b0a12", "#5c1424", dither=False), DIAMOND,
                    {"a": "#ff8fa3", "b": "#e5383b", "c": "#c9184a", "d": "#800f2f"}, "#1a050b"), "#e5383b"),
    ("emerald", emblem(gradient("#0b2b20", "#14513a", dither=False), DIAMOND,
                       {"a": "#b7efc5", "b": "#4ad66d", "c": "#25a244", "d": "#155d27"}, "#06170f"), "#4ad66d"),
    ("golden key", emblem(gradient("#5e3023", "#2b160f", dither=False), KEY, {"g": "#f2c14e"}, "#1a0d08"),
     "#c9962a"),
    ("skyward arrow", emblem(chevrons("#14213d", "#1f3a6e", step=4), ARROW, {"a": "#fca311"}, "#0b1325"),
     "#fca311"),
    ("rainbow", hbands("#e63946", "#f4a261", "#f9dc5c", "#52b788", "#3a86ff", "#7b2cbf"), "#2b2d42"),
]

assert len(COLLECTION) == 70, len(COLLECTION)

# Catalogue capes beyond the 32 of make_pictures.py: name, look, edge colour.
MORE_CATALOGUE = [
    ("chevrons", chevrons("#ff7a5c", "#fff1e0", "#2b6f77"), "#1d4b50"),
    ("argyle", argyle("#e5989b", "#6d597a", "#ffe5d9"), "#355070"),
    ("bullseye", target("#e63946", "#f1faee"), "#9d1c26"),
    ("starry night", night_sky("#050b24", "#1d2f6f", seed=2), "#050b24"),
    ("split", split("#14213d", "#fca311", "#e5e5e5"), "#0b1325"),
    ("sunburst", rays("#ffbe0b", "#fb5607", "#fff3b0"), "#a63a03"),
    ("camo", camo("#2d3a1f", "#4f6d30", "#8a9a5b", "#c2b280"), "#1f2815"),
    ("circuit", circuit("#0b3d2e", "#3ddc97", "#f5f749"), "#06261c"),
]

FIRST_NEW_CATALOGUE = len(mp.CATALOGUE)


def face(look, w, h):
    return mp.grid(w, h, lambda x, y: look(x, y, w, h))


def cape_design(look, edge):
    return mp.cape(face(look, 10, 16), edge=rgb(edge))


def wing_design(look, edge):
    # The wing's outer face is the net's back; the net's front faces the wearer.
    outer = face(look, 10, 20)
    return mp.Design(mp.WING_BOX, mp.mirrored_dark(outer, 0.78), outer, rgb(edge))


def pictures():
    out = {}
    for number, (_, look, edge) in enumerate(COLLECTION):
        out["cape/%d" % number] = mp.capes_picture(cape_design(look, edge), wing_design(look, edge))
    for offset, (_, look, edge) in enumerate(MORE_CATALOGUE):
        out["catalogue/%d" % (FIRST_NEW_CATALOGUE + offset)] = mp.bare(cape_design(look, edge))
    return out


def main():
    for name, picture in pictures().items():
        path = os.path.join(mp.ASSETS, name + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(picture.png())
    # The names the big view shows: one "<number> <name>" a line.
    with open(os.path.join(mp.ASSETS, "cape", "names.txt"), "w", newline="\n") as out:
        for number, (name, _, _) in enumerate(COLLECTION):
            out.write("%d %s\n" % (number, name))


if __name__ == "__main__":
    main()
