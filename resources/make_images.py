#!/usr/bin/python3
"""Draws the editor's nine images and the application icon of the Windows
files (TAVIK-Pim.ico), and writes them next to this script.

The PNGs are committed, so building the plug-in never needs this script; run
it only to change the artwork:

    sudo apt-get install python3-pil      # Debian's Pillow
    /usr/bin/python3 resources/make_images.py

(Use Debian's /usr/bin/python3 when another python3 comes first on PATH.)

Everything is drawn at SS times the final size and scaled down with LANCZOS,
so curves and text have smooth edges. The script is deterministic: the only
"random" texture comes from a generator with a fixed seed, so running it again
writes the same files.
"""

import glob
import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname (os.path.abspath (__file__))
SS = 4  # supersampling factor

# name: (width, height, PNG colour type)
IMAGES = {
    "backgroundPanel.png": (1024, 530, 3),
    "titleBanner.png": (320, 41, 6),
    "boardPhoto.png": (159, 125, 6),
    "ledOff.png": (40, 40, 6),
    "ledOn.png": (40, 40, 6),
    "switchUp.png": (70, 105, 6),
    "switchDown.png": (70, 105, 6),
    "initPill.png": (138, 48, 6),
    "resetPill.png": (138, 48, 6),
}


# ----------------------------------------------------------------------------
# Colours, gradients and masks

def rgba (c):
    return tuple (c) if len (c) == 4 else (c[0], c[1], c[2], 255)


def colourAt (stops, t):
    """stops: [(position 0..1, colour)], t: 0..1 -> RGBA tuple."""
    t = min (1.0, max (0.0, t))
    for (p0, c0), (p1, c1) in zip (stops, stops[1:]):
        if t <= p1:
            f = 0.0 if p1 == p0 else (t - p0) / (p1 - p0)
            a, b = rgba (c0), rgba (c1)
            return tuple (int (round (a[i] + (b[i] - a[i]) * f)) for i in range (4))
    return rgba (stops[-1][1])


def colourise (field, stops):
    """Maps an "L" field (0..255) through colour stops to an RGBA image."""
    table = [colourAt (stops, v / 255.0) for v in range (256)]
    bands = [field.point ([c[i] for c in table]) for i in range (4)]
    return Image.merge ("RGBA", bands)


def linearField (size, vertical=True):
    w, h = size
    n = h if vertical else w
    line = Image.new ("L", (1, n) if vertical else (n, 1))
    line.putdata ([int (round (255.0 * i / max (1, n - 1))) for i in range (n)])
    return line.resize (size, Image.NEAREST)


unitDisc = None


def radialField (size, centre, radius):
    """0 at the centre, 255 at the radius (a number or (rx, ry)) and beyond."""
    global unitDisc
    if unitDisc is None:
        n = 512
        unitDisc = Image.new ("L", (n, n))
        unitDisc.putdata ([min (255, int (round (255.0 * math.hypot (x + 0.5 - n / 2, y + 0.5 - n / 2) / (n / 2))))
                           for y in range (n) for x in range (n)])
    rx, ry = (radius, radius) if not isinstance (radius, tuple) else radius
    rx, ry = max (1, int (round (rx))), max (1, int (round (ry)))
    field = Image.new ("L", size, 255)
    disc = unitDisc.resize ((2 * rx, 2 * ry), Image.BILINEAR)
    field.paste (disc, (int (round (centre[0] - rx)), int (round (centre[1] - ry))))
    return field


def gradient (size, stops, vertical=True):
    return colourise (linearField (size, vertical), stops)


def radial (size, centre, radius, stops):
    return colourise (radialField (size, centre, radius), stops)


def mask (size, draw):
    m = Image.new ("L", size, 0)
    draw (ImageDraw.Draw (m))
    return m


def fill (base, shapeMask, paint):
    """Composites paint (RGBA image or colour) onto base through shapeMask."""
    if not isinstance (paint, Image.Image):
        paint = Image.new ("RGBA", base.size, rgba (paint))
    layer = paint.copy()
    layer.putalpha (ImageChops.multiply (paint.getchannel ("A"), shapeMask))
    base.alpha_composite (layer)


def shadow (base, shapeMask, offset, blur, opacity, colour=(0, 0, 0)):
    m = ImageChops.offset (shapeMask, int (round (offset[0])), int (round (offset[1])))
    m = m.filter (ImageFilter.GaussianBlur (blur)).point (lambda v: v * opacity // 255)
    fill (base, m, colour)


def scaleMask (m, factor):
    return m.point (lambda v: min (255, int (v * factor)))


def canvas (w, h, colour=(0, 0, 0, 0)):
    return Image.new ("RGBA", (w * SS, h * SS), colour)


def down (img, w, h):
    return img.resize ((w, h), Image.LANCZOS)


def S (*values):
    """Design units (final pixels) to canvas pixels."""
    scaled = [v * SS for v in values]
    return scaled[0] if len (scaled) == 1 else scaled


# ----------------------------------------------------------------------------
# Fonts

FONT_FILES = {
    "bold": ["dejavu/DejaVuSans-Bold.ttf", "*/*Sans*Bold.ttf", "*/*Bold*.ttf"],
    "boldOblique": ["dejavu/DejaVuSans-BoldOblique.ttf", "dejavu/DejaVuSans-Bold.ttf", "*/*Bold*.ttf"],
}
warnedAboutFonts = False


def font (style, size):
    global warnedAboutFonts
    for pattern in FONT_FILES[style]:
        for path in sorted (glob.glob (os.path.join ("/usr/share/fonts/truetype", pattern))):
            try:
                return ImageFont.truetype (path, int (round (size)))
            except OSError:
                continue
    if not warnedAboutFonts:
        print ("warning: no TrueType font found (install fonts-dejavu-core); text uses PIL's bitmap font",
               file=sys.stderr)
        warnedAboutFonts = True
    return ImageFont.load_default()


def textMask (size, text, fnt, centre=None, topLeft=None):
    """A mask of the text, its ink box centred on centre or placed at topLeft."""
    m = Image.new ("L", size, 0)
    d = ImageDraw.Draw (m)
    l, t, r, b = d.textbbox ((0, 0), text, font=fnt)
    if centre is not None:
        pos = (centre[0] - (l + r) / 2.0, centre[1] - (t + b) / 2.0)
    else:
        pos = (topLeft[0] - l, topLeft[1] - t)
    d.text (pos, text, font=fnt, fill=255)
    return m


# ----------------------------------------------------------------------------
# Background panel: khaki with a narrow bevelled frame and ridges along the top

KHAKI_TOP = (206, 192, 148)
KHAKI_BOTTOM = (184, 169, 124)


def backgroundPanel():
    # Everything here is axis-aligned, so it is drawn at its final size: each
    # line falls exactly on a pixel row and stays crisp.
    w, h = 1024, 530
    img = gradient ((w, h), [(0.0, KHAKI_TOP), (1.0, KHAKI_BOTTOM)]).convert ("RGB")
    d = ImageDraw.Draw (img)

    def shade (colour, f):
        return tuple (max (0, min (255, int (round (c * f)))) for c in colour)

    # The frame: a dark outer edge, a raised bevel (lit from the top left), a
    # groove and the panel surface inside it.
    d.rectangle ([0, 0, w - 1, h - 1], outline=(88, 78, 54))
    bevel = [(1.30, 0.66), (1.22, 0.72), (1.12, 0.80)]  # (lit side, shaded side) per ring
    for i, (lit, dark) in enumerate (bevel, start=1):
        base = img.getpixel ((w // 2, i + 1))
        d.line ([(i, h - 1 - i), (i, i), (w - 1 - i, i)], fill=shade (base, lit))
        base = img.getpixel ((w // 2, h - 2 - i))
        d.line ([(i + 1, h - 1 - i), (w - 1 - i, h - 1 - i), (w - 1 - i, i + 1)], fill=shade (base, dark))
    g = len (bevel) + 1
    base = img.getpixel ((w // 2, h // 2))
    d.rectangle ([g, g, w - 1 - g, h - 1 - g], outline=shade (base, 0.74))
    d.line ([(g + 1, h - 2 - g), (g + 1, g + 1), (w - 2 - g, g + 1)], fill=shade (base, 0.86))
    d.line ([(g + 2, h - 2 - g), (w - 2 - g, h - 2 - g), (w - 2 - g, g + 2)], fill=shade (base, 1.10))

    # Fine horizontal ridges along the top edge: each three pixels a lit crest,
    # its flank and a shaded trough; a soft shadow line under the last one.
    x0, x1 = g + 3, w - 4 - g
    top, ridges = g + 4, 6
    for r in range (ridges):
        y = top + 3 * r
        base = img.getpixel ((w // 2, y))
        d.line ([(x0, y), (x1, y)], fill=shade (base, 1.14))
        d.line ([(x0, y + 1), (x1, y + 1)], fill=shade (base, 0.98))
        d.line ([(x0, y + 2), (x1, y + 2)], fill=shade (base, 0.78))
    yEnd = top + 3 * ridges
    base = img.getpixel ((w // 2, yEnd))
    d.line ([(x0, yEnd), (x1, yEnd)], fill=shade (base, 0.92))
    d.line ([(x0, top - 1), (x1, top - 1)], fill=shade (img.getpixel ((w // 2, top - 1)), 0.88))
    for y in range (top - 1, yEnd + 1):  # the ridge band's ends meet the panel in a bevel
        d.point ((x0 - 1, y), fill=shade (img.getpixel ((x0 - 1, y)), 0.86))
        d.point ((x1 + 1, y), fill=shade (img.getpixel ((x1 + 1, y)), 1.10))

    # An 8-bit palette; the PNG writer is told 8 bits so it never packs it smaller.
    return img.quantize (colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


# ----------------------------------------------------------------------------
# Title banner: the TAVIK-Pim logo on a dark ground

def titleBanner():
    w, h = 320, 41
    size = (S (w), S (h))
    img = canvas (w, h)
    radius = S (6)

    body = mask (size, lambda d: d.rounded_rectangle ([0, 0, size[0] - 1, size[1] - 1], radius, fill=255))
    fill (img, body, gradient (size, [(0.0, (58, 60, 70)), (0.45, (26, 27, 33)), (1.0, (8, 8, 11))]))

    # Faint scan lines give the dark ground some depth.
    lines = mask (size, lambda d: [d.rectangle ([0, y, size[0], y + SS - 1], fill=14)
                                   for y in range (0, size[1], 2 * SS)])
    fill (img, ImageChops.multiply (lines, body), (255, 255, 255))

    # A metal rim: light along the top, dark along the bottom.
    inner = mask (size, lambda d: d.rounded_rectangle ([S (1.5), S (1.5), size[0] - 1 - S (1.5), size[1] - 1 - S (1.5)],
                                                       radius - S (1.5), fill=255))
    rim = ImageChops.subtract (body, inner)
    fill (img, rim, gradient (size, [(0.0, (200, 200, 210)), (0.5, (90, 92, 100)), (1.0, (30, 30, 34))]))

    # The logo: warm gold lettering with a dark outline and a soft glow.
    logo = font ("boldOblique", S (27))
    text = textMask (size, "TAVIK-Pim", logo, topLeft=(S (12), S (8)))
    glow = text.filter (ImageFilter.GaussianBlur (S (2.2)))
    fill (img, scaleMask (glow, 0.55), (255, 150, 40))
    outline = text.filter (ImageFilter.MaxFilter (2 * SS + 1))
    shadow (img, outline, (S (1), S (1.5)), S (0.8), 200)
    fill (img, outline, (40, 20, 5))
    fill (img, text, gradient (size, [(0.0, (255, 248, 190)), (0.30, (255, 214, 90)),
                                      (0.62, (236, 140, 24)), (1.0, (190, 86, 10))]))
    shine = ImageChops.multiply (text, linearField (size).point (lambda v: 150 if v < 120 else 0))
    fill (img, scaleMask (shine, 0.35), (255, 255, 255))

    # To the right, the chip's waveforms as a green trace on a little screen.
    sx0, sy0, sx1, sy1 = S (196), S (7), S (310), S (34)
    screen = mask (size, lambda d: d.rounded_rectangle ([sx0, sy0, sx1, sy1], S (3), fill=255))
    fill (img, screen, radial (size, ((sx0 + sx1) / 2, (sy0 + sy1) / 2), ((sx1 - sx0) * 0.7, (sy1 - sy0) * 1.2),
                               [(0.0, (14, 46, 30)), (1.0, (2, 10, 6))]))
    grid = mask (size, lambda d: ([d.line ([(x, sy0), (x, sy1)], fill=40, width=SS // 2)
                                   for x in range (sx0 + int (S (9.5)), sx1, S (19))] +
                                  [d.line ([(sx0, y), (sx1, y)], fill=40, width=SS // 2)
                                   for y in (sy0 + S (6.75), sy0 + S (13.5), sy0 + S (20.25))]))
    fill (img, ImageChops.multiply (grid, screen), (80, 200, 120))

    mid, amp = S (20.5), S (8)
    pts = []
    x = S (200)
    seg = S (26)
    # saw, pulse, triangle, saw
    pts += [(x, mid + amp), (x + seg, mid - amp), (x + seg, mid + amp)]
    x += seg
    pts += [(x, mid - amp), (x + seg / 2, mid - amp), (x + seg / 2, mid + amp), (x + seg, mid + amp)]
    x += seg
    pts += [(x + seg / 2, mid - amp), (x + seg, mid + amp)]
    x += seg
    pts += [(x + seg, mid - amp), (x + seg, mid + amp)]
    pts = [(px, py) for px, py in pts if px <= S (306)]
    trace = mask (size, lambda d: d.line (pts, fill=255, width=int (S (1.6)), joint="curve"))
    trace = ImageChops.multiply (trace, screen)
    fill (img, scaleMask (trace.filter (ImageFilter.GaussianBlur (S (1.8))), 1.6), (60, 255, 120))
    fill (img, trace, (190, 255, 200))
    bezel = ImageChops.subtract (screen, mask (size, lambda d: d.rounded_rectangle (
        [sx0 + SS, sy0 + SS, sx1 - SS, sy1 - SS], S (2), fill=255)))
    fill (img, bezel, gradient (size, [(0.0, (10, 10, 12)), (0.6, (40, 40, 46)), (1.0, (120, 120, 130))]))

    return down (img, w, h)


# ----------------------------------------------------------------------------
# The board photo: a red card carrying the SID chip

def chipTextMask (size, lines, centre, fnt):
    m = Image.new ("L", size, 0)
    d = ImageDraw.Draw (m)
    heights = [d.textbbox ((0, 0), t, font=f) for t, f in zip (lines, fnt)]
    total = sum (b[3] - b[1] for b in heights) + S (1.2) * (len (lines) - 1)
    y = centre[1] - total / 2
    for (t, f), (l, tp, r, b) in zip (zip (lines, fnt), heights):
        d.text ((centre[0] - (l + r) / 2, y - tp), t, font=f, fill=255)
        y += (b - tp) + S (1.2)
    return m


def dipChip (img, size, x, y, pins, pitch, bodyHeight, lines, fonts, socket=True):
    """A DIP chip lying horizontally, its top-left body corner at (x, y)."""
    length = pins // 2 * pitch + 2
    bx0, by0, bx1, by1 = S (x), S (y), S (x + length), S (y + bodyHeight)
    if socket:
        sock = mask (size, lambda d: d.rounded_rectangle ([bx0 - S (2), by0 - S (4.5), bx1 + S (2), by1 + S (4.5)],
                                                          S (1), fill=255))
        shadow (img, sock, (S (1.4), S (1.8)), S (1.2), 150)
        fill (img, sock, gradient (size, [(0.0, (62, 60, 58)), (1.0, (28, 27, 26))]))
        slots = mask (size, lambda d: [d.rectangle ([S (x + 1 + pitch * (i + 0.5)) - S (1.1), yy,
                                                     S (x + 1 + pitch * (i + 0.5)) + S (1.1), yy + S (2)], fill=255)
                                       for i in range (pins // 2) for yy in (by0 - S (3.5), by1 + S (1.5))])
        fill (img, slots, (12, 12, 12))
    # Legs: bright tin, shaded along their length.
    legs = mask (size, lambda d: [d.rectangle ([S (x + 1 + pitch * (i + 0.5)) - S (1.0), yy0,
                                                S (x + 1 + pitch * (i + 0.5)) + S (1.0), yy1], fill=255)
                                  for i in range (pins // 2)
                                  for yy0, yy1 in ((by0 - S (3), by0), (by1, by1 + S (3)))])
    shadow (img, legs, (S (0.8), S (1)), S (0.6), 140)
    fill (img, legs, gradient (size, [(0.0, (235, 235, 240)), (0.5, (150, 150, 158)), (1.0, (225, 225, 230))], False))
    body = mask (size, lambda d: d.rounded_rectangle ([bx0, by0, bx1, by1], S (1.2), fill=255))
    shadow (img, body, (S (1.5), S (2)), S (1.4), 170)
    fill (img, body, gradient (size, [(0.0, (58, 58, 62)), (0.18, (34, 34, 37)), (1.0, (16, 16, 18))]))
    bevel = ImageChops.subtract (body, mask (size, lambda d: d.rounded_rectangle (
        [bx0 + S (1), by0 + S (1), bx1 - S (1), by1 - S (1)], S (0.8), fill=255)))
    fill (img, bevel, gradient (size, [(0.0, (110, 110, 116)), (0.5, (40, 40, 44)), (1.0, (8, 8, 10))]))
    notch = mask (size, lambda d: d.ellipse ([bx0 - S (2.2), (by0 + by1) / 2 - S (2.2),
                                              bx0 + S (2.2), (by0 + by1) / 2 + S (2.2)], fill=255))
    fill (img, ImageChops.multiply (notch, body), (6, 6, 7))
    dot = mask (size, lambda d: d.ellipse ([bx0 + S (2.5), by1 - S (5), bx0 + S (4.5), by1 - S (3)], fill=255))
    fill (img, dot, (8, 8, 9))
    text = chipTextMask (size, lines, ((bx0 + bx1) / 2 + S (2), (by0 + by1) / 2), fonts)
    fill (img, scaleMask (text, 0.85), (215, 212, 200))


def electrolytic (img, size, cx, cy, r, sleeve):
    disc = mask (size, lambda d: d.ellipse ([S (cx - r), S (cy - r), S (cx + r), S (cy + r)], fill=255))
    shadow (img, disc, (S (2.2), S (2.8)), S (1.8), 190)
    fill (img, disc, radial (size, (S (cx - r * 0.4), S (cy - r * 0.4)), S (r * 1.6),
                             [(0.0, sleeve[0]), (1.0, sleeve[1])]))
    # The white polarity stripe on the sleeve, seen from above.
    stripe = mask (size, lambda d: d.pieslice ([S (cx - r), S (cy - r), S (cx + r), S (cy + r)], 200, 250, fill=255))
    fill (img, scaleMask (stripe, 0.8), (215, 215, 225))
    top = r * 0.78
    can = mask (size, lambda d: d.ellipse ([S (cx - top), S (cy - top), S (cx + top), S (cy + top)], fill=255))
    fill (img, can, radial (size, (S (cx - top * 0.35), S (cy - top * 0.45)), S (top * 1.5),
                            [(0.0, (250, 250, 252)), (0.55, (175, 178, 184)), (1.0, (105, 108, 115))]))
    vent = mask (size, lambda d: [d.line ([S (cx - top * 0.6), S (cy)], fill=255, width=int (S (0.6))),
                                  d.line ([S (cx - top * 0.6), S (cy), S (cx + top * 0.6), S (cy)], fill=255,
                                          width=int (S (0.6))),
                                  d.line ([S (cx), S (cy - top * 0.6), S (cx), S (cy + top * 0.6)], fill=255,
                                          width=int (S (0.6)))])
    fill (img, scaleMask (vent, 0.6), (60, 62, 68))


def resistor (img, size, x, y, length, bands, vertical=False):
    def box (a0, b0, a1, b1):
        return [S (x + b0), S (y + a0), S (x + b1), S (y + a1)] if vertical else [S (x + a0), S (y + b0), S (x + a1), S (y + b1)]

    leads = mask (size, lambda d: d.rectangle (box (-3, -0.45, length + 3, 0.45), fill=255))
    shadow (img, leads, (S (0.7), S (0.9)), S (0.5), 120)
    fill (img, leads, (200, 200, 205))
    pads = mask (size, lambda d: [d.ellipse (box (p - 1.5, -1.5, p + 1.5, 1.5), fill=255) for p in (-3, length + 3)])
    fill (img, pads, (222, 186, 96))
    body = mask (size, lambda d: d.rounded_rectangle (box (0, -1.8, length, 1.8), S (1.6), fill=255))
    shadow (img, body, (S (1.2), S (1.5)), S (1.0), 170)
    fill (img, body, gradient (size, [(0.0, (255, 236, 196)), (0.5, (214, 188, 140)), (1.0, (140, 116, 80))],
                               vertical=not vertical))
    for i, colour in enumerate (bands):
        p = 2 + i * (length - 4) / (len (bands) - 1) if i < len (bands) - 1 else length - 2.2
        band = mask (size, lambda d: d.rectangle (box (p - 0.55, -1.8, p + 0.55, 1.8), fill=255))
        fill (img, ImageChops.multiply (band, body), colour)


def ceramic (img, size, cx, cy, r, colour):
    disc = mask (size, lambda d: d.ellipse ([S (cx - r), S (cy - r * 0.8), S (cx + r), S (cy + r * 0.8)], fill=255))
    shadow (img, disc, (S (1.2), S (1.5)), S (1.0), 170)
    fill (img, disc, radial (size, (S (cx - r * 0.35), S (cy - r * 0.35)), S (r * 1.6),
                             [(0.0, (255, 240, 170)), (0.4, colour), (1.0, tuple (c // 2 for c in colour))]))


def boardPhoto():
    w, h = 159, 125
    bw, bh = 148, 110  # the board itself, before it is turned a little
    size = (S (bw), S (bh))
    board = canvas (bw, bh)
    fnt = lambda px: font ("bold", S (px))
    rng = random.Random (6581)

    outline = mask (size, lambda d: d.rounded_rectangle ([0, 0, size[0] - 1, size[1] - 1], S (3), fill=255))
    fill (board, outline, (170, 20, 26))

    # Copper under the solder mask shows as slightly raised, lighter lines.
    copper = Image.new ("L", size, 0)
    cd = ImageDraw.Draw (copper)
    traceWidth = int (S (1.1))
    sidX, sidY, pitch = 36, 44, 5
    for i in range (14):
        px = sidX + 1 + pitch * (i + 0.5)
        if i % 4 != 3:  # upper row to the logic chip and the crystal
            tx = 26 + i * 4.2
            turn = 34 - (i % 3) * 2
            cd.line ([(S (px), S (sidY - 4)), (S (px), S (turn)),
                      (S (tx), S (turn - abs (px - tx))), (S (tx), S (20))], fill=255, width=traceWidth, joint="curve")
        if i % 3 != 1:  # lower row towards the resistors and the header
            tx = 20 + i * 5.5
            turn = 73 + (i % 4) * 1.5
            cd.line ([(S (px), S (sidY + 26)), (S (px), S (turn)),
                      (S (tx), S (turn + abs (px - tx) * 0.5)), (S (tx), S (bh - 8))], fill=255, width=traceWidth,
                     joint="curve")
    for j in range (6):  # the header's bus to the left side of the chip
        yy = 32 + j * 5
        cd.line ([(S (14), S (yy)), (S (24 + j * 1.5), S (yy)), (S (24 + j * 1.5), S (43 - j * 0.2))],
                 fill=255, width=traceWidth, joint="curve")
    for points in ([(100, 18), (108, 26), (132, 26), (132, 44)], [(120, 16), (138, 16), (138, 70), (130, 78)],
                   [(124, 52), (124, 64), (116, 72), (108, 72)], [(112, 58), (116, 54), (116, 40), (108, 32), (88, 32)],
                   [(84, 25), (92, 25), (96, 29), (128, 29)], [(64, 25), (60, 29), (60, 36)],
                   [(48, 84), (56, 84), (62, 88)], [(48, 93), (70, 93), (76, 96)], [(76, 96), (88, 96), (93, 91)],
                   [(93, 91), (104, 80), (126, 80), (130, 84)], [(66, 88), (66, 80), (104, 80)]):
        cd.line ([(S (px), S (py)) for px, py in points], fill=255, width=traceWidth, joint="curve")
    cd.line ([(S (4), S (bh - 4)), (S (bw - 4), S (bh - 4))], fill=255, width=int (S (2.4)))  # ground
    cd.line ([(S (4), S (4)), (S (4), S (bh - 4))], fill=255, width=int (S (2.4)))
    copper = ImageChops.multiply (copper, outline)
    shadow (board, copper, (S (0.5), S (0.6)), S (0.5), 90)
    fill (board, copper, (226, 54, 50))
    ridge = ImageChops.subtract (copper, ImageChops.offset (copper, 2, 2))
    fill (board, scaleMask (ridge, 0.5), (255, 170, 160))

    # Vias at the trace ends and scattered over the board.
    viaPoints = [(26 + i * 4.2, 20) for i in range (14) if i % 4 != 3]
    viaPoints += [(20 + i * 5.5, bh - 8) for i in range (14) if i % 3 != 1 and 20 + i * 5.5 < 112]
    viaPoints += [(132, 44), (88, 32), (128, 29), (60, 36), (62, 88), (108, 72)]
    viaPoints += [(rng.uniform (100, 118), rng.uniform (96, 102)) for _ in range (3)]
    rings = mask (size, lambda d: [d.ellipse ([S (vx - 1.5), S (vy - 1.5), S (vx + 1.5), S (vy + 1.5)], fill=255)
                                   for vx, vy in viaPoints])
    holes = mask (size, lambda d: [d.ellipse ([S (vx - 0.7), S (vy - 0.7), S (vx + 0.7), S (vy + 0.7)], fill=255)
                                   for vx, vy in viaPoints])
    fill (board, rings, (226, 190, 100))
    fill (board, holes, (30, 12, 10))

    # Mounting holes with plated rings.
    for mx, my in ((6, 6), (bw - 6, 6), (6, bh - 6), (bw - 6, bh - 6)):
        ring = mask (size, lambda d: d.ellipse ([S (mx - 4), S (my - 4), S (mx + 4), S (my + 4)], fill=255))
        fill (board, ring, radial (size, (S (mx - 1.5), S (my - 1.5)), S (6),
                                   [(0.0, (255, 236, 160)), (1.0, (170, 128, 50))]))
        hole = mask (size, lambda d: d.ellipse ([S (mx - 2.4), S (my - 2.4), S (mx + 2.4), S (my + 2.4)], fill=255))
        fill (board, hole, radial (size, (S (mx + 0.6), S (my + 0.6)), S (2.6),
                                   [(0.0, (20, 16, 14)), (1.0, (60, 50, 44))]))

    # Silkscreen: outlines and reference marks in white.
    silk = Image.new ("L", size, 0)
    sd = ImageDraw.Draw (silk)
    small = fnt (4.2)
    for x0, y0, x1, y1 in ((31, 38, 111, 76), (17, 12, 56, 30), (8, 27, 19, 62)):
        sd.rectangle ([S (x0), S (y0), S (x1), S (y1)], outline=255, width=int (S (0.5)))
    for label, x, y in (("U1", 32, 77), ("U2", 58, 13), ("J1", 8, 63), ("C1", 85, 4), ("C2", 108, 4),
                        ("C3", 126, 82), ("X1", 71, 29), ("R1", 20, 80), ("R2", 20, 89), ("R3", 20, 98),
                        ("SID", 96, 77)):
        sd.text ((S (x), S (y)), label, font=small, fill=255)
    sd.text ((S (116), S (102)), "REV 1.1", font=fnt (3.6), fill=255)
    fill (board, scaleMask (silk, 0.9), (238, 236, 228))

    # The parts, each casting a soft shadow towards the bottom right.
    header = mask (size, lambda d: d.rectangle ([S (8), S (28), S (19), S (61)], fill=255))
    shadow (board, header, (S (1.6), S (2)), S (1.4), 170)
    fill (board, header, gradient (size, [(0.0, (50, 50, 54)), (1.0, (16, 16, 18))], False))
    pins = mask (size, lambda d: [d.rectangle ([S (px - 1), S (py - 1), S (px + 1), S (py + 1)], fill=255)
                                  for px in (11, 16) for py in range (32, 61, 5)])
    shadow (board, pins, (S (0.6), S (0.7)), S (0.4), 200)
    fill (board, pins, radial (size, (S (8), S (26)), S (60), [(0.0, (255, 240, 170)), (1.0, (176, 136, 56))]))

    dipChip (board, size, 18, 16, 14, 5, 10, ["74HC04"], [fnt (4)], socket=False)
    dipChip (board, size, sidX, sidY, 28, pitch, 22, ["MOS", "6581R4", "3184 25"], [fnt (6), fnt (5), fnt (3.8)])

    crystal = mask (size, lambda d: d.rounded_rectangle ([S (64), S (21), S (84), S (29)], S (4), fill=255))
    shadow (board, crystal, (S (1.6), S (2)), S (1.4), 170)
    fill (board, crystal, gradient (size, [(0.0, (250, 250, 252)), (0.35, (196, 198, 204)), (1.0, (110, 112, 120))]))
    fill (board, scaleMask (textMask (size, "1.000", fnt (3.8), centre=(S (74), S (25))), 0.7), (70, 70, 76))

    electrolytic (board, size, 95, 18, 9, ((40, 40, 120), (12, 12, 45)))
    electrolytic (board, size, 120, 16, 7, ((40, 40, 120), (12, 12, 45)))
    electrolytic (board, size, 130, 92, 9.5, ((28, 28, 30), (6, 6, 8)))
    for k, bands in enumerate (([(140, 80, 30), (20, 20, 20), (200, 30, 30), (210, 170, 60)],
                                [(220, 190, 40), (120, 60, 160), (140, 80, 30), (210, 170, 60)],
                                [(140, 80, 30), (20, 20, 20), (230, 120, 30), (210, 170, 60)])):
        resistor (board, size, 31, 84 + k * 9, 14, bands)
    resistor (board, size, 124, 36, 16, [(220, 190, 40), (120, 60, 160), (200, 30, 30), (210, 170, 60)], vertical=True)
    ceramic (board, size, 66, 88, 3.4, (240, 170, 30))
    ceramic (board, size, 76, 96, 3.4, (240, 170, 30))
    ceramic (board, size, 114, 58, 3.0, (70, 110, 200))
    transistor = mask (size, lambda d: d.chord ([S (86), S (84), S (100), S (98)], 180, 360, fill=255))
    shadow (board, transistor, (S (1.4), S (1.8)), S (1.2), 170)
    fill (board, transistor, gradient (size, [(0.0, (70, 70, 74)), (1.0, (20, 20, 22))]))

    # Lighting: a lamp above the top left, falling off to the far corner, and
    # a broad soft sheen across the board's lacquer.
    light = radialField (size, (S (24), S (10)), (S (190), S (160))).point (lambda v: 255 - v * 140 // 255)
    lit = ImageChops.multiply (board.convert ("RGB"), Image.merge ("RGB", [light] * 3)).convert ("RGBA")
    lit.putalpha (board.getchannel ("A"))
    board = lit
    sheen = radialField (size, (S (46), S (28)), (S (64), S (34))).point (lambda v: (255 - v) * 80 // 255)
    fill (board, ImageChops.multiply (sheen, outline), (255, 228, 220))
    edge = ImageChops.subtract (outline, mask (size, lambda d: d.rounded_rectangle (
        [S (0.8), S (0.8), size[0] - 1 - S (0.8), size[1] - 1 - S (0.8)], S (2.5), fill=255)))
    fill (board, scaleMask (edge, 0.8), (110, 24, 20))

    # The photo: the board turned a little, lying on a dark bench.
    img = radial ((S (w), S (h)), (S (w * 0.35), S (h * 0.3)), (S (w * 1.1), S (h * 1.1)),
                  [(0.0, (74, 70, 66)), (1.0, (22, 21, 20))])
    turned = board.rotate (-2.5, resample=Image.BICUBIC, expand=True)
    ox = (S (w) - turned.size[0]) // 2
    oy = (S (h) - turned.size[1]) // 2
    placed = Image.new ("L", img.size, 0)
    placed.paste (turned.getchannel ("A"), (ox, oy))
    shadow (img, placed, (S (2.5), S (3)), S (2.5), 200)
    img.alpha_composite (turned, (ox, oy))

    photo = down (img, w, h).convert ("RGB")
    photo = photo.filter (ImageFilter.GaussianBlur (0.35))  # a camera's softness
    vignette = radialField ((w, h), (w / 2, h / 2), (w * 0.78, h * 0.78)).point (lambda v: 255 - max (0, v - 150) * 90 // 105)
    photo = ImageChops.multiply (photo, Image.merge ("RGB", [vignette] * 3))
    grain = Image.new ("L", (w, h))
    grain.putdata ([128 + int (rng.gauss (0, 6)) for _ in range (w * h)])
    photo = ImageChops.add (photo, Image.merge ("RGB", [grain] * 3), 1.0, -128)
    return photo.convert ("RGBA")


# ----------------------------------------------------------------------------
# Lights: a round red lamp in a chrome bezel, unlit or lit

def led (lit):
    w = h = 40
    size = (S (w), S (h))
    c = S (20)
    img = canvas (w, h)

    def disc (r):
        return mask (size, lambda d: d.ellipse ([c - r, c - r, c + r, c + r], fill=255))

    outer, lens = S (16.5), S (12.5)

    if lit:  # the glow spills out round the bezel, gone at the image's edge
        def haloAlpha (v):
            r = 20.0 * v / 255.0  # distance from the centre in final pixels
            return int (210 * min (1.0, max (0.0, (20.0 - r) / 4.0)) ** 1.3)

        fill (img, radialField (size, (c, c), S (20)).point (haloAlpha), (255, 50, 24))
    else:
        shadow (img, disc (outer), (S (0.5), S (1)), S (1), 120)

    bezel = disc (outer)
    fill (img, bezel, gradient (size, [(0.0, (0, 0, 0)), (0.12, (248, 248, 250)), (0.5, (140, 142, 150)),
                                       (0.88, (60, 62, 68)), (1.0, (0, 0, 0))]))
    seat = disc (S (14.3))
    fill (img, seat, gradient (size, [(0.0, (0, 0, 0)), (0.2, (40, 40, 44)), (0.8, (210, 212, 218)), (1.0, (0, 0, 0))]))
    fill (img, disc (S (13.4)), (18, 6, 6))

    lensMask = disc (lens)
    if lit:
        fill (img, lensMask, radial (size, (c - S (1), c - S (1)), lens * 1.05,
                                     [(0.0, (255, 250, 228)), (0.22, (255, 176, 136)), (0.46, (255, 52, 32)),
                                      (0.8, (220, 8, 8)), (1.0, (130, 0, 0))]))
    else:
        fill (img, lensMask, radial (size, (c - S (2.5), c - S (3)), lens * 1.25,
                                     [(0.0, (124, 20, 18)), (0.5, (76, 8, 8)), (1.0, (30, 2, 2))]))
        # The unlit lens still shows the light coming back from its bottom.
        fill (img, ImageChops.multiply (lensMask, radialField (size, (c + S (2), c + S (8)), S (8)).point (
            lambda v: (255 - v) * 70 // 255)), (255, 70, 50))

    # Highlight: a soft oval towards the top left, and a small hard spot.
    gleam = mask (size, lambda d: d.ellipse ([c - S (8.5), c - S (10), c + S (3.5), c - S (2.5)], fill=255))
    gleam = ImageChops.multiply (gleam.filter (ImageFilter.GaussianBlur (S (1.4))), lensMask)
    fill (img, scaleMask (gleam, 0.75 if lit else 0.55), (255, 255, 255))
    spot = mask (size, lambda d: d.ellipse ([c - S (6.5), c - S (8.5), c - S (3.5), c - S (6)], fill=255))
    fill (img, scaleMask (spot.filter (ImageFilter.GaussianBlur (S (0.4))), 0.9), (255, 255, 255))

    if lit:  # light spilling over the bezel
        spill = ImageChops.multiply (ImageChops.subtract (bezel, lensMask), radialField (size, (c, c), S (17)).point (lambda v: (255 - v) * 140 // 255))
        fill (img, spill, (255, 90, 60))

    return down (img, w, h)


# ----------------------------------------------------------------------------
# The mode switch: a toggle switch seen from the front

def brushed (size, rng, base):
    """Steel with fine horizontal brush marks."""
    w, h = size
    line = Image.new ("L", (1, h))
    line.putdata ([128 + int (rng.gauss (0, 5)) for _ in range (h)])
    streaks = line.resize ((w, h), Image.NEAREST)
    wobble = Image.new ("L", (w // 16 + 1, h))
    wobble.putdata ([128 + int (rng.gauss (0, 7)) for _ in range ((w // 16 + 1) * h)])
    streaks = ImageChops.add (streaks, wobble.resize ((w, h), Image.BILINEAR), 1.0, -128)
    texture = Image.merge ("RGB", [streaks] * 3)
    return ImageChops.add (base.convert ("RGB"), texture, 1.0, -128).convert ("RGBA")


def screw (img, size, cx, cy, r, angle):
    head = mask (size, lambda d: d.ellipse ([S (cx - r), S (cy - r), S (cx + r), S (cy + r)], fill=255))
    shadow (img, head, (S (0.6), S (0.9)), S (0.7), 160)
    fill (img, head, radial (size, (S (cx - r * 0.4), S (cy - r * 0.5)), S (r * 1.7),
                             [(0.0, (255, 255, 255)), (0.45, (180, 182, 188)), (1.0, (70, 72, 78))]))
    ring = ImageChops.subtract (head, mask (size, lambda d: d.ellipse (
        [S (cx - r + 0.6), S (cy - r + 0.6), S (cx + r - 0.6), S (cy + r - 0.6)], fill=255)))
    fill (img, scaleMask (ring, 0.6), (40, 40, 44))
    dx, dy = math.cos (math.radians (angle)) * r * 0.78, math.sin (math.radians (angle)) * r * 0.78
    slot = mask (size, lambda d: d.line ([S (cx - dx), S (cy - dy), S (cx + dx), S (cy + dy)], fill=255,
                                          width=int (S (1.1))))
    lip = ImageChops.offset (slot, int (S (0.3)), int (S (0.5)))
    fill (img, scaleMask (ImageChops.multiply (lip, head), 0.8), (250, 250, 252))
    fill (img, ImageChops.multiply (slot, head), (28, 28, 32))


def toggleSwitch (up):
    w, h = 70, 105
    size = (S (w), S (h))
    img = canvas (w, h)
    rng = random.Random (1985)
    cx, cy = 35, 52.5

    # The plate, with a bevelled edge and a short shadow.
    px0, py0, px1, py1 = S (12), S (2), S (57), S (101)
    plate = mask (size, lambda d: d.rounded_rectangle ([px0, py0, px1, py1], S (4), fill=255))
    shadow (img, plate, (S (1), S (1.5)), S (1.2), 170)
    steel = brushed (size, rng, gradient (size, [(0.0, (214, 216, 222)), (0.5, (176, 178, 185)), (1.0, (138, 140, 147))]))
    fill (img, plate, steel)
    inner = mask (size, lambda d: d.rounded_rectangle ([px0 + S (1.2), py0 + S (1.2), px1 - S (1.2), py1 - S (1.2)],
                                                       S (3), fill=255))
    rim = ImageChops.subtract (plate, inner)
    fill (img, rim, gradient (size, [(0.0, (255, 255, 255)), (0.5, (170, 172, 178)), (1.0, (80, 82, 88))]))
    edge = ImageChops.subtract (plate, mask (size, lambda d: d.rounded_rectangle (
        [px0 + S (0.4), py0 + S (0.4), px1 - S (0.4), py1 - S (0.4)], S (3.6), fill=255)))
    fill (img, scaleMask (edge, 0.8), (60, 62, 66))

    screw (img, size, cx, 11, 4.2, 35)
    screw (img, size, cx, 94, 4.2, -55)

    # The hex nut and the round threaded bushing.
    hexagon = [(S (cx + 12 * math.cos (math.radians (a))), S (cy + 12 * math.sin (math.radians (a))))
               for a in range (0, 360, 60)]
    nut = mask (size, lambda d: d.polygon (hexagon, fill=255))
    shadow (img, nut, (S (1.2), S (1.8)), S (1.4), 180)
    fill (img, nut, (150, 152, 158))
    for k in range (6):  # each facet lit by its direction towards the light at the top left
        a0, a1 = math.radians (60 * k), math.radians (60 * (k + 1))
        normal = (a0 + a1) / 2
        brightness = 0.5 + 0.5 * math.cos (normal - math.radians (225))
        facet = mask (size, lambda d: d.polygon ([(S (cx), S (cy)), hexagon[k], hexagon[(k + 1) % 6]], fill=255))
        shade = int (50 + 160 * brightness)
        fill (img, facet, (shade, shade + 2, shade + 6))
    fill (img, scaleMask (ImageChops.subtract (nut, nut.filter (ImageFilter.MinFilter (5))), 0.75), (36, 36, 40))
    bushR = 8.5
    bush = mask (size, lambda d: d.ellipse ([S (cx - bushR), S (cy - bushR), S (cx + bushR), S (cy + bushR)], fill=255))
    shadow (img, bush, (S (0.8), S (1.2)), S (1), 170)
    fill (img, bush, radial (size, (S (cx - 3), S (cy - 3.5)), S (bushR * 1.7),
                             [(0.0, (250, 250, 252)), (0.5, (160, 162, 170)), (1.0, (70, 72, 80))]))
    threads = mask (size, lambda d: [d.ellipse ([S (cx - rr), S (cy - rr), S (cx + rr), S (cy + rr)], outline=255,
                                                width=int (S (0.35))) for rr in (7.6, 6.8, 6.0)])
    fill (img, scaleMask (threads, 0.45), (30, 30, 36))
    bushEdge = ImageChops.subtract (bush, mask (size, lambda d: d.ellipse (
        [S (cx - bushR + 0.5), S (cy - bushR + 0.5), S (cx + bushR - 0.5), S (cy + bushR - 0.5)], fill=255)))
    fill (img, scaleMask (bushEdge, 0.7), (36, 36, 40))
    hole = mask (size, lambda d: d.ellipse ([S (cx - 4.6), S (cy - 4.6), S (cx + 4.6), S (cy + 4.6)], fill=255))
    fill (img, hole, radial (size, (S (cx + 1), S (cy + 1)), S (5), [(0.0, (8, 8, 10)), (1.0, (40, 40, 46))]))

    # The lever leans towards the viewer, so it widens towards its ball tip.
    direction = -1 if up else 1
    tipY = cy + direction * 28
    baseHalf, tipHalf, ballR = 2.8, 4.0, 5.2
    lever = mask (size, lambda d: d.polygon ([(S (cx - baseHalf), S (cy)), (S (cx + baseHalf), S (cy)),
                                              (S (cx + tipHalf), S (tipY)), (S (cx - tipHalf), S (tipY))], fill=255))
    ball = mask (size, lambda d: d.ellipse ([S (cx - ballR), S (tipY - ballR * 0.85), S (cx + ballR),
                                             S (tipY + ballR * 0.85)], fill=255))
    whole = ImageChops.lighter (lever, ball)
    shadow (img, whole, (S (3), S (4.5)), S (1.8), 150)
    chrome = gradient (size, [(0.0, (60, 62, 68)), (0.40, (120, 122, 130)), (0.455, (255, 255, 255)),
                              (0.52, (210, 212, 218)), (0.62, (110, 112, 120)), (1.0, (40, 42, 46))], False)
    span = int (S (ballR * 2 + 2))
    chrome = chrome.resize ((span, size[1]), Image.BILINEAR)
    paint = Image.new ("RGBA", size, (0, 0, 0, 0))
    paint.paste (chrome, (int (S (cx) - span / 2), 0))
    fill (img, lever, paint)
    # The collar where the lever leaves the bushing.
    collar = mask (size, lambda d: d.ellipse ([S (cx - 3.6), S (cy - 2.6), S (cx + 3.6), S (cy + 2.6)], fill=255))
    fill (img, collar, radial (size, (S (cx - 1), S (cy - 1)), S (4.5), [(0.0, (230, 230, 236)), (1.0, (80, 82, 90))]))
    fill (img, ball, radial (size, (S (cx - 1.8), S (tipY - 2.2)), S (ballR * 1.7),
                             [(0.0, (255, 255, 255)), (0.3, (220, 222, 228)), (0.7, (120, 122, 130)),
                              (1.0, (50, 52, 58))]))
    return down (img, w, h)


# ----------------------------------------------------------------------------
# The init and reset pills

def pill (word, light, mid, dark, rimColour):
    w, h = 138, 48
    size = (S (w), S (h))
    img = canvas (w, h)
    x0, y0, x1, y1 = S (2), S (2), S (136), S (44)
    r = (y1 - y0) / 2

    outer = mask (size, lambda d: d.rounded_rectangle ([x0, y0, x1, y1], r, fill=255))
    shadow (img, outer, (0, S (1.8)), S (1.3), 150)
    fill (img, outer, gradient (size, [(0.0, rimColour), (1.0, tuple (c // 2 for c in rimColour))]))
    inset = S (2)
    body = mask (size, lambda d: d.rounded_rectangle ([x0 + inset, y0 + inset, x1 - inset, y1 - inset], r - inset,
                                                      fill=255))
    fill (img, body, gradient (size, [(0.0, light), (0.5, mid), (1.0, dark)]))
    # Light coming back up from below the dome.
    glowBelow = ImageChops.multiply (body, radialField (size, ((x0 + x1) / 2, y1), ((x1 - x0) * 0.45, S (14))).point (
        lambda v: (255 - v) * 110 // 255))
    fill (img, glowBelow, light)

    label = font ("bold", S (25))
    text = textMask (size, word, label, centre=((x0 + x1) / 2, (y0 + y1) / 2 + S (0.5)))
    shadow (img, text, (0, S (1.4)), S (1), 190, tuple (c // 3 for c in dark))
    fill (img, text, gradient (size, [(0.0, (255, 255, 255)), (1.0, (232, 236, 232))]))

    # The gloss: a bright band over the upper half, fading downwards.
    gloss = mask (size, lambda d: d.rounded_rectangle ([x0 + S (7), y0 + S (3), x1 - S (7), y0 + S (20)], S (9),
                                                       fill=255))
    fade = linearField (size).point (lambda v: max (0, 190 - v * 420 // 255))
    fill (img, ImageChops.multiply (gloss, fade), (255, 255, 255))
    return down (img, w, h)


# ----------------------------------------------------------------------------
# The application icon of the Windows files: the banner's gold lettering and
# green trace on a dark tile

ICON_SIZES = (16, 32, 48, 256)


def appIcon (px):
    """The icon at px square. Small sizes lose the trace and keep a bolder T."""
    w = h = 256
    size = (S (w), S (h))
    img = canvas (w, h)
    tile = mask (size, lambda d: d.rounded_rectangle ([S (8), S (8), S (248), S (248)], S (44), fill=255))
    shadow (img, tile, (0, S (4)), S (4), 150)
    fill (img, tile, gradient (size, [(0.0, (62, 64, 74)), (0.45, (28, 29, 35)), (1.0, (8, 8, 11))]))
    inner = mask (size, lambda d: d.rounded_rectangle ([S (16), S (16), S (240), S (240)], S (37), fill=255))
    fill (img, ImageChops.subtract (tile, inner), gradient (size, [(0.0, (210, 210, 220)), (0.5, (92, 94, 102)),
                                                                     (1.0, (30, 30, 34))]))
    small = px <= 48
    letter = font ("bold", S (230 if small else 176))
    text = textMask (size, "T", letter, centre=(S (128), S (128 if small else 108)))
    glow = text.filter (ImageFilter.GaussianBlur (S (6)))
    fill (img, scaleMask (glow, 0.5), (255, 150, 40))
    fill (img, text, gradient (size, [(0.0, (255, 248, 190)), (0.30, (255, 214, 90)),
                                      (0.62, (236, 140, 24)), (1.0, (190, 86, 10))]))
    if not small:
        mid, amp, x = S (206), S (16), S (44)
        seg = S (56)
        pts = [(x, mid + amp), (x + seg, mid - amp), (x + seg, mid + amp),
               (x + seg * 1.5, mid + amp), (x + seg * 1.5, mid - amp), (x + seg * 2, mid - amp),
               (x + seg * 2.5, mid + amp), (x + seg * 3, mid - amp)]
        trace = mask (size, lambda d: d.line (pts, fill=255, width=int (S (5)), joint="curve"))
        fill (img, scaleMask (trace.filter (ImageFilter.GaussianBlur (S (4))), 1.6), (60, 255, 120))
        fill (img, trace, (190, 255, 200))
    return img.resize ((px, px), Image.LANCZOS)


def iconBitmap (image):
    """A 32-bit icon bitmap: BITMAPINFOHEADER, bottom-up BGRA rows, AND mask."""
    w, h = image.size
    header = struct.pack ("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = image.load()
    rows = b"".join (bytes (c for x in range (w) for c in (pixels[x, y][2], pixels[x, y][1], pixels[x, y][0], pixels[x, y][3]))
                     for y in reversed (range (h)))
    maskStride = ((w + 31) // 32) * 4
    return header + rows + bytes (maskStride * h)


def writeIcon (path):
    """An .ico with 16, 32 and 48 px 32-bit bitmaps and a 256 px PNG."""
    import io
    entries = []
    for px in ICON_SIZES:
        image = appIcon (px)
        if px == 256:
            buffer = io.BytesIO()
            image.save (buffer, "PNG", optimize=True)
            entries.append ((px, buffer.getvalue()))
        else:
            entries.append ((px, iconBitmap (image)))
    offset = 6 + 16 * len (entries)
    out = struct.pack ("<HHH", 0, 1, len (entries))
    for px, data in entries:
        out += struct.pack ("<BBBBHHII", px % 256, px % 256, 0, 0, 1, 32, len (data), offset)
        offset += len (data)
    with open (path, "wb") as f:
        f.write (out + b"".join (data for _, data in entries))



# ----------------------------------------------------------------------------
# Writing and checking

def ihdr (path):
    with open (path, "rb") as f:
        head = f.read (29)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    width, height = struct.unpack (">II", head[16:24])
    return width, height, head[24], head[25]  # bit depth, colour type


def main():
    makers = {
        "backgroundPanel.png": backgroundPanel,
        "titleBanner.png": titleBanner,
        "boardPhoto.png": boardPhoto,
        "ledOff.png": lambda: led (False),
        "ledOn.png": lambda: led (True),
        "switchUp.png": lambda: toggleSwitch (True),
        "switchDown.png": lambda: toggleSwitch (False),
        "initPill.png": lambda: pill ("Init", (150, 236, 120), (52, 170, 46), (16, 96, 18), (18, 70, 18)),
        "resetPill.png": lambda: pill ("Reset", (255, 150, 130), (214, 40, 34), (128, 12, 12), (86, 10, 10)),
    }
    for name, make in makers.items():
        image = make()
        path = os.path.join (HERE, name)
        if image.mode == "P":
            image.save (path, bits=8, optimize=True)
        else:
            image.convert ("RGBA").save (path, optimize=True)

    writeIcon (os.path.join (HERE, "TAVIK-Pim.ico"))

    failures = 0
    for name, (width, height, colourType) in IMAGES.items():
        found = ihdr (os.path.join (HERE, name))
        expected = (width, height, 8, colourType)
        status = "ok" if found == expected else "WRONG"
        failures += found != expected
        print ("%-20s %4d x %-4d colour type %d  %s" % (name, width, height, colourType, status))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit (main())
