#!/usr/bin/env python3
"""Writes the built-in skins of the animated preview under assets/Skins/: "Skins/0" (64 x 64,
4-pixel-wide arms), "Skins/1" (64 x 64, slim 3-pixel arms) and "Skins/2" (the older 64 x 32
picture: one arm and one leg, the hat layer only).

    tools/make_skins.py

Standard library only; the same bytes on every run. It draws with the nets and helpers of
make_pictures.py; each skin is a palette on one pattern: hair, a face, a top with a belt, trousers
and shoes, every face of the inner layer lit from above and in front.
"""

import os
import random

import make_pictures as mp
from make_pictures import hues, mix, scale

FACE = [
    "HHHHHHHH",
    "HHHHHHHH",
    "HssssssH",
    "sbbssbbs",
    "swissiws",
    "ssssssss",
    "sssmmsss",
    "ssssssss",
]


def palette(skin, hair, top, trim, trousers, shoes, eyes):
    s, h, t, r, p, f, e = hues(skin, hair, top, trim, trousers, shoes, eyes)
    return {"s": s, "H": h, "top": t, "trim": r, "legs": p, "shoes": f, "i": e,
            "b": scale(h, 0.8), "w": (240, 238, 232), "m": scale(s, 0.72)}


def inner(colours, piece, face, x, y, box):
    w, h, d = box
    if piece == "head":
        if face == "front":
            return colours[FACE[y][x]]
        if face in ("right", "left"):
            return colours["H"] if y < 3 or (face == "right" and x < 3) or (face == "left" and x > 4) else colours["s"]
        if face == "bottom":
            return colours["s"]
        return colours["H"]
    if piece == "body":
        if face == "bottom":
            return colours["legs"]
        if y == 8:
            return colours["trim"]  # the belt
        if y > 8:
            return colours["legs"]
        if face == "front" and y == 0 and 3 <= x <= 4:
            return colours["s"]
        return colours["top"]
    if piece.endswith("arm"):
        if face == "bottom" or y >= 9 and face != "top":
            return colours["s"]
        return colours["trim"] if y == 4 and face != "top" else colours["top"]
    if face == "bottom" or y >= 10 and face != "top":
        return colours["shoes"]
    return colours["legs"]


def outer(colours, piece, face, x, y):
    """A headband on the hat layer, the rest clear."""
    if piece == "head" and face in ("front", "back", "right", "left") and y == 2:
        return colours["trim"]
    return None


def skin(colours, arm, tall, seed):
    picture = mp.Picture(64, 64 if tall else 32)
    rng = random.Random(seed)
    boxes = dict(mp.BODY_BOXES)
    for name in ("right arm", "left arm"):
        a, b, (_, h, d) = boxes[name]
        boxes[name] = (a, b, (arm, h, d))
    pieces = boxes if tall else {k: boxes[k] for k in ("head", "body", "right arm", "right leg")}
    for piece, (at_inner, at_outer, box) in pieces.items():

        def inner_at(face, x, y):
            grain = 1 + rng.uniform(-0.03, 0.03)
            return scale(inner(colours, piece, face, x, y, box), mp.FACE_LIGHT[face] * grain)

        def outer_at(face, x, y):
            colour = outer(colours, piece, face, x, y)
            return None if colour is None else scale(colour, mp.FACE_LIGHT[face])

        mp.paint_box(picture, at_inner[0], at_inner[1], box, inner_at)
        if tall or piece == "head":
            mp.paint_box(picture, at_outer[0], at_outer[1], box, outer_at)
    return picture


def skins():
    return {
        "Skins/0": skin(palette("#c98e6b", "#2b1d14", "#c2572b", "#e9c46a", "#3b4a5a", "#4a3020", "#2f6f4f"), 4, True, 10),
        "Skins/1": skin(palette("#f0c9a8", "#b8742f", "#5a6fb8", "#f2f2f2", "#39404d", "#7a2e3a", "#4a3a8a"), 3, True, 11),
        "Skins/2": skin(palette("#a86f4c", "#141414", "#2f7f7a", "#d0d0d0", "#5b4632", "#222222", "#5a3a1a"), 4, False, 12),
    }


def main():
    for name, picture in skins().items():
        path = os.path.join(mp.ASSETS, name + ".png")
        with open(path, "wb") as out:
            out.write(picture.png())


if __name__ == "__main__":
    main()
