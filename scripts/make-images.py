#!/usr/bin/env python3
"""Draws the program's images that nothing ships: each a glyph and a label.

    scripts/make-images.py <output folder>

Writes the PNG files and images.qrc (prefix /gui/res) into the folder.
Deterministic: the same input gives the same bytes.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONT_CANDIDATES = [
    "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
]


def font(size):
    for path in FONT_CANDIDATES:
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def splash(scale):
    # 1x: 640 x 560; the version text is painted at run time with its
    # baseline at (133, 512), below the label.
    w, h = 640 * scale, 560 * scale
    img = Image.new("RGB", (w, h), (29, 53, 87))
    draw = ImageDraw.Draw(img)
    for y in range(h):
        t = y / h
        draw.line([(0, y), (w, y)], fill=(int(29 + 18 * t), int(53 + 40 * t), int(87 + 51 * t)))
    # The glyph: a wheel with spokes.
    cx, cy, r = w // 2, int(h * 0.38), int(110 * scale)
    draw.ellipse([cx - r, cy - r, cx + r, cy + r], outline=(240, 244, 248), width=10 * scale)
    draw.ellipse([cx - r // 5, cy - r // 5, cx + r // 5, cy + r // 5], fill=(92, 201, 139))
    for i in range(8):
        import math
        a = i * math.pi / 4
        draw.line([(cx, cy), (cx + int(r * 0.9 * math.cos(a)), cy + int(r * 0.9 * math.sin(a)))],
                  fill=(200, 212, 226), width=4 * scale)
    label = "Kivo Studio"
    f = font(46 * scale)
    box = draw.textbbox((0, 0), label, font=f)
    draw.text(((w - (box[2] - box[0])) // 2, int(h * 0.68)), label, font=f, fill=(255, 255, 255))
    return img


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = []
    for scale, suffix in ((1, ""), (2, "@2x"), (3, "@3x")):
        name = "splash%s.png" % suffix
        splash(scale).save(os.path.join(out, name), optimize=False)
        files.append(name)
    with open(os.path.join(out, "images.qrc"), "w") as qrc:
        qrc.write("<RCC>\n    <qresource prefix=\"/gui/res\">\n")
        for name in files:
            qrc.write("        <file>%s</file>\n" % name)
        qrc.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
