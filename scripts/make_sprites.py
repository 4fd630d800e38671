#!/usr/bin/env python3
"""Draws the build's sprites and icons into assets/sprites/ (there is no art for them).

Each sprite is a few anti-aliased shapes (signed distances), written as an RGBA PNG with the
standard library only. Run again after changing a shape: python3 scripts/make_sprites.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")


def write_png(path, width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a) in 0..255."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def polygon(points):
    def d(x, y):
        inside = False
        best = 1e9
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            px, py = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * px + (y - ay) * py) / (px * px + py * py)))
            best = min(best, math.hypot(x - ax - t * px, y - ay - t * py))
        return -best if inside else best
    return d


def render(name, size, layers):
    """layers: (distance function in 0..1 units, (r, g, b, a)) drawn in order, over transparency."""
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            x, y = (i + 0.5) / size, (j + 0.5) / size
            r = g = b = a = 0.0
            for shape, (cr, cg, cb, ca) in layers:
                cover = max(0.0, min(1.0, 0.5 - shape(x, y) * size)) * ca / 255
                if cover <= 0:
                    continue
                out = cover + a * (1 - cover)
                r = (cr * cover + r * a * (1 - cover)) / out
                g = (cg * cover + g * a * (1 - cover)) / out
                b = (cb * cover + b * a * (1 - cover)) / out
                a = out
            row.append((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5)))
        rows.append(row)
    write_png(os.path.join(ROOT, name + ".png"), size, size, rows)


LEAF = (76, 175, 80, 255)
STEM = (121, 85, 72, 255)
SHINE = (255, 255, 255, 150)
WHITE = (255, 255, 255, 255)

SPRITES = {
    "Game/Icons/Apple": [(circle(0.5, 0.58, 0.34), (226, 47, 48, 255)), (box(0.5, 0.2, 0.03, 0.09), STEM),
                         (ellipse(0.63, 0.17, 0.1, 0.05), LEAF), (circle(0.38, 0.48, 0.07), SHINE)],
    "Game/Icons/Strawberry": [(polygon([(0.18, 0.35), (0.82, 0.35), (0.5, 0.92)]), (214, 40, 57, 255)),
                              (circle(0.5, 0.42, 0.3), (214, 40, 57, 255)),
                              (polygon([(0.28, 0.3), (0.5, 0.12), (0.72, 0.3), (0.5, 0.36)]), LEAF)]
    + [(circle(0.35 + 0.15 * (k % 3), 0.45 + 0.14 * (k // 3), 0.02), (255, 230, 120, 255)) for k in range(6)],
    "Game/Icons/Carrot": [(polygon([(0.3, 0.3), (0.7, 0.3), (0.5, 0.95)]), (250, 139, 32, 255)),
                          (ellipse(0.4, 0.18, 0.06, 0.14), LEAF), (ellipse(0.6, 0.18, 0.06, 0.14), LEAF)],
    "Game/Icons/Corn": [(ellipse(0.5, 0.5, 0.2, 0.38), (251, 215, 43, 255)),
                        (polygon([(0.3, 0.95), (0.2, 0.4), (0.45, 0.85)]), LEAF),
                        (polygon([(0.7, 0.95), (0.8, 0.4), (0.55, 0.85)]), LEAF)],
    "Game/Icons/Pumpkin": [(ellipse(0.32, 0.6, 0.2, 0.28), (235, 120, 20, 255)),
                           (ellipse(0.68, 0.6, 0.2, 0.28), (235, 120, 20, 255)),
                           (ellipse(0.5, 0.6, 0.22, 0.3), (250, 145, 35, 255)), (box(0.5, 0.25, 0.04, 0.08), STEM)],
    "Game/Icons/Diamond": [(polygon([(0.2, 0.38), (0.35, 0.2), (0.65, 0.2), (0.8, 0.38), (0.5, 0.85)]), (80, 200, 240, 255)),
                           (polygon([(0.35, 0.2), (0.5, 0.38), (0.65, 0.2)]), (180, 240, 255, 255))],
    "Game/Icons/Blueberry": [(circle(0.38, 0.6, 0.2), (70, 80, 180, 255)), (circle(0.64, 0.55, 0.2), (90, 100, 200, 255)),
                             (circle(0.5, 0.35, 0.18), (60, 70, 170, 255)), (circle(0.45, 0.3, 0.04), SHINE)],
    "VexoLogo": [(circle(0.5, 0.5, 0.46), (255, 193, 7, 255)),
                 (polygon([(0.26, 0.3), (0.38, 0.3), (0.5, 0.62), (0.62, 0.3), (0.74, 0.3), (0.56, 0.76), (0.44, 0.76)]),
                  WHITE)],
    "ToggleOn": [(box(0.5, 0.5, 0.46, 0.24, 0.24), (76, 175, 80, 255)), (circle(0.72, 0.5, 0.19), WHITE)],
    "ToggleOff": [(box(0.5, 0.5, 0.46, 0.24, 0.24), (158, 158, 158, 255)), (circle(0.28, 0.5, 0.19), WHITE)],
    "UI/Circle": [(circle(0.5, 0.5, 0.48), WHITE)],
    "UI/Ring": [(ring(0.5, 0.5, 0.4, 0.12), WHITE)],
    "UI/RoundedBox": [(box(0.5, 0.5, 0.48, 0.48, 0.16), WHITE)],
}

def gear(cx, cy, r, teeth, depth):
    """A cog wheel: a disc whose radius rises by `depth` on each of `teeth` teeth, with a hole."""
    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        tooth = 0.5 + 0.5 * math.cos(a * teeth)
        outer = math.hypot(x - cx, y - cy) - (r + depth * min(1.0, max(0.0, (tooth - 0.3) * 3)))
        hole = r * 0.42 - math.hypot(x - cx, y - cy)
        return max(outer, hole)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


SPRITES.update({
    # The progress window over a paintable object and its paint-drop icon (tinted per colour).
    "Game/Icons/Window": [(box(0.5, 0.5, 0.46, 0.46, 0.14), (255, 255, 255, 235)),
                          (box(0.5, 0.5, 0.42, 0.42, 0.12), (250, 246, 236, 255))],
    "Game/Icons/PaintDrop": [(union(circle(0.5, 0.6, 0.28), polygon([(0.26, 0.5), (0.74, 0.5), (0.5, 0.1)])), WHITE),
                             (circle(0.4, 0.62, 0.07), (255, 255, 255, 120))],
    # HUD: the settings button, the joystick's ring and knob, the flask swatch.
    "UI/Gear": [(circle(0.5, 0.5, 0.47), (60, 70, 90, 200)), (gear(0.5, 0.5, 0.26, 8, 0.08), WHITE)],
    "UI/JoystickRing": [(circle(0.5, 0.5, 0.48), (255, 255, 255, 70)), (ring(0.5, 0.5, 0.44, 0.06), WHITE)],
    "UI/JoystickKnob": [(circle(0.5, 0.5, 0.47), (255, 255, 255, 240)), (circle(0.5, 0.5, 0.36), (225, 230, 240, 255))],
    "UI/Flask": [(union(circle(0.5, 0.62, 0.3), box(0.5, 0.2, 0.11, 0.14, 0.03)), WHITE),
                 (box(0.5, 0.08, 0.15, 0.04, 0.02), (200, 200, 200, 255)), (circle(0.4, 0.6, 0.07), (255, 255, 255, 150))],
})

def star(cx, cy, outer, inner, points=5):
    """A star of `points` tips pointing up."""
    corners = []
    for k in range(points * 2):
        a = -math.pi / 2 + k * math.pi / points
        r = outer if k % 2 == 0 else inner
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


def sdk_sample_sprites():
    """The SDK's windows and sample screens: review stars, tabs, rarity frame, weapons, chests, reward days."""
    gold, gold_dark = (255, 193, 7, 255), (214, 140, 0, 255)
    grey, grey_dark = (205, 208, 214, 255), (150, 154, 162, 255)
    steel, steel_light = (62, 70, 84, 255), (120, 132, 150, 255)
    wood, wood_dark = (161, 102, 47, 255), (110, 66, 28, 255)
    sprites = {
        # The review window's stars: lit gold, unlit pale grey with a grey edge.
        "StarEnabled": [(star(0.5, 0.53, 0.47, 0.2), gold_dark), (star(0.5, 0.53, 0.4, 0.17), gold),
                        (circle(0.4, 0.42, 0.06), (255, 255, 255, 140))],
        "StarDisable": [(star(0.5, 0.53, 0.47, 0.2), grey_dark), (star(0.5, 0.53, 0.4, 0.17), grey)],
        # A weapon cell's rarity star and the stat icons.
        "Samples/Icons/Star": [(star(0.5, 0.53, 0.47, 0.2), gold_dark), (star(0.5, 0.53, 0.38, 0.16), gold)],
        "Samples/Icons/Damage": [(star(0.5, 0.5, 0.46, 0.22, 8), (229, 57, 53, 255)), (circle(0.5, 0.5, 0.14), (255, 205, 110, 255))],
        "Samples/Icons/Accuracy": [(ring(0.5, 0.5, 0.38, 0.08), (33, 150, 243, 255)), (ring(0.5, 0.5, 0.22, 0.08), (33, 150, 243, 255)),
                                   (circle(0.5, 0.5, 0.07), (229, 57, 53, 255))],
        # The rarity frame behind a weapon cell (white, tinted with the rarity's colour).
        "Samples/Icons/Frame": [(box(0.5, 0.5, 0.48, 0.48, 0.1), WHITE), (box(0.5, 0.5, 0.42, 0.42, 0.07), (255, 255, 255, 110))],
        # Tab buttons: the open one bright, the closed ones grey.
        "Samples/Icons/TabOpen": [(box(0.5, 0.5, 0.48, 0.4, 0.14), gold_dark), (box(0.5, 0.52, 0.44, 0.35, 0.12), gold)],
        "Samples/Icons/TabClosed": [(box(0.5, 0.5, 0.48, 0.4, 0.14), (96, 106, 120, 255)), (box(0.5, 0.52, 0.44, 0.35, 0.12), (140, 150, 164, 255))],
        # Weapons, side views pointing right.
        "Samples/Icons/Pistol": [(box(0.52, 0.4, 0.3, 0.08, 0.03), steel), (polygon([(0.3, 0.45), (0.45, 0.45), (0.4, 0.78), (0.24, 0.78)]), steel),
                                 (box(0.55, 0.36, 0.22, 0.02), steel_light)],
        "Samples/Icons/Smg": [(box(0.5, 0.42, 0.38, 0.08, 0.03), steel), (polygon([(0.36, 0.47), (0.48, 0.47), (0.44, 0.74), (0.32, 0.74)]), steel),
                              (box(0.58, 0.6, 0.05, 0.14, 0.02), steel_light), (box(0.08, 0.44, 0.04, 0.06), steel)],
        "Samples/Icons/Shotgun": [(box(0.56, 0.42, 0.38, 0.05, 0.02), steel), (box(0.58, 0.5, 0.3, 0.04, 0.02), wood),
                                  (polygon([(0.04, 0.44), (0.22, 0.4), (0.24, 0.56), (0.06, 0.66)]), wood)],
        "Samples/Icons/Rifle": [(box(0.55, 0.44, 0.38, 0.05, 0.02), steel), (box(0.5, 0.56, 0.05, 0.12, 0.02), steel),
                                (polygon([(0.04, 0.42), (0.26, 0.4), (0.28, 0.52), (0.06, 0.62)]), wood), (box(0.72, 0.52, 0.08, 0.03), steel_light)],
        "Samples/Icons/Sniper": [(box(0.55, 0.5, 0.42, 0.04, 0.02), steel), (box(0.5, 0.38, 0.16, 0.05, 0.04), steel_light),
                                 (ring(0.66, 0.38, 0.045, 0.03), steel), (polygon([(0.04, 0.48), (0.24, 0.46), (0.26, 0.58), (0.06, 0.68)]), wood)],
        # Chests: closed in three kinds, and one standing open.
        "Samples/Icons/ChestWood": chest(wood, wood_dark, (200, 170, 90, 255)),
        "Samples/Icons/ChestSilver": chest((176, 186, 197, 255), (110, 120, 132, 255), (240, 244, 248, 255)),
        "Samples/Icons/ChestGold": chest(gold, gold_dark, (255, 244, 200, 255)),
        "Samples/Icons/ChestOpen": [(circle(0.5, 0.42, 0.36), (255, 236, 150, 120)),
                                    (polygon([(0.14, 0.46), (0.86, 0.46), (0.8, 0.2), (0.2, 0.2)]), wood_dark),
                                    (box(0.5, 0.64, 0.36, 0.18, 0.04), wood), (box(0.5, 0.5, 0.36, 0.03), wood_dark),
                                    (star(0.5, 0.38, 0.14, 0.06), gold)],
        # Reward days: received (green, ticked) and waiting (blue, a gift).
        "Samples/Icons/DayReceived": [(box(0.5, 0.5, 0.47, 0.47, 0.12), (56, 142, 60, 255)), (box(0.5, 0.5, 0.42, 0.42, 0.1), (102, 187, 106, 255)),
                                      (polygon([(0.26, 0.5), (0.36, 0.4), (0.46, 0.52), (0.7, 0.28), (0.78, 0.38), (0.46, 0.7)]), WHITE)],
        "Samples/Icons/DayWaiting": [(box(0.5, 0.5, 0.47, 0.47, 0.12), (30, 110, 190, 255)), (box(0.5, 0.5, 0.42, 0.42, 0.1), (100, 170, 235, 255)),
                                     (box(0.5, 0.6, 0.2, 0.14, 0.02), (229, 57, 53, 255)), (box(0.5, 0.42, 0.24, 0.05, 0.02), (229, 57, 53, 255)),
                                     (box(0.5, 0.55, 0.03, 0.2), gold)],
    }
    sizes = {name: 128 for name in sprites}
    return sprites, sizes


def chest(body, edge, metal):
    """A closed chest: a body with a darker edge, a lid band and a lock."""
    return [(box(0.5, 0.56, 0.42, 0.3, 0.05), edge), (box(0.5, 0.57, 0.37, 0.25, 0.04), body),
            (box(0.5, 0.42, 0.42, 0.03), edge), (box(0.5, 0.5, 0.07, 0.09, 0.02), metal), (circle(0.5, 0.5, 0.025), edge)]


SIZES = {"VexoLogo": 512, "Game/Icons/Window": 128, "Game/Icons/PaintDrop": 128, "UI/Gear": 128, "UI/JoystickRing": 128,
         "UI/JoystickKnob": 128, "UI/Flask": 128}

_sample_sprites, _sample_sizes = sdk_sample_sprites()
SPRITES.update(_sample_sprites)
SIZES.update(_sample_sizes)

if __name__ == "__main__":
    for name, layers in SPRITES.items():
        render(name, SIZES.get(name, 64), layers)
        print(os.path.relpath(os.path.join(ROOT, name + ".png")))
