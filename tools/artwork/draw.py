#!/usr/bin/python3
"""Draws Myrtone's artwork into WebUI/img/: the nineteen panel bitmaps, the top bar,
the keyboard frame with its 33 white and 23 black keys, the knob face, the jack, the logo wordmark,
panel-amplifier.png, raster.png and the frames of raster.mp4.

Needs Debian's python3-pil (run with /usr/bin/python3), fonts-dejavu-core for the wordmark and
ffmpeg for the video.   Usage: /usr/bin/python3 tools/artwork/draw.py [--no-video]

Panels are drawn at the size the page lays them out at 100 % (PANELS below, measured from the page;
tests/web checks that every bitmap still matches its box), so screws stay round when the bitmap is
stretched to its box.  Legends are left to the page: the artwork carries no text except the wordmark.
"""
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "WebUI", "img"))

PLATE = (0x33, 0x35, 0x2A)
BORDER_HI = (0x5F, 0x62, 0x50)
BORDER_LO = (0x23, 0x24, 0x1C)
TEXT = (0xD9, 0xD0, 0xA7)
ACCENT = (0xB5, 0xE3, 0xD0)
ACCENT_DEEP = (0x6F, 0xA0, 0x8D)
SCOPE_BG = (0x0C, 0x0D, 0x08)

ROW1_H = 529
ROW2_H = 462
# name: (width, height, tint, heading screw)   tint: brightness offset of the plate
PANELS = {
    "panel-master.png": (163, 322, 2, True),
    "panel-voice.png": (163, 129, -1, True),
    "panel-clock.png": (163, 78, -4, False),
    "panel-arp.png": (160, ROW1_H, -2, False),
    "panel-osc1.png": (167, ROW1_H, 2, False),
    "panel-osc2.png": (167, ROW1_H, 0, False),
    "panel-subnoise.png": (142, ROW1_H, -2, False),
    "panel-mixer.png": (131, ROW1_H, 1, False),
    "panel-filter.png": (136, ROW1_H, 3, False),
    "panel-envelope.png": (170, ROW1_H, 0, False),
    "panel-patchbay.png": (300, ROW1_H, -4, False),
    "panel-wheel.png": (163, ROW2_H, -3, True),
    "panel-modulation.png": (257, ROW2_H, 1, False),
    "panel-distortion.png": (261, ROW2_H, -1, False),
    "panel-chorus.png": (230, 125, 2, False),
    "panel-flanger.png": (230, 115, 0, False),
    "panel-sh.png": (230, 222, -2, False),
    "panel-delay.png": (210, 161, 1, False),
    "panel-reverb.png": (210, 301, -1, False),
    "panel-utility.png": (415, ROW2_H, 0, False),
    "panel-amplifier.png": (131, ROW1_H, 1, False),   # in the resources, not used by the page
}
# The heading screw's centre for the panels whose heading starts 40 px in.
HEAD_SCREW_Y = {"panel-master.png": 26, "panel-voice.png": 17, "panel-wheel.png": 26}

KEYB_W, KEYB_H = 1536, 208
KEYS_LEFT, KEYS_TOP, KEYS_RIGHT, KEYS_BOTTOM = 152, 10, 40, 10   # the keyboard row's insets
LOW, HIGH = 36, 91


def clamp8(v):
    return max(0, min(255, int(round(v))))


def shade(c, d):
    return tuple(clamp8(x + d) for x in c)


def noise_layer(w, h, amount, seed, brushed=True):
    """Grey noise centred on 128; brushed = smeared horizontally like a brushed or matte plate."""
    rnd = random.Random(seed)
    small = Image.new("L", (w, h))
    small.putdata([clamp8(128 + rnd.gauss(0, amount)) for _ in range(w * h)])
    if brushed:
        small = small.filter(ImageFilter.BoxBlur(0)).resize((w, h))
        streak = small.resize((max(1, w // 24), h), Image.BILINEAR).resize((w, h), Image.BILINEAR)
        small = ImageChops.blend(small, streak, 0.55)
    return small


def apply_noise(img, noise, strength=1.0):
    """Adds (noise - 128) * strength to each channel."""
    r, g, b = img.split()[:3]
    lut = [clamp8((i - 128) * strength) for i in range(256)]
    add = noise.point(lambda i: clamp8(128 + (i - 128) * strength))
    out = []
    for ch in (r, g, b):
        out.append(ImageChops.add(ch, add, scale=1.0, offset=-128))
    del lut
    return Image.merge("RGB", out)


def vertical_gradient(w, h, top, bottom):
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line([(0, y), (w, y)], fill=tuple(clamp8(top[i] + (bottom[i] - top[i]) * t) for i in range(3)))
    return img


def screw(img, cx, cy, r, seed):
    """A slotted screw head, sunk into the plate, lit from above."""
    s = 4
    size = int(r * 2 + 6) * s
    layer = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    c = size / 2
    R = r * s
    d.ellipse([c - R - 2 * s, c - R - 2 * s, c + R + 2 * s, c + R + 2 * s], fill=(0, 0, 0, 70))          # countersink shadow
    d.ellipse([c - R - 1 * s, c - R - 1 * s, c + R + 1 * s, c + R + 1 * s], fill=BORDER_HI + (140,))      # countersink rim
    for i in range(int(R), 0, -1):   # domed head: radial gradient
        t = i / R
        col = shade((0x9A, 0x99, 0x84), -70 * t + 10)
        d.ellipse([c - i, c - i - 0.6 * s * (1 - t), c + i, c + i - 0.6 * s * (1 - t)], fill=col + (255,))
    ang = random.Random(seed).uniform(0, math.pi)
    dx, dy = math.cos(ang) * R * 0.85, math.sin(ang) * R * 0.85
    d.line([(c - dx, c - dy), (c + dx, c + dy)], fill=(0x1A, 0x1B, 0x14, 255), width=int(1.6 * s))
    d.line([(c - dx, c - dy + s * 0.8), (c + dx, c + dy + s * 0.8)], fill=(0xB8, 0xB5, 0x9C, 90), width=int(0.6 * s))
    layer = layer.resize((size // s, size // s), Image.LANCZOS)
    img.paste(layer, (int(cx - layer.width / 2), int(cy - layer.height / 2)), layer)


def bevel(img, inset=0, hi=BORDER_HI, lo=BORDER_LO, hi_a=150, lo_a=220):
    w, h = img.size
    ov = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(ov)
    x0, y0, x1, y1 = inset, inset, w - 1 - inset, h - 1 - inset
    d.line([(x0, y0), (x1, y0)], fill=hi + (hi_a,))
    d.line([(x0, y0), (x0, y1)], fill=hi + (int(hi_a * 0.7),))
    d.line([(x0, y1), (x1, y1)], fill=lo + (lo_a,))
    d.line([(x1, y0), (x1, y1)], fill=lo + (lo_a,))
    img.paste(ov, (0, 0), ov)


def engraved_frame(img, inset):
    w, h = img.size
    ov = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(ov)
    d.rounded_rectangle([inset, inset, w - 1 - inset, h - 1 - inset], radius=4, outline=(0x1C, 0x1D, 0x16, 150))
    d.rounded_rectangle([inset + 1, inset + 1, w - inset, h - inset], radius=4, outline=BORDER_HI + (45,))
    img.paste(ov, (0, 0), ov)


def vignette(img, strength=26):
    w, h = img.size
    mask = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(mask)
    steps = 14
    for i in range(steps):
        a = int(strength * (1 - i / steps) ** 2)
        d.rectangle([i, i, w - 1 - i, h - 1 - i], outline=a)
    dark = Image.new("RGB", (w, h), (0, 0, 0))
    return Image.composite(dark, img, mask)


def save_png(img, name, colors=None):
    path = os.path.join(OUT, name)
    if colors:
        img = img.convert("RGB").quantize(colors=colors, method=Image.MEDIANCUT, dither=Image.FLOYDSTEINBERG)
    img.save(path, optimize=True)
    return path


def draw_panel(name, w, h, tint, head_screw, seed):
    base = shade(PLATE, 6 + tint)
    img = vertical_gradient(w, h, shade(base, 7), shade(base, -7))
    img = apply_noise(img, noise_layer(w, h, 9, seed), 0.55)
    img = vignette(img, 30)
    engraved_frame(img, 4)
    bevel(img, 0)
    bevel(img, 1, hi_a=40, lo_a=70)
    r = 3.6
    pts = [(w - 9, h - 9), (9, h - 9)]
    if head_screw:
        pts.append((20, HEAD_SCREW_Y[name]))
        pts.append((w - 9, 9) if h > 120 else None)
    else:
        pts += [(9, 9), (w - 9, 9)]
    for i, p in enumerate(pts):
        if p and h >= 60:
            screw(img, p[0], p[1], r if not (head_screw and i == 2) else 4.6, seed * 7 + i)
    return img


def draw_topbar(seed=11):
    w, h = 1536, 90
    img = vertical_gradient(w, h, (0x2C, 0x2E, 0x24), (0x22, 0x23, 0x1B))
    img = apply_noise(img, noise_layer(w, h, 10, seed), 0.6)
    d = ImageDraw.Draw(img, "RGBA")
    # the seam to the row below: the last 19 px
    seam = 71
    for y in range(seam, h):
        t = (y - seam) / (h - seam)
        d.line([(0, y), (w, y)], fill=shade((0x1A, 0x1B, 0x14), 18 * t) + (255,))
    d.line([(0, seam), (w, seam)], fill=(0, 0, 0, 200))
    d.line([(0, seam - 1), (w, seam - 1)], fill=BORDER_HI + (110,))
    d.line([(0, h - 1), (w, h - 1)], fill=BORDER_HI + (90,))
    d.line([(0, h - 2), (w, h - 2)], fill=(0x1A, 0x1B, 0x14, 255))
    # a cream pin stripe under the controls, and a faint accent one in the seam
    d.line([(14, seam - 6), (w - 14, seam - 6)], fill=TEXT + (38,))
    d.line([(0, seam + 9), (w, seam + 9)], fill=ACCENT_DEEP + (40,))
    bevel(img, 0, hi_a=120)
    for x in (8, w - 8):
        screw(img, x, 35, 3.6, seed + x)
    return img


def key_layout():
    """White and black keys in the keyboard row's pixels, exactly as the page lays out its hit areas."""
    x0, y0 = KEYS_LEFT, KEYS_TOP
    kw = KEYB_W - KEYS_LEFT - KEYS_RIGHT
    kh = KEYB_H - KEYS_TOP - KEYS_BOTTOM
    whites, blacks, nw = [], [], 0
    for n in range(LOW, HIGH + 1):
        if n % 12 in (1, 3, 6, 8, 10):
            left = x0 + nw * kw / 33 - 0.012 * kw
            blacks.append((left, y0, left + 0.024 * kw, y0 + 0.58 * kh))
        else:
            whites.append((x0 + nw * kw / 33, y0, x0 + (nw + 1) * kw / 33, y0 + kh))
            nw += 1
    return whites, blacks


def draw_keyboard_frame(seed=23):
    w, h = KEYB_W, KEYB_H
    s = 2   # supersampled, then reduced
    W, H = w * s, h * s
    img = vertical_gradient(W, H, (0x22, 0x23, 0x1B), (0x17, 0x18, 0x12))
    d = ImageDraw.Draw(img, "RGBA")
    # walnut cheeks left and right
    rnd = random.Random(seed)
    for (a, b) in ((0, (KEYS_LEFT - 14) * s), ((w - KEYS_RIGHT + 10) * s, W)):
        cheek = vertical_gradient(b - a, H, (0x4A, 0x37, 0x27), (0x33, 0x25, 0x1A))
        cd = ImageDraw.Draw(cheek, "RGBA")
        for _ in range(int((b - a) * 0.9)):
            y = rnd.uniform(0, H)
            amp = rnd.uniform(2, 10)
            col = (0x24, 0x19, 0x10, rnd.randint(30, 90)) if rnd.random() < 0.6 else (0x6A, 0x4E, 0x36, rnd.randint(20, 60))
            pts = [(x, y + amp * math.sin(x / rnd.uniform(40, 120) + rnd.uniform(0, 6))) for x in range(0, b - a + 8, 8)]
            cd.line(pts, fill=col, width=rnd.choice((1, 1, 2)))
        cheek = cheek.filter(ImageFilter.GaussianBlur(0.6))
        img.paste(cheek, (a, 0))
        d.line([(a, 0), (a, H)], fill=(0x7A, 0x5C, 0x42, 120), width=s)
        d.line([(b - s, 0), (b - s, H)], fill=(0x12, 0x0C, 0x07, 200), width=s)
    # the key bed: a dark recess a little larger than the keys
    kx0, ky0 = (KEYS_LEFT - 6) * s, (KEYS_TOP - 4) * s
    kx1, ky1 = (w - KEYS_RIGHT + 6) * s, (h - KEYS_BOTTOM + 6) * s
    d.rectangle([kx0, ky0, kx1, ky1], fill=(0x0A, 0x0A, 0x07, 255))
    whites, blacks = key_layout()
    for (a, t, b, btm) in whites:
        A, T, B, BT = a * s, t * s, b * s, btm * s
        key = vertical_gradient(int(B - A) - 2 * s + 1, int(BT - T), (0xEE, 0xE7, 0xCC), (0xD2, 0xC9, 0xA6))
        kd = ImageDraw.Draw(key, "RGBA")
        kh = key.height
        kd.rectangle([0, kh - 7 * s, key.width, kh], fill=(0xB9, 0xB0, 0x8E, 255))      # front lip
        kd.line([(0, kh - 7 * s), (key.width, kh - 7 * s)], fill=(0xF6, 0xF1, 0xDE, 255), width=s)
        kd.line([(0, 0), (0, kh)], fill=(0xFA, 0xF6, 0xE6, 150), width=s)
        kd.line([(key.width - 1, 0), (key.width - 1, kh)], fill=(0x8C, 0x84, 0x68, 200), width=s)
        kd.rectangle([0, 0, key.width, 10 * s], fill=(0, 0, 0, 40))                       # shade under the frame lip
        img.paste(key, (int(A + s), int(T)))
    for (a, t, b, btm) in blacks:
        A, T, B, BT = a * s, t * s, b * s, btm * s
        d.rectangle([A - s, T, B + s, BT + 2 * s], fill=(0, 0, 0, 140))                   # shadow
        key = vertical_gradient(int(B - A), int(BT - T), (0x2A, 0x2B, 0x24), (0x12, 0x12, 0x0E))
        kd = ImageDraw.Draw(key, "RGBA")
        kw_, kh_ = key.size
        kd.rectangle([2 * s, kh_ - 12 * s, kw_ - 2 * s, kh_ - 2 * s], fill=(0x3A, 0x3B, 0x32, 255))   # top face highlight
        kd.line([(2 * s, kh_ - 12 * s), (kw_ - 2 * s, kh_ - 12 * s)], fill=(0x5A, 0x5B, 0x4E, 255), width=s)
        kd.line([(s, 0), (s, kh_)], fill=(0x44, 0x45, 0x3B, 200), width=s)
        img.paste(key, (int(A), int(T)))
    # the frame's top lip casting its shadow on the keys
    d.rectangle([kx0, ky0, kx1, ky0 + 5 * s], fill=(0, 0, 0, 120))
    d.line([(kx0, ky0 - s), (kx1, ky0 - s)], fill=BORDER_HI + (120,), width=s)
    img = img.resize((w, h), Image.LANCZOS)
    bevel(img, 0, hi_a=90)
    # the lower screws sit high enough to leave the corner below them to the version text
    for (x, y) in ((12, 14), (12, h - 36), (w - 18, 14), (w - 18, h - 36)):
        screw(img, x, y, 3.6, x * 3 + y)
    return img


def draw_knob(size=128):
    s = 4
    S = size * s
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = S / 2
    R = S / 2 - 2 * s
    # knurled skirt: alternating ridges
    n = 48
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = 2 * math.pi * (i + 0.5) / n
        lit = 0.5 + 0.5 * math.cos(a0 + math.pi / 2 + 0.6)
        col = shade((0x2E, 0x2F, 0x26), 30 * lit)
        d.pieslice([c - R, c - R, c + R, c + R], math.degrees(a0), math.degrees(a1), fill=col + (255,))
        d.pieslice([c - R, c - R, c + R, c + R], math.degrees(a1), math.degrees(a0 + 2 * math.pi / n), fill=shade(col, -14) + (255,))
    d.ellipse([c - R, c - R, c + R, c + R], outline=(0x14, 0x15, 0x10, 255), width=2 * s)
    # the cap: a radial gradient, lit from the upper left
    r2 = R * 0.80
    steps = 60
    for i in range(steps, 0, -1):
        t = i / steps
        rr = r2 * t
        off = (1 - t) * r2 * 0.25
        col = shade((0x5A, 0x5C, 0x4C), -40 * t + 6)
        d.ellipse([c - rr - off, c - rr - off, c + rr - off, c + rr - off], fill=col + (255,))
    d.ellipse([c - r2, c - r2, c + r2, c + r2], outline=(0x1B, 0x1C, 0x15, 255), width=int(1.5 * s))
    d.arc([c - r2 + 2 * s, c - r2 + 2 * s, c + r2 - 2 * s, c + r2 - 2 * s], 200, 300, fill=(0x8A, 0x8C, 0x76, 200), width=s)
    # concentric machining on the cap
    for k in range(4, 30, 3):
        rr = r2 * k / 32
        d.ellipse([c - rr, c - rr, c + rr, c + rr], outline=(0xFF, 0xFF, 0xF0, 10), width=s // 2 or 1)
    return img.resize((size, size), Image.LANCZOS)


def draw_jack(size=96):
    s = 4
    S = size * s
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = S / 2
    R = S / 2 - 2 * s
    d.ellipse([c - R, c - R, c + R, c + R], fill=(0x10, 0x11, 0x0C, 255))   # panel hole shadow
    # hex nut
    rn = R * 0.92
    pts = [(c + rn * math.cos(math.pi / 6 + k * math.pi / 3), c + rn * math.sin(math.pi / 6 + k * math.pi / 3)) for k in range(6)]
    d.polygon(pts, fill=(0x8E, 0x8D, 0x78, 255))
    for k in range(6):   # facets lit from above
        a = pts[k]
        b = pts[(k + 1) % 6]
        mid = math.atan2((a[1] + b[1]) / 2 - c, (a[0] + b[0]) / 2 - c)
        lit = -math.sin(mid)
        d.polygon([a, b, (c + (b[0] - c) * 0.78, c + (b[1] - c) * 0.78), (c + (a[0] - c) * 0.78, c + (a[1] - c) * 0.78)],
                  fill=shade((0x8A, 0x89, 0x74), 45 * lit) + (255,))
    # threaded barrel and the socket hole
    rb = R * 0.62
    d.ellipse([c - rb, c - rb, c + rb, c + rb], fill=(0x6E, 0x6D, 0x5C, 255))
    for k in range(5):
        rr = rb - k * 2.2 * s
        d.ellipse([c - rr, c - rr, c + rr, c + rr], outline=(0x3A, 0x3A, 0x30, 255), width=s)
    rh = R * 0.40
    d.ellipse([c - rh, c - rh, c + rh, c + rh], fill=(0x05, 0x05, 0x03, 255))
    d.arc([c - rh, c - rh, c + rh, c + rh], 20, 160, fill=(0x9A, 0x99, 0x84, 200), width=s)
    return img.resize((size, size), Image.LANCZOS)


def draw_logo():
    w, h = 1009, 374
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf"
    font = ImageFont.truetype(font_path, 215)
    d = ImageDraw.Draw(img)
    text = "Myrtone"
    bbox = d.textbbox((0, 0), text, font=font)
    tw, th = bbox[2] - bbox[0], bbox[3] - bbox[1]
    x = (w - tw) / 2 - bbox[0]
    y = (h - th) / 2 - bbox[1] - 18
    shadow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(shadow).text((x + 6, y + 8), text, font=font, fill=(0, 0, 0, 150))
    shadow = shadow.filter(ImageFilter.GaussianBlur(6))
    img.alpha_composite(shadow)
    grad = vertical_gradient(w, h, (0xF0, 0xE8, 0xC4), (0xC4, 0xBA, 0x8E)).convert("RGBA")
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).text((x, y), text, font=font, fill=255)
    img.paste(grad, (0, 0), mask)
    # an accent underline, like a nameplate rule
    d = ImageDraw.Draw(img)
    uy = int(y + bbox[3] + 34)
    d.rounded_rectangle([int(x + bbox[0] + 30), uy, int(x + bbox[2] - 10), uy + 12], radius=6, fill=ACCENT + (235,))
    return img


def raster_frame(i, n, w=326, h=300):
    """One frame of the raster loop: a phosphor dot matrix with a travelling wave and scan line."""
    img = Image.new("RGB", (w, h), SCOPE_BG)
    d = ImageDraw.Draw(img)
    step = 10
    t = i / n
    for gy in range(step // 2, h, step):
        for gx in range(step // 2, w, step):
            u = gx / w
            v = gy / h
            wave = 0.5 + 0.32 * math.sin(2 * math.pi * (u * 1.5 + t)) * math.cos(2 * math.pi * (u * 0.5 - t))
            dist = abs(v - wave)
            glow = max(0.0, 1 - dist * 7)
            scan = max(0.0, 1 - abs(v - t) * 12) * 0.5
            level = min(1.0, 0.10 + glow * 0.9 + scan)
            col = tuple(clamp8(SCOPE_BG[k] + (ACCENT[k] - SCOPE_BG[k]) * level) for k in range(3))
            r = 1.2 + 2.0 * glow
            d.ellipse([gx - r, gy - r, gx + r, gy + r], fill=col)
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    for k, (name, (w, h, tint, head)) in enumerate(PANELS.items()):
        save_png(draw_panel(name, w, h, tint, head, seed=100 + k), name, colors=192)
    save_png(draw_topbar(), "panel-topbar.png", colors=192)
    save_png(draw_keyboard_frame(), "panel-keyboardframe.png", colors=256)
    save_png(draw_knob(), "knob.png")
    save_png(draw_jack(), "jack.png")
    logo = draw_logo()
    logo.save(os.path.join(OUT, "logo.png"), optimize=True)
    raster_frame(0, 48).save(os.path.join(OUT, "raster.png"), optimize=True)
    if "--no-video" not in sys.argv:
        ffmpeg = shutil.which("ffmpeg")
        if not ffmpeg:
            sys.exit("draw.py: ffmpeg is missing (apt-get install ffmpeg)")
        with tempfile.TemporaryDirectory() as tmp:
            n = 48
            for i in range(n):
                raster_frame(i, n).save(os.path.join(tmp, f"f{i:03d}.png"))
            subprocess.run([ffmpeg, "-y", "-loglevel", "error", "-framerate", "24", "-i", os.path.join(tmp, "f%03d.png"),
                            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf", "30", "-preset", "slow",
                            "-movflags", "+faststart", "-an", os.path.join(OUT, "raster.mp4")], check=True)
    total = sum(os.path.getsize(os.path.join(OUT, f)) for f in os.listdir(OUT))
    print(f"draw.py: wrote {len(os.listdir(OUT))} files to {OUT}, {total / 1024:.0f} KiB in all")


if __name__ == "__main__":
    main()
