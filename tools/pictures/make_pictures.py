#!/usr/bin/env python3
"""Writes every picture the manifest names as a PNG of exactly its size, for the desktop program.

There are no original pictures: each name gets a plain but legible stand-in, drawn by the family
its name belongs to (FAMILIES below, first match wins). The output depends only on the manifest,
the font and this file, so every run writes the same bytes. Run by the build:
    make_pictures.py --manifest resources/pictures.manifest --font resources/fonts/arial.ttf \
                     --out build/pictures [--stamp FILE]

Card suits (a documented choice): 1 diamonds and 2 hearts in red, 3 clubs and 4 spades in black.
"""
import argparse
import colorsys
import math
import os
import re
import sys
import zlib

from PIL import Image, ImageDraw, ImageFont

SUPERSAMPLE = 4
RED = (208, 24, 36, 255)
BLACK = (28, 28, 32, 255)
WHITE = (255, 255, 255, 255)
RANKS = {1: "A", 11: "J", 12: "Q", 13: "K"}
SUIT_NAMES = {1: "diamond", 2: "heart", 3: "club", 4: "spade"}


# --- Manifest -------------------------------------------------------------------------------

def read_manifest(path):
    """The (name, width, height) lines of the manifest; bad lines are reported and skipped."""
    pictures = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            try:
                name, width, height = parts[0], int(parts[1]), int(parts[2])
            except (IndexError, ValueError):
                print(f"{path}:{number}: not 'name width height', skipped", file=sys.stderr)
                continue
            if width <= 0 or height <= 0 or not safe_name(name):
                print(f"{path}:{number}: '{name}' cannot be written, skipped", file=sys.stderr)
                continue
            pictures.append((name, width, height))
    return pictures


def safe_name(name):
    """A relative name that stays inside the output folder."""
    return not os.path.isabs(name) and ".." not in name.split("/") and "\\" not in name


# --- Colours and shapes ---------------------------------------------------------------------

def name_hue(text):
    return (zlib.crc32(text.encode("utf-8")) % 360) / 360.0


def hsv(hue, sat, val, alpha=255):
    r, g, b = colorsys.hsv_to_rgb(hue % 1.0, sat, val)
    return (round(r * 255), round(g * 255), round(b * 255), alpha)


def luminance(rgb):
    def channel(v):
        v = v / 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb[:3]
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def deepened(hue, sat, val, most, alpha=255):
    """The colour hsv(hue, sat, val), darkened until its luminance is at most `most`: white text
    on a yellow needs a darker yellow than on a blue."""
    colour = hsv(hue, sat, val, alpha)
    while luminance(colour) > most and val > 0.05:
        val -= 0.02
        colour = hsv(hue, sat, val, alpha)
    return colour


def words_of(name):
    stem = os.path.splitext(os.path.basename(name))[0]
    return [w for w in re.split(r"[_\-\s]+", stem) if w]


def number_of(name):
    found = re.findall(r"\d+", os.path.basename(name))
    return int(found[-1]) if found else None


class Canvas:
    """A transparent picture drawn SUPERSAMPLE times larger, then reduced for smooth edges."""

    def __init__(self, width, height, font_path):
        self.width, self.height, self.font_path = width, height, font_path
        self.k = SUPERSAMPLE
        self.image = Image.new("RGBA", (width * self.k, height * self.k), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def box(self, x0, y0, x1, y1):
        k = self.k
        return [x0 * k, y0 * k, max(x0, x1) * k - 1, max(y0, y1) * k - 1]

    def rounded(self, x0, y0, x1, y1, radius, fill=None, outline=None, width=1):
        self.draw.rounded_rectangle(self.box(x0, y0, x1, y1), radius=max(0, radius * self.k), fill=fill,
                                    outline=outline, width=max(1, round(width * self.k)))

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=1):
        self.draw.ellipse(self.box(x0, y0, x1, y1), fill=fill, outline=outline,
                          width=max(1, round(width * self.k)))

    def polygon(self, points, fill):
        self.draw.polygon([(x * self.k, y * self.k) for x, y in points], fill=fill)

    def gradient(self, top, bottom, mask_shape=None):
        """A vertical gradient over the whole picture, kept where mask_shape (a callable that
        draws white on a mask) drew."""
        w, h = self.image.size
        column = Image.new("RGBA", (1, h))
        for y in range(h):
            t = y / max(1, h - 1)
            column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
        layer = column.resize((w, h))
        mask = Image.new("L", (w, h), 0 if mask_shape else 255)
        if mask_shape:
            mask_shape(ImageDraw.Draw(mask))
        self.image.paste(layer, (0, 0), mask)

    def faint(self, paint, opacity):
        """Whatever paint draws, blended over the picture at opacity (0 to 255): a pattern."""
        image, draw = self.image, self.draw
        self.image = Image.new("RGBA", image.size, (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)
        paint()
        layer = self.image
        self.image, self.draw = image, draw
        alpha = layer.getchannel("A").point(lambda a: a * opacity // 255)
        layer.putalpha(alpha)
        self.image.alpha_composite(layer)

    def glaze(self, x0, y0, x1, y1, radius, fill):
        """A translucent rounded rectangle blended over what is drawn (a highlight)."""
        layer = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).rounded_rectangle(self.box(x0, y0, x1, y1), radius=radius * self.k, fill=fill)
        self.image.alpha_composite(layer)

    def squeezed_text(self, text, cx, cy, max_w, max_h, fill):
        """Bold text as tall as max_h, narrowed to max_w when it is wider (\"10\" on a rank)."""
        size = self.fitted_font(text, max_h * 4, max_h, True)
        f = self.font(size)
        stroke = self.stroke(size, True)
        x0, y0, x1, y1 = self.draw.textbbox((0, 0), text, font=f, stroke_width=stroke)
        layer = Image.new("RGBA", (x1 - x0, y1 - y0), (0, 0, 0, 0))
        ImageDraw.Draw(layer).text((-x0, -y0), text, font=f, fill=fill, stroke_width=stroke, stroke_fill=fill)
        width = min(layer.width, round(max_w * self.k))
        layer = layer.resize((width, layer.height), Image.Resampling.LANCZOS)
        self.image.alpha_composite(layer, (round(cx * self.k - width / 2), round(cy * self.k - layer.height / 2)))

    def font(self, size):
        return ImageFont.truetype(self.font_path, max(1, round(size * self.k)))

    def fitted_font(self, text, max_w, max_h, bold=False):
        """The largest font whose ink box of text fits max_w x max_h (picture points)."""
        lo, hi = 1, max(2, int(max_h * 2))
        while lo < hi:
            mid = (lo + hi + 1) // 2
            f = self.font(mid)
            x0, y0, x1, y1 = self.draw.textbbox((0, 0), text, font=f, stroke_width=self.stroke(mid, bold))
            if (x1 - x0) <= max_w * self.k and (y1 - y0) <= max_h * self.k:
                lo = mid
            else:
                hi = mid - 1
        return lo

    def stroke(self, size, bold):
        return max(1, round(size * self.k * 0.06)) if bold else 0

    def text(self, text, cx, cy, max_w, max_h, fill, bold=False, outline=None):
        """Text centred on (cx, cy), as large as fits max_w x max_h; bold thickens the strokes."""
        size = self.fitted_font(text, max_w, max_h, bold)
        f = self.font(size)
        stroke = self.stroke(size, bold)
        x0, y0, x1, y1 = self.draw.textbbox((0, 0), text, font=f, stroke_width=stroke)
        x = cx * self.k - (x0 + x1) / 2
        y = cy * self.k - (y0 + y1) / 2
        if outline:
            self.draw.text((x, y), text, font=f, fill=outline, stroke_width=stroke + max(1, self.k),
                           stroke_fill=outline)
        self.draw.text((x, y), text, font=f, fill=fill, stroke_width=stroke, stroke_fill=fill)

    def result(self):
        return self.image.resize((self.width, self.height), Image.Resampling.LANCZOS)


# --- Suit shapes (unit square, y down) ------------------------------------------------------

def suit_shape(c, suit, x0, y0, size, fill):
    def at(u, v):
        return (x0 + u * size, y0 + v * size)

    def circle(u, v, r):
        c.ellipse(x0 + (u - r) * size, y0 + (v - r) * size, x0 + (u + r) * size, y0 + (v + r) * size, fill=fill)

    if suit == 1:  # diamond
        c.polygon([at(0.5, 0.02), at(0.9, 0.5), at(0.5, 0.98), at(0.1, 0.5)], fill)
    elif suit == 2:  # heart
        circle(0.3, 0.33, 0.23)
        circle(0.7, 0.33, 0.23)
        c.polygon([at(0.085, 0.42), at(0.5, 0.95), at(0.915, 0.42), at(0.5, 0.3)], fill)
    elif suit == 3:  # club
        circle(0.5, 0.27, 0.2)
        circle(0.28, 0.55, 0.2)
        circle(0.72, 0.55, 0.2)
        c.polygon([at(0.5, 0.45), at(0.62, 0.96), at(0.38, 0.96)], fill)
    else:  # spade
        circle(0.3, 0.58, 0.2)
        circle(0.7, 0.58, 0.2)
        c.polygon([at(0.5, 0.04), at(0.9, 0.58), at(0.1, 0.58)], fill)
        c.polygon([at(0.5, 0.55), at(0.64, 0.96), at(0.36, 0.96)], fill)


def suit_colour(suit):
    return RED if suit in (1, 2) else BLACK


# --- Families -------------------------------------------------------------------------------

def card_background(c, name, w, h, m):
    r = min(w, h) * 0.09
    c.rounded(0.5, 0.5, w - 0.5, h - 0.5, r, fill=WHITE, outline=(150, 150, 160, 255), width=max(1, w / 60))


def card_rank(c, name, w, h, m):
    n = int(m.group(1))
    label = RANKS.get(n, str(n))
    c.squeezed_text(label, w / 2, h / 2, w * 0.94, h * 0.92, RED)


def card_suit(c, name, w, h, m):
    suit = int(m.group(1))
    if suit not in SUIT_NAMES:
        return other(c, name, w, h, m)
    side = min(w, h) * 0.96
    suit_shape(c, suit, (w - side) / 2, (h - side) / 2, side, suit_colour(suit))


def card_court(c, name, w, h, m):
    index = int(m.group(1))
    letter = "JQK"[min(2, max(0, (index - 1) // 2))]
    colour = BLACK if index % 2 == 1 else RED
    hue = 0.62 if index % 2 == 1 else 0.02
    c.rounded(1, 1, w - 1, h - 1, min(w, h) * 0.08, fill=hsv(hue, 0.18, 1.0), outline=colour, width=max(1, w / 40))
    c.rounded(w * 0.1, h * 0.07, w * 0.9, h * 0.93, min(w, h) * 0.06, outline=hsv(hue, 0.5, 0.8), width=max(1, w / 70))
    # A crown for the king, a diadem for the queen, a cap for the jack: three simple outlines.
    top = h * 0.12
    crown = [(0.3, 0.30), (0.3, 0.16), (0.4, 0.23), (0.5, 0.12), (0.6, 0.23), (0.7, 0.16), (0.7, 0.30)]
    if letter == "Q":
        crown = [(0.32, 0.30), (0.36, 0.18), (0.5, 0.13), (0.64, 0.18), (0.68, 0.30)]
    elif letter == "J":
        crown = [(0.32, 0.30), (0.35, 0.2), (0.65, 0.16), (0.68, 0.30)]
    c.polygon([(w * u, top + h * (v - 0.12)) for u, v in crown], (218, 170, 40, 255))
    c.text(letter, w / 2, h * 0.6, w * 0.62, h * 0.52, colour, bold=True)


def card_back(c, name, w, h, m):
    hue = 0.6 if not m.group(1) else 0.0
    r = min(w, h) * 0.09
    c.rounded(0.5, 0.5, w - 0.5, h - 0.5, r, fill=WHITE, outline=(150, 150, 160, 255), width=max(1, w / 60))
    inset = min(w, h) * 0.07
    c.rounded(inset, inset, w - inset, h - inset, r * 0.6, fill=hsv(hue, 0.75, 0.7))
    diamond_lattice(c, w, h, inset, hsv(hue, 0.45, 0.95))


def diamond_lattice(c, w, h, inset, light):
    # A lattice of diamonds, clipped to the inner panel by staying inside it.
    step = max(6.0, min(w, h) / 6)
    y = inset + step / 2
    while y + step / 2 <= h - inset + 0.01:
        x = inset + step / 2
        while x + step / 2 <= w - inset + 0.01:
            s = step * 0.42
            c.polygon([(x, y - s), (x + s, y), (x, y + s), (x - s, y)], light)
            x += step
        y += step


def card_mark(c, name, w, h, m):
    word = m.group(1).upper()
    fill = (230, 120, 20, 235) if word == "EAT" else (40, 120, 200, 235)
    c.ellipse(1, 1, w - 1, h - 1, fill=fill, outline=WHITE, width=max(1, min(w, h) / 16))
    c.text(word, w / 2, h / 2, w * 0.7, h * 0.42, WHITE, bold=True)


def state_button(c, name, w, h, label, chosen):
    # A filter's two states drawn plainly apart: the chosen one bright with a gold rim and dark
    # words, the other one a dim slate with grey words.
    r = min(w, h) * 0.3
    box = c.box(1, 1, w - 1, h - 1)
    if chosen:
        c.gradient((255, 214, 90, 255), (226, 150, 20, 255), lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
        c.rounded(1, 1, w - 1, h - 1, r, outline=(255, 248, 200, 255), width=max(2, min(w, h) / 12))
        c.text(label, w / 2, h / 2, w * 0.8, h * 0.5, (40, 24, 0, 255), bold=True)
    else:
        c.gradient((70, 76, 90, 255), (44, 48, 58, 255), lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
        c.rounded(1, 1, w - 1, h - 1, r, outline=(110, 116, 130, 255), width=max(1, min(w, h) / 24))
        c.text(label, w / 2, h / 2, w * 0.8, h * 0.5, (170, 176, 188, 255), bold=True)


def button(c, name, w, h, m):
    stem = os.path.splitext(os.path.basename(name))[0]
    state = re.match(r"(.+)_([01])$", stem)
    if state and state.group(1) in BUTTON_LABELS:
        state_button(c, name, w, h, BUTTON_LABELS[state.group(1)], state.group(2) == "1")
        return
    words = words_of(name)
    family = next((x for x in words if x not in ("btn", "img") and not x.isdigit()), "btn")
    hue = name_hue(family)
    shade = ((number_of(name) or 0) % 5) * 0.07
    r = min(w, h) * 0.3
    box = c.box(1, 1, w - 1, h - 1)
    # Dark enough everywhere for the white captions laid over it (4.5 : 1 and more).
    c.gradient(deepened(hue, 0.6, 0.9 - shade, 0.13), deepened(hue, 0.85, 0.6 - shade, 0.06),
               lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=hsv(hue, 0.9, 0.3 - shade / 2), width=max(1, min(w, h) / 20))
    c.glaze(w * 0.12, h * 0.12, w * 0.88, h * 0.42, r * 0.6, (255, 255, 255, 30))
    # A square button that goes back or closes shows which, as its label may stand outside it. The
    # lobby bars' buttons carry their captions under them, so each shows the symbol of what it opens.
    painter = symbol_of(name)
    if painter in (symbol_arrow, symbol_cross) and w < h * 1.3:
        side = min(w, h) * 0.5
        painter(c, (w - side) / 2, (h - side) / 2, side, WHITE)
    elif BUTTON_LABELS.get(re.sub(r"_\d+$", "", os.path.splitext(os.path.basename(name))[0])):
        # A button whose words the code does not write: the picture carries them.
        label = BUTTON_LABELS[re.sub(r"_\d+$", "", os.path.splitext(os.path.basename(name))[0])]
        c.text(label, w / 2, h / 2, w * 0.82, h * 0.5, WHITE, bold=True, outline=hsv(hue, 0.9, 0.35))
    elif "adduser" in words and w < h * 1.3:
        # The invite button of an empty seat: a person with a plus.
        side = min(w, h) * 0.5
        symbol_person(c, (w - side) / 2 - side * 0.12, (h - side) / 2, side, WHITE)
        symbol_plus(c, w / 2 + side * 0.22, h / 2 - side * 0.55, side * 0.5, WHITE)
    elif "add" in words and w < h * 1.3:
        side = min(w, h) * 0.56
        symbol_plus(c, (w - side) / 2, (h - side) / 2, side, WHITE)
    elif os.path.basename(name).startswith(("btn_main_", "img_btn_setting", "img_btn_chat")):
        painter = bar_button_symbol(name)
        if painter:
            side = min(w, h) * 0.56
            painter(c, (w - side) / 2, (h - side) / 2, side, WHITE)


# The mail screen's tabs, whose pictures carry their words; the second picture is the chosen tab.
MAIL_TABS = {"btn_load_inbox": "INBOX", "btn_load_sent": "SENT", "btn_send_mail": "NEW MAIL"}


def page_tab(c, name, w, h, m):
    # A page tab under its caption (the screen writes it in white): the chosen one a deep blue
    # with a gold rim, the others a dim slate.
    r = min(w, h) * 0.3
    box = c.box(1, 1, w - 1, h - 1)
    if m.group(2) == "1":
        c.gradient((40, 96, 170, 255), (22, 58, 120, 255), lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
        c.rounded(1, 1, w - 1, h - 1, r, outline=(255, 214, 90, 255), width=max(2, min(w, h) / 12))
    else:
        c.gradient((70, 76, 90, 255), (44, 48, 58, 255), lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
        c.rounded(1, 1, w - 1, h - 1, r, outline=(110, 116, 130, 255), width=max(1, min(w, h) / 24))


def top_up_card(c, name, w, h, m):
    # A top-up row's card: a dark face with a gold rim (the SMS face green, the back a deep red),
    # dark enough for the white and yellow amounts on it; the price plate a darker band.
    stem = os.path.splitext(os.path.basename(name))[0]
    tops = {"img_charge_item_bg_normal": ((36, 52, 92, 255), (20, 30, 58, 255)),
            "img_charge_item_bg_normal_sms": ((26, 78, 56, 255), (14, 46, 32, 255)),
            "img_charge_item_bg_tn": ((110, 30, 40, 255), (62, 16, 22, 255)),
            "img_charge_item_money_bg": ((30, 30, 38, 255), (18, 18, 24, 255))}
    top, bottom = tops[stem]
    r = min(w, h) * 0.12
    box = c.box(1, 1, w - 1, h - 1)
    c.gradient(top, bottom, lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=(226, 180, 60, 255), width=max(1, min(w, h) / 40))


def mail_tab(c, name, w, h, m):
    state_button(c, name, w, h, MAIL_TABS[m.group(1)], m.group(2) == "2")


def bar_button_symbol(name):
    for word in words_of(name):
        painter = BAR_BUTTON_SYMBOLS.get(re.sub(r"\d+$", "", word))
        if painter:
            return painter
    return symbol_of(name)


# Buttons that show words only their pictures carry (a trailing _0 or _1 is the state).
BUTTON_LABELS = {
    "btn_playfour": "4 PLAYERS", "btn_playtwo": "2 PLAYERS", "btn_tablegold_room": "CHIPS",
    "btn_tablexu_room": "COINS", "btn_main_quickplay": "QUICK PLAY",
    "btn_show_emo": ":)", "btn_show_text": "ABC", "btn_send_chat": "SEND", "btn_chat_roomscene": "CHAT",
    "button_xuong_u": "DECLARE U",
}

# The games' names, for their title pictures.
GAME_NAMES = {
    1: "BA CAY", 2: "TOM CUA CA", 9: "LIENG", 10: "MAU BINH", 11: "POKER", 12: "SAM", 13: "XOC DIA",
    14: "TAI XIU", 15: "TA LA", 16: "TIEN LEN", 17: "XI TO", 19: "XI DZACH", 20: "TIEN LEN DEM LA",
    21: "XOC DIA BAN CUA", 22: "TA LA 8 CAY", 55: "XO SO",
}


def room_plate(c, name, w, h, m):
    # A room of the grid: a plate with the money kind's icon at its left (the bet is written over it).
    hue = 0.1 if m.group(1) == "xu" else 0.0
    r = min(w, h) * 0.18
    c.gradient(hsv(0.58, 0.35, 0.42), hsv(0.6, 0.45, 0.26),
               lambda d: d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=(200, 210, 225, 255), width=max(1, h / 30))
    side = h * 0.5
    painter = symbol_coin if m.group(1) == "xu" else symbol_chip
    painter(c, h * 0.2, (h - side) / 2, side, WHITE)


def game_title(c, name, w, h, m):
    caption(c, name, w, h, m, GAME_NAMES.get(int(m.group(1)), "GAME %s" % m.group(1)))


# The games of the hall by the family of their play: dice and bowl games, the lottery, and cards.
DICE_GAMES = (2, 13, 14, 21)
LOTTERY_GAMES = (55,)


def game_icon(c, name, w, h, m):
    # A disc in the game's own colour with what the game is played with: dice, a ticket or two cards.
    # Mode 1 is the same disc brighter, with a light ring.
    mode, game = int(m.group(1)), int(m.group(2))
    hue = name_hue("game %d" % game)
    # A clear margin round the disc: the strip's rows stand close under the top bar and over the
    # names of the row below.
    side = (min(w, h) - 2) * 0.88
    x0, y0 = (w - side) / 2, (h - side) / 2
    bright = 0.12 if mode else 0.0
    c.gradient(hsv(hue, 0.55, 0.9 + bright / 2), hsv(hue, 0.85, 0.62 + bright),
               lambda d: d.ellipse(c.box(x0, y0, x0 + side, y0 + side), fill=255))
    c.ellipse(x0, y0, x0 + side, y0 + side, outline=(255, 244, 200, 255) if mode else hsv(hue, 0.9, 0.4),
              width=max(2, side / 22))
    inner = side * 0.5
    ix, iy = (w - inner) / 2, (h - inner) / 2
    if game in DICE_GAMES:
        symbol_dice(c, ix, iy, inner, game)
    elif game in LOTTERY_GAMES:
        symbol_ticket(c, ix, iy, inner, WHITE)
    else:
        symbol_cards(c, ix, iy, inner, game % 4 + 1)


def icon(c, name, w, h, m):
    # A medal, a disc with its number, or else the symbol its words ask for, or else a suit.
    medal = re.match(r"icon_top([123])\.png$", os.path.basename(name))
    if medal:
        # The first three places' medals: gold, silver and bronze, each with its place on a ribbon.
        place = int(medal.group(1))
        metal = {1: (236, 188, 48, 255), 2: (196, 200, 210, 255), 3: (204, 128, 64, 255)}[place]
        c.polygon([(w * 0.28, 0), (w * 0.46, 0), (w * 0.56, h * 0.42), (w * 0.4, h * 0.42)], (200, 48, 56, 255))
        c.polygon([(w * 0.54, 0), (w * 0.72, 0), (w * 0.6, h * 0.42), (w * 0.44, h * 0.42)], (40, 90, 180, 255))
        r = min(w, h) * 0.34
        c.ellipse(w / 2 - r, h * 0.62 - r, w / 2 + r, h * 0.62 + r, fill=metal, outline=(90, 60, 20, 255),
                  width=max(1, r / 8))
        c.text(str(place), w / 2, h * 0.62, r * 1.1, r * 1.1, (60, 36, 10, 255), bold=True)
        return
    hue = name_hue(name)
    side = min(w, h) - 2
    x0, y0 = (w - side) / 2, (h - side) / 2
    # A disabled one is grey: the same disc without its colour.
    sat = 0.0 if any(x.startswith("disable") for x in words_of(name)) else 1.0
    c.ellipse(x0, y0, x0 + side, y0 + side, fill=hsv(hue, 0.7 * sat, 0.55 + 0.3 * sat),
              outline=hsv(hue, 0.9 * sat, 0.5 - 0.15 * (1 - sat)), width=max(1, side / 16))
    # Only a number shows a number (a rank, a VIP level); any other numbered name is one of a
    # set, told apart by its symbol and colour.
    number = number_of(name) if re.match(r"(?:ico_vip|icon_top)", os.path.basename(name)) else None
    if number is not None:
        c.text(str(number), w / 2, h / 2, side * 0.6, side * 0.55, WHITE, bold=True)
        return
    painter = symbol_of(name) or symbol_suit(zlib.crc32(name.encode("utf-8")) % 4 + 1)
    inner = side * 0.56
    if painter in SUIT_SYMBOLS.values() or painter not in OWN_COLOURS:
        c.ellipse(x0 + side * 0.14, y0 + side * 0.14, x0 + side * 0.86, y0 + side * 0.86, fill=(250, 248, 240, 255))
    painter(c, (w - inner) / 2, (h - inner) / 2, inner, hsv(hue, 0.8, 0.45))


def radio(c, name, w, h, m):
    # The ring of a choice, or the dot that marks the chosen one.
    side = min(w, h) - 2
    x0, y0 = (w - side) / 2, (h - side) / 2
    if "root" in words_of(name) or "dot" in words_of(name):
        c.ellipse(x0, y0, x0 + side, y0 + side, fill=(40, 150, 70, 255), outline=WHITE, width=max(1, side / 10))
        return
    c.ellipse(x0, y0, x0 + side, y0 + side, fill=(250, 250, 250, 255), outline=(90, 96, 110, 255),
              width=max(1, side / 12))


# Backdrops keep to a few calm hues (felt green, teal, navy, plum) so that text stays readable
# over them whatever their names are.
CALM_HUES = (0.36, 0.47, 0.6, 0.78)


def backdrop(c, name, w, h, m):
    # A calm vertical gradient under a faint lattice of card suits; nothing written on it.
    hue = CALM_HUES[zlib.crc32(name.encode("utf-8")) % len(CALM_HUES)]
    c.gradient(hsv(hue, 0.55, 0.3), hsv(hue + 0.02, 0.7, 0.16))
    step = max(24.0, min(w, h) / 6)
    if min(w, h) < step * 1.5:
        return

    def lattice():
        row = 0
        y = step / 2
        while y < h + step / 2:
            x = step / 2 if row % 2 == 0 else step
            suit = row % 4 + 1
            while x < w + step / 2:
                side = step * 0.34
                suit_shape(c, suit, x - side / 2, y - side / 2, side, WHITE)
                suit = suit % 4 + 1
                x += step
            y += step * 0.8
            row += 1

    c.faint(lattice, 14)


def table_backdrop(c, name, w, h, m):
    # A card table seen from above: a dark room, the wooden rim and the felt, lighter at its middle.
    # The number of the name (the room level's picture) gives the felt its colour.
    felt = {1: 0.38, 2: 0.58, 3: 0.0}.get(number_of(name) or 1, 0.38)
    c.gradient(hsv(0.6, 0.35, 0.2), hsv(0.62, 0.45, 0.08))
    rim = (w * 0.06, h * 0.12, w * 0.94, h * 0.9)
    c.rounded(*rim, (rim[3] - rim[1]) / 2, fill=(96, 58, 30, 255), outline=(60, 34, 16, 255), width=max(2, h / 90))
    inset = min(w, h) * 0.035
    inner = (rim[0] + inset, rim[1] + inset, rim[2] - inset, rim[3] - inset)
    c.gradient(hsv(felt, 0.65, 0.55), hsv(felt, 0.8, 0.32),
               lambda d: d.rounded_rectangle(c.box(*inner), radius=(inner[3] - inner[1]) / 2 * c.k, fill=255))
    c.rounded(*inner, (inner[3] - inner[1]) / 2, outline=hsv(felt, 0.5, 0.7), width=max(1, h / 200))


def jackpot_burst(c, name, w, h, m):
    # The jackpot's glow: golden rays around a soft disc, the word at the top; the amount is written
    # over its lower middle. Transparent around, so the table shows through.
    cx, cy = w / 2, h / 2
    rays = 16
    for i in range(rays):
        a0 = i * 2 * math.pi / rays
        a1 = a0 + math.pi / rays * 0.6
        r = min(w, h) * 0.5
        c.polygon([(cx, cy), (cx + r * 1.2 * math.cos(a0), cy + r * math.sin(a0)),
                   (cx + r * 1.2 * math.cos(a1), cy + r * math.sin(a1))], (255, 214, 90, 60))
    c.ellipse(cx - w * 0.32, cy - h * 0.3, cx + w * 0.32, cy + h * 0.3, fill=(120, 40, 20, 200),
              outline=(255, 214, 90, 255), width=max(2, h / 80))
    c.text("JACKPOT", cx, cy - h * 0.1, w * 0.5, h * 0.16, (255, 222, 110, 255), bold=True, outline=(120, 60, 10, 255))


def jackpot_coin(c, name, w, h, m):
    # One frame of a spinning coin: the disc narrows and widens over the frames.
    frame = number_of(name) or 1
    squeeze = abs(math.cos((frame - 1) * math.pi / 10))
    side = min(w, h) - 2
    half = max(side * 0.08, side / 2 * squeeze)
    gold = (232, 184, 52, 255) if "huxu" in name else (210, 210, 222, 255)
    c.ellipse(w / 2 - half, h / 2 - side / 2, w / 2 + half, h / 2 + side / 2, fill=gold, outline=(140, 100, 20, 255),
              width=max(1, side / 14))


def table_centre(c, name, w, h, m):
    # The middle of the table: the game's name, faint on the felt.
    game = int(m.group(1))
    c.rounded(2, 2, w - 2, h - 2, h * 0.3, fill=(255, 255, 255, 26), outline=(255, 255, 255, 60), width=max(1, h / 60))
    c.text(GAME_NAMES.get(game, "GAME %d" % game), w / 2, h / 2, w * 0.82, h * 0.42, (255, 255, 255, 120), bold=True)


def strip(c, name, w, h, m):
    # A wide, low band behind a row or a heading: the panel's colours, no text; dark enough for
    # the player's own name in magenta (255, 0, 255) at 4.5 : 1.
    hue = CALM_HUES[zlib.crc32(name.encode("utf-8")) % len(CALM_HUES)]
    r = min(w, h) * 0.2
    box = c.box(1, 1, w - 1, h - 1)
    c.gradient(deepened(hue, 0.45, 0.42, 0.022), deepened(hue, 0.6, 0.26, 0.022), lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=hsv(hue, 0.35, 0.7, 200), width=max(1, min(w, h) / 30))


def half_band(c, name, w, h, m):
    # The events screen's bar (the bottom bar is the same picture flipped): a band over the upper
    # half of its picture, which stands at the screen's top edge; the lower half stays clear for
    # the header and the list under it.
    hue = CALM_HUES[zlib.crc32(name.encode("utf-8")) % len(CALM_HUES)]
    bottom = h * 0.55
    r = min(w, bottom) * 0.3
    box = c.box(1, 1, w - 1, bottom)
    c.gradient(hsv(hue, 0.45, 0.42), hsv(hue, 0.6, 0.26), lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, bottom, r, outline=hsv(hue, 0.35, 0.7, 200), width=max(1, h / 40))


def side_column(c, name, w, h, m):
    # A screen-sized frame whose left quarter is a column behind a screen's tabs; the rest stays
    # clear, since the screen's list shows through it.
    hue = CALM_HUES[zlib.crc32(name.encode("utf-8")) % len(CALM_HUES)]
    column = w / 4
    box = c.box(0, 0, column, h)
    c.gradient(hsv(hue, 0.5, 0.34), hsv(hue, 0.6, 0.18), lambda d: d.rectangle(box, fill=255))
    c.rounded(0, 0, column, h, 0, outline=hsv(hue, 0.35, 0.6, 200), width=2)


def banner(c, name, w, h, m):
    # The product's word mark on a clean panel with the four suits; the same for every banner name.
    r = min(w, h) * 0.1
    box = c.box(1, 1, w - 1, h - 1)
    c.gradient(hsv(0.45, 0.7, 0.45), hsv(0.5, 0.8, 0.22), lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    gold = (226, 184, 72, 255)
    c.rounded(1, 1, w - 1, h - 1, r, outline=gold, width=max(1, min(w, h) / 40))
    inset = max(3, min(w, h) * 0.06)
    c.rounded(inset, inset, w - inset, h - inset, r * 0.7, outline=(226, 184, 72, 120), width=1)
    ink = (250, 246, 226, 255)
    if h >= w * 0.5:
        # Tall: the word mark, a rule and a row of the four suits under it.
        c.text(WORD_MARK, w / 2, h * 0.42, w * 0.78, h * 0.2, ink, bold=True, outline=(20, 50, 50, 255))
        c.rounded(w * 0.2, h * 0.56, w * 0.8, h * 0.56 + max(1, h / 150), 0, fill=gold)
        side = min(w * 0.1, h * 0.12)
        for i, suit in enumerate((4, 2, 3, 1)):
            x = w / 2 + (i - 1.5) * side * 1.6 - side / 2
            suit_plate(c, suit, x, h * 0.64, side)
    else:
        # Wide: a suit at each end, the word mark between them.
        side = h * 0.46
        suit_plate(c, 4, inset + h * 0.12, (h - side) / 2, side)
        suit_plate(c, 2, w - inset - h * 0.12 - side, (h - side) / 2, side)
        c.text(WORD_MARK, w / 2, h / 2, w - 2 * (inset + h * 0.12 + side) - h * 0.2, h * 0.5, ink, bold=True,
               outline=(20, 50, 50, 255))


def suit_plate(c, suit, x0, y0, side):
    # A suit on a small white disc, so that the black suits show on the dark panel.
    pad = side * 0.2
    c.ellipse(x0 - pad, y0 - pad, x0 + side + pad, y0 + side + pad, fill=(250, 246, 226, 255))
    suit_shape(c, suit, x0 + side * 0.1, y0 + side * 0.1, side * 0.8, suit_colour(suit))


def bar(c, name, w, h, m):
    # A rounded bar: the track a bar runs in is dark and hollow, the bar itself bright and glazed.
    words = words_of(name)
    hue = 0.12 if any(x in ("coin", "gold", "bet") for x in words) else 0.33
    if h >= w * 0.6:
        # A square picture in a bar's family is the knob that slides along it.
        side = min(w, h) - 2
        x0, y0 = (w - side) / 2, (h - side) / 2
        c.ellipse(x0, y0, x0 + side, y0 + side, fill=hsv(0.12, 0.75, 0.95), outline=hsv(0.1, 0.9, 0.55),
                  width=max(1, side / 12))
        c.ellipse(x0 + side * 0.22, y0 + side * 0.22, x0 + side * 0.78, y0 + side * 0.78, outline=hsv(0.1, 0.6, 0.7),
                  width=max(1, side / 16))
        return
    r = h / 2 - 0.5
    if is_track(words):
        c.rounded(0.5, 0.5, w - 0.5, h - 0.5, r, fill=(20, 24, 30, 170), outline=(230, 230, 236, 200),
                  width=max(1, h / 12))
        return
    box = c.box(0.5, 0.5, w - 0.5, h - 0.5)
    # Deep enough for the white and yellow figures written over a bar.
    c.gradient(deepened(hue, 0.7, 0.75, 0.12), deepened(hue, 0.9, 0.5, 0.05),
               lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.glaze(h * 0.3, h * 0.15, w - h * 0.3, h * 0.45, h * 0.15, (255, 255, 255, 40))


def is_track(words):
    return any(x in ("bg", "track", "stroke", "frame", "processbg", "back") or x.endswith("bg") for x in words)


def panel(c, name, w, h, m):
    # Dark, so that the white and yellow texts laid over boxes and fields read (4.5 : 1 and more).
    hue = name_hue(name)
    r = min(w, h) * 0.08
    c.rounded(1, 1, w - 1, h - 1, r, fill=deepened(hue, 0.45, 0.4, 0.035, 245), outline=hsv(hue, 0.45, 0.75),
              width=max(2, min(w, h) / 40))
    inset = max(3, min(w, h) * 0.05)
    c.rounded(inset, inset, w - inset, h - inset, r * 0.7, outline=hsv(hue, 0.35, 0.5), width=1)


def field(c, name, w, h, m):
    # An edit field: near black inside, so that the design's grey placeholder (125, 125, 125)
    # reads at 4.5 : 1 as well as the white typed text; its edge in the field's own hue.
    hue = name_hue(name)
    r = min(w, h) * 0.08
    c.rounded(1, 1, w - 1, h - 1, r, fill=deepened(hue, 0.45, 0.3, 0.004), outline=hsv(hue, 0.45, 0.75),
              width=max(2, min(w, h) / 40))


def box_piece(c, name, w, h, m):
    # The message box's three pieces stacked into one box: the top rounds its upper corners, the
    # middle (repeated as the text grows) carries only the sides, the bottom rounds its lower
    # corners; no seam shows where they meet.
    part = m.group(1)
    hue = name_hue("box_custom")
    fill, edge = deepened(hue, 0.45, 0.4, 0.035, 245), hsv(hue, 0.45, 0.75)
    line = max(2, w / 140)
    r = 24
    top = -r if part != "top" else 1
    bottom = h + r if part != "bot" else h - 1
    c.rounded(1, top, w - 1, bottom, r, fill=fill, outline=edge, width=line)


def avatar(c, name, w, h, m):
    hue = name_hue(name)
    side = min(w, h) - 2
    x0, y0 = (w - side) / 2, (h - side) / 2
    c.ellipse(x0, y0, x0 + side, y0 + side, fill=hsv(hue, 0.35, 0.9), outline=hsv(hue, 0.7, 0.5),
              width=max(1, side / 20))
    skin = (240, 200, 160, 255)
    cx = w / 2
    c.ellipse(cx - side * 0.17, y0 + side * 0.18, cx + side * 0.17, y0 + side * 0.52, fill=skin)
    c.ellipse(cx - side * 0.3, y0 + side * 0.56, cx + side * 0.3, y0 + side * 0.94, fill=hsv(hue, 0.7, 0.6))
    number = number_of(name)
    if number is not None:
        c.text(str(number), x0 + side * 0.8, y0 + side * 0.82, side * 0.3, side * 0.26, WHITE, bold=True,
               outline=BLACK)


def animation_frame(c, name, w, h, m):
    number = number_of(name) or 0
    # One hue for every frame of an animation; the numbers before the frame's own (the id of an
    # emoticon, say) tell one animation of a set from the others.
    base = os.path.basename(name)
    hue = name_hue(re.sub(r"\d+", "", base) + "".join(re.findall(r"\d+", base)[:-1]))
    count = ANIMATION_COUNTS.get(frame_family(name), 1)
    angle = 2 * math.pi * (number % max(1, count)) / max(1, count)
    side = min(w, h)
    c.ellipse(w / 2 - side * 0.4, h / 2 - side * 0.4, w / 2 + side * 0.4, h / 2 + side * 0.4,
              outline=hsv(hue, 0.5, 0.8, 200), width=max(1, side / 25))
    c.ellipse(w / 2 - side * 0.12, h / 2 - side * 0.12, w / 2 + side * 0.12, h / 2 + side * 0.12,
              fill=hsv(hue, 0.5, 0.8, 220))
    x = w / 2 + math.cos(angle) * side * 0.3
    y = h / 2 + math.sin(angle) * side * 0.3
    d = side * 0.14
    c.ellipse(x - d, y - d, x + d, y + d, fill=hsv(hue, 0.85, 1.0))


# Captions whose names read badly as words: what their ribbons say instead.
CAPTIONS = {
    "txt_splash_load": "LOADING",
    "img_text_loginaccs": "ACCOUNTS",
    "img_login_register_title": "REGISTER",
    # The numbered title pictures of the screens and boxes.
    "img_txt_1": "FRIENDS",
    "img_txt_4": "INFORMATION",
    "img_txt_5": "MAIL",
    "img_txt_6": "SETTINGS",
    "img_txt_8": "SETTINGS",
    "img_txt_9": "RULES",
    "img_txt_10": "BET",
    "img_txt_11": "INVITE",
    "img_txt_20": "TOP UP",
    "img_txt_21": "PLEASE WAIT",
    "img_txt_22": "MULTIPLY",
    "img_txt_28": "INVITE FRIENDS",
    # The events screen's titles: its icons, the black market, the event list.
    "img_txt_23": "EVENTS",
    "img_txt_24": "BLACK MARKET",
    "img_txt_25": "EVENT LIST",
    "img_txt_26": "EVENT RANKING",
}
# The shop's title, its reward-mode switch.
CAPTIONS.update({"img_reward_title2": "SHOP", "img_txt_27": "REWARDS"})


def count_badge(c, name, w, h, m):
    """The badge that carries a count (unread mail, gifts, chat lines): a red disc with a white
    rim, plain so that the yellow number on it reads."""
    rim = max(1, min(w, h) / 10)
    c.ellipse(0.5, 0.5, w - 0.5, h - 0.5, fill=WHITE)
    c.ellipse(rim, rim, w - rim, h - rim, fill=RED)


def chat_handle(c, name, w, h, m):
    """The lobby chat box's handle: a tab that sticks out of the screen's left edge (its first
    10 units stay hidden) with a speech bubble whose three dots light up in turn, frame by frame."""
    hue = 0.78
    box = c.box(0, 1, w - 1, h - 1)
    c.gradient(hsv(hue, 0.35, 0.95), hsv(hue, 0.75, 0.62),
               lambda d: d.rounded_rectangle(box, radius=w * 0.45 * c.k, fill=255))
    c.rounded(0, 1, w - 1, h - 1, w * 0.45, outline=hsv(hue, 0.85, 0.4), width=max(1, w / 20))
    side = (w - 10) * 0.8
    x0, y0 = 10 + (w - 10 - side) / 2, (h - side) / 2
    symbol_speech(c, x0, y0, side, WHITE)
    lit = ((int(m.group(1)) - 1) // 3) % 3 if m else 0
    for i in range(3):
        d = side * 0.08
        x, y = x0 + side * (0.28 + i * 0.22), y0 + side * 0.41
        c.ellipse(x - d, y - d, x + d, y + d, fill=hsv(hue, 0.9, 0.55 if i == lit else 0.85))


def caption(c, name, w, h, m, label=None):
    # A ribbon with the words of its name; a ribbon only numbered stays plain.
    hue = name_hue(name)
    stem = os.path.splitext(os.path.basename(name))[0]
    words = [x for x in words_of(name) if x not in ("txt", "text", "img", "title")]
    if label is None:
        label = CAPTIONS.get(stem, " ".join(words).upper())
    notch = min(h * 0.35, w * 0.1)
    c.polygon([(0, 0), (w, 0), (w - notch, h / 2), (w, h), (0, h), (notch, h / 2)], hsv(hue, 0.75, 0.7))
    if label and not label.replace(" ", "").isdigit():
        c.text(label, w / 2, h / 2, w - 2.6 * notch, h * 0.6, WHITE, bold=True, outline=hsv(hue, 0.9, 0.35))


# The Ta La rank signs of the codes the shedding signs above leave (places 1 to 4, 9 and 10 are
# theirs), and the effects of eats and penalties.
RESULT_SIGNS = {5: "NO MELD", 6: "U!", 7: "CLEAN U", 8: "U", 17: "WRONG U"}
TALA_EFFECTS = {1: "EAT", 2: "EATEN", 3: "PENALTY"}


def result_sign(c, name, w, h, m):
    code = int(m.group(1))
    # Codes 11 to 16 are the declared U levels 12 to 17 (code = level - 1): named as the chooser
    # names them.
    label = RESULT_SIGNS.get(code) or U_LEVELS.get(code - 10, "U")
    caption(c, name, w, h, m, label=label)


def tala_effect(c, name, w, h, m):
    hue = name_hue(name)
    c.ellipse(2, 2, w - 2, h - 2, fill=hsv(hue, 0.7, 0.8), outline=WHITE, width=max(1, min(w, h) / 20))
    c.text(TALA_EFFECTS.get(int(m.group(1)), ""), w / 2, h / 2, w * 0.8, h * 0.35, WHITE, bold=True,
           outline=hsv(hue, 0.9, 0.35))


def captcha_letter(c, name, w, h, m):
    # The login screen's captcha: the letter itself, large and dark on a light tile, so it can be read.
    c.rounded(0.5, 0.5, w - 0.5, h - 0.5, min(w, h) * 0.15, fill=(250, 246, 226, 255), outline=(120, 110, 80, 255))
    c.text(m.group(1), w / 2, h / 2, w * 0.8, h * 0.8, (40, 40, 90, 255), bold=True)


def social_button(c, name, w, h, m):
    # A sign-in button with the network's name on it.
    button(c, name, w, h, m)
    c.text(m.group(1).capitalize(), w / 2, h / 2, w * 0.75, h * 0.5, WHITE, bold=True, outline=BLACK)


def tick(c, name, w, h, m):
    c.polygon([(w * 0.12, h * 0.52), (w * 0.26, h * 0.38), (w * 0.42, h * 0.56), (w * 0.8, h * 0.14),
               (w * 0.92, h * 0.28), (w * 0.42, h * 0.86)], (30, 150, 60, 255))


def cross(c, name, w, h, m):
    c.ellipse(1, 1, w - 1, h - 1, fill=(200, 40, 40, 255), outline=WHITE, width=max(1, min(w, h) / 16))
    c.text("X", w / 2, h / 2, w * 0.55, h * 0.55, WHITE, bold=True)


def dark_row(c, name, w, h, m):
    # A list row dark enough for the yellow names written on it.
    hue = name_hue(name)
    c.rounded(1, 1, w - 1, h - 1, min(w, h) * 0.15, fill=deepened(hue, 0.5, 0.3, 0.008), outline=hsv(hue, 0.5, 0.7),
              width=max(1, min(w, h) / 30))


def bubble_piece(c, name, w, h, m):
    # The three-piece speech bubble: the cap rounds its top edge (mirrored, its bottom edge) and
    # the middle band, stretched to the text's height, carries the two sides between the caps.
    # Slate, so that the white text reads.
    fill, edge, line = (60, 70, 92, 235), (196, 206, 226, 255), 1.5
    if m.group(1) == "1":
        r = min(w / 2, h) - 1
        c.rounded(1, 1, w - 1, h + r + 2, r, fill=fill, outline=edge, width=line)
        return
    c.polygon([(1, 0), (w - 1, 0), (w - 1, h), (1, h)], fill)
    for x in (1, w - 1 - line):
        c.polygon([(x, 0), (x + line, 0), (x + line, h), (x, h)], edge)


def tab_marker(c, name, w, h, m):
    # The chosen tab's glow, a little larger than the tab buttons it frames.
    c.rounded(0.5, 0.5, w - 0.5, h - 0.5, min(w, h) * 0.3, fill=(255, 214, 64, 255), outline=(255, 246, 190, 255),
              width=2)


def other(c, name, w, h, m):
    # Anything else: a neutral rounded panel with a soft border, and a symbol when a word of the
    # name asks for one. Never the name itself.
    r = min(w, h) * 0.12
    box = c.box(1, 1, w - 1, h - 1)
    # Slate, so that both the white and the yellow texts laid over such pictures read.
    c.gradient((78, 88, 106, 255), (50, 58, 74, 255), lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=(138, 148, 168, 255), width=max(1, min(w, h) / 40))
    painter = symbol_of(name)
    # A wide row or plate carries no symbol in its middle: the screens lay their own texts there.
    if painter and min(w, h) >= 12 and max(w, h) <= 2.5 * min(w, h):
        side = min(w, h) * 0.62
        painter(c, (w - side) / 2, (h - side) / 2, side, (226, 230, 238, 255))


# --- Symbols (a unit square, y down), drawn for the words of icon-like names -------------------

def symbol_person(c, x0, y0, s, fill):
    c.ellipse(x0 + s * 0.3, y0 + s * 0.02, x0 + s * 0.7, y0 + s * 0.44, fill=fill)
    c.ellipse(x0 + s * 0.1, y0 + s * 0.5, x0 + s * 0.9, y0 + s * 0.98, fill=fill)


def symbol_lock(c, x0, y0, s, fill):
    c.rounded(x0 + s * 0.26, y0 + s * 0.05, x0 + s * 0.74, y0 + s * 0.6, s * 0.24, outline=fill, width=s * 0.1)
    c.rounded(x0 + s * 0.14, y0 + s * 0.42, x0 + s * 0.86, y0 + s * 0.96, s * 0.08, fill=fill)


def symbol_mail(c, x0, y0, s, fill):
    c.rounded(x0 + s * 0.04, y0 + s * 0.18, x0 + s * 0.96, y0 + s * 0.82, s * 0.06, outline=fill, width=s * 0.08)
    c.polygon([(x0 + s * 0.08, y0 + s * 0.24), (x0 + s * 0.5, y0 + s * 0.56), (x0 + s * 0.92, y0 + s * 0.24),
               (x0 + s * 0.92, y0 + s * 0.34), (x0 + s * 0.5, y0 + s * 0.66), (x0 + s * 0.08, y0 + s * 0.34)], fill)


def symbol_coin(c, x0, y0, s, fill):
    gold = (222, 176, 48, 255)
    c.ellipse(x0 + s * 0.06, y0 + s * 0.06, x0 + s * 0.94, y0 + s * 0.94, fill=gold, outline=(150, 110, 20, 255),
              width=s * 0.06)
    c.ellipse(x0 + s * 0.26, y0 + s * 0.26, x0 + s * 0.74, y0 + s * 0.74, outline=(150, 110, 20, 255), width=s * 0.05)


def symbol_star(c, x0, y0, s, fill):
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        radius = 0.48 if i % 2 == 0 else 0.2
        points.append((x0 + s * (0.5 + radius * math.cos(angle)), y0 + s * (0.53 + radius * math.sin(angle))))
    c.polygon(points, (226, 176, 40, 255))


def symbol_gift(c, x0, y0, s, fill):
    red = (200, 48, 56, 255)
    c.rounded(x0 + s * 0.1, y0 + s * 0.36, x0 + s * 0.9, y0 + s * 0.94, s * 0.04, fill=red)
    c.rounded(x0 + s * 0.04, y0 + s * 0.24, x0 + s * 0.96, y0 + s * 0.4, s * 0.04, fill=red)
    c.rounded(x0 + s * 0.44, y0 + s * 0.24, x0 + s * 0.56, y0 + s * 0.94, 0, fill=(240, 200, 60, 255))
    c.ellipse(x0 + s * 0.22, y0 + s * 0.04, x0 + s * 0.5, y0 + s * 0.26, outline=(240, 200, 60, 255), width=s * 0.07)
    c.ellipse(x0 + s * 0.5, y0 + s * 0.04, x0 + s * 0.78, y0 + s * 0.26, outline=(240, 200, 60, 255), width=s * 0.07)


def symbol_check(c, x0, y0, s, fill):
    c.polygon([(x0 + s * 0.06, y0 + s * 0.52), (x0 + s * 0.22, y0 + s * 0.36), (x0 + s * 0.4, y0 + s * 0.56),
               (x0 + s * 0.8, y0 + s * 0.12), (x0 + s * 0.94, y0 + s * 0.28), (x0 + s * 0.4, y0 + s * 0.86)],
              (30, 150, 60, 255))


def symbol_cross(c, x0, y0, s, fill):
    t = 0.1
    for a, b in (((0.1, 0.1), (0.9, 0.9)), ((0.9, 0.1), (0.1, 0.9))):
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy)
        ox, oy = -dy / n * t, dx / n * t
        c.polygon([(x0 + s * (a[0] + ox), y0 + s * (a[1] + oy)), (x0 + s * (b[0] + ox), y0 + s * (b[1] + oy)),
                   (x0 + s * (b[0] - ox), y0 + s * (b[1] - oy)), (x0 + s * (a[0] - ox), y0 + s * (a[1] - oy))], fill)


def symbol_arrow(c, x0, y0, s, fill):
    c.polygon([(x0 + s * 0.08, y0 + s * 0.5), (x0 + s * 0.5, y0 + s * 0.12), (x0 + s * 0.5, y0 + s * 0.34),
               (x0 + s * 0.92, y0 + s * 0.34), (x0 + s * 0.92, y0 + s * 0.66), (x0 + s * 0.5, y0 + s * 0.66),
               (x0 + s * 0.5, y0 + s * 0.88)], fill)


def symbol_suit(suit):
    return SUIT_SYMBOLS[suit]


def symbol_plus(c, x0, y0, s, fill):
    c.rounded(x0 + s * 0.38, y0 + s * 0.06, x0 + s * 0.62, y0 + s * 0.94, s * 0.06, fill=fill)
    c.rounded(x0 + s * 0.06, y0 + s * 0.38, x0 + s * 0.94, y0 + s * 0.62, s * 0.06, fill=fill)


def symbol_chip(c, x0, y0, s, fill):
    # A gaming chip: a red disc with white edge marks and a light centre.
    red, light = (196, 40, 52, 255), (250, 246, 236, 255)
    c.ellipse(x0 + s * 0.04, y0 + s * 0.04, x0 + s * 0.96, y0 + s * 0.96, fill=red, outline=(120, 20, 30, 255),
              width=s * 0.05)
    cx, cy = x0 + s / 2, y0 + s / 2
    for i in range(6):
        angle = i * math.pi / 3
        px, py = cx + s * 0.36 * math.cos(angle), cy + s * 0.36 * math.sin(angle)
        c.ellipse(px - s * 0.07, py - s * 0.07, px + s * 0.07, py + s * 0.07, fill=light)
    c.ellipse(cx - s * 0.2, cy - s * 0.2, cx + s * 0.2, cy + s * 0.2, fill=light)


def money_icon(c, name, w, h, m):
    # The two money kinds: 1 the gold coin, 2 the chip.
    side = min(w, h) - 2
    painter = symbol_coin if m.group(1) == "1" else symbol_chip
    painter(c, (w - side) / 2, (h - side) / 2, side, WHITE)


def symbol_speech(c, x0, y0, s, fill):
    c.rounded(x0 + s * 0.04, y0 + s * 0.1, x0 + s * 0.96, y0 + s * 0.72, s * 0.2, fill=fill)
    c.polygon([(x0 + s * 0.24, y0 + s * 0.66), (x0 + s * 0.44, y0 + s * 0.66), (x0 + s * 0.2, y0 + s * 0.94)], fill)


def symbol_gear(c, x0, y0, s, fill):
    cx, cy = x0 + s / 2, y0 + s / 2
    points = []
    for i in range(32):
        angle = i * math.pi / 16
        radius = 0.48 if (i // 2) % 2 == 0 else 0.36
        points.append((cx + s * radius * math.cos(angle), cy + s * radius * math.sin(angle)))
    c.polygon(points, fill)
    c.ellipse(cx - s * 0.14, cy - s * 0.14, cx + s * 0.14, cy + s * 0.14, fill=(60, 60, 70, 255))


def symbol_bag(c, x0, y0, s, fill):
    c.rounded(x0 + s * 0.3, y0 + s * 0.04, x0 + s * 0.7, y0 + s * 0.46, s * 0.18, outline=fill, width=s * 0.08)
    c.rounded(x0 + s * 0.1, y0 + s * 0.3, x0 + s * 0.9, y0 + s * 0.96, s * 0.08, fill=fill)


def symbol_flag(c, x0, y0, s, fill):
    c.rounded(x0 + s * 0.14, y0 + s * 0.04, x0 + s * 0.24, y0 + s * 0.98, s * 0.04, fill=fill)
    c.polygon([(x0 + s * 0.24, y0 + s * 0.08), (x0 + s * 0.9, y0 + s * 0.28), (x0 + s * 0.24, y0 + s * 0.56)], fill)


def symbol_ticket(c, x0, y0, s, fill):
    c.rounded(x0 + s * 0.02, y0 + s * 0.2, x0 + s * 0.98, y0 + s * 0.8, s * 0.08, fill=fill)
    for i in range(3):
        cx = x0 + s * (0.26 + i * 0.24)
        c.ellipse(cx - s * 0.08, y0 + s * 0.42, cx + s * 0.08, y0 + s * 0.58, fill=(200, 48, 56, 255))


def symbol_dice(c, x0, y0, s, seed):
    # Two dice, the front one showing a face of its own for each game.
    back, front = (236, 236, 240, 255), (255, 255, 255, 255)
    pip = (40, 40, 48, 255)
    c.rounded(x0 + s * 0.36, y0, x0 + s * 1.0, y0 + s * 0.64, s * 0.1, fill=back, outline=pip, width=s * 0.03)
    c.rounded(x0, y0 + s * 0.36, x0 + s * 0.64, y0 + s * 1.0, s * 0.1, fill=front, outline=pip, width=s * 0.03)
    faces = {2: [(0.5, 0.5)], 3: [(0.25, 0.25), (0.5, 0.5), (0.75, 0.75)],
             4: [(0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)],
             5: [(0.25, 0.25), (0.75, 0.25), (0.5, 0.5), (0.25, 0.75), (0.75, 0.75)]}
    for u, v in faces[seed % 4 + 2]:
        px, py = x0 + s * 0.64 * u, y0 + s * 0.36 + s * 0.64 * v
        c.ellipse(px - s * 0.06, py - s * 0.06, px + s * 0.06, py + s * 0.06, fill=pip)
    for u, v in ((0.25, 0.25), (0.75, 0.75)):
        px, py = x0 + s * 0.36 + s * 0.64 * u, y0 + s * 0.64 * v
        if px > x0 + s * 0.7 or py < y0 + s * 0.3:
            c.ellipse(px - s * 0.05, py - s * 0.05, px + s * 0.05, py + s * 0.05, fill=pip)


def symbol_cards(c, x0, y0, s, suit):
    # Two cards fanned out, the front one with a suit.
    edge = (120, 120, 130, 255)
    c.polygon([(x0 + s * 0.08, y0 + s * 0.16), (x0 + s * 0.5, y0 + s * 0.02), (x0 + s * 0.72, y0 + s * 0.8),
               (x0 + s * 0.3, y0 + s * 0.94)], edge)
    c.polygon([(x0 + s * 0.11, y0 + s * 0.19), (x0 + s * 0.48, y0 + s * 0.07), (x0 + s * 0.68, y0 + s * 0.77),
               (x0 + s * 0.32, y0 + s * 0.89)], (250, 246, 236, 255))
    c.rounded(x0 + s * 0.34, y0 + s * 0.06, x0 + s * 0.96, y0 + s * 0.98, s * 0.07, fill=(255, 255, 255, 255),
              outline=edge, width=s * 0.03)
    suit_shape(c, suit, x0 + s * 0.45, y0 + s * 0.3, s * 0.4, suit_colour(suit))


SUIT_SYMBOLS = {suit: (lambda suit: lambda c, x0, y0, s, fill: suit_shape(c, suit, x0, y0, s, suit_colour(suit)))(suit)
                for suit in SUIT_NAMES}
# Symbols drawn in colours of their own, which show on a coloured disc as they are.
OWN_COLOURS = (symbol_coin, symbol_star, symbol_gift)


# The first word of a name found here chooses its symbol.
SYMBOLS = {
    "user": symbol_person, "avatar": symbol_person, "profile": symbol_person, "friend": symbol_person,
    "pass": symbol_lock, "password": symbol_lock, "lock": symbol_lock,
    "mail": symbol_mail, "email": symbol_mail, "letter": symbol_mail, "inbox": symbol_mail,
    "coin": symbol_coin, "gold": symbol_coin, "chip": symbol_coin, "money": symbol_coin, "exchange": symbol_coin,
    "star": symbol_star, "vip": symbol_star, "rank": symbol_star,
    "gift": symbol_gift, "reward": symbol_gift, "bonus": symbol_gift, "lottery": symbol_gift,
    "complete": symbol_check, "done": symbol_check, "ok": symbol_check, "tick": symbol_check,
    "close": symbol_cross, "delete": symbol_cross, "cancel": symbol_cross, "exit": symbol_arrow,
    "back": symbol_arrow, "return": symbol_arrow, "recaptcha": symbol_check,
    "spade": symbol_suit(4), "heart": symbol_suit(2), "club": symbol_suit(3), "diamond": symbol_suit(1),
    "card": symbol_suit(4),
}


# The lobby bars' buttons: what each opens.
BAR_BUTTON_SYMBOLS = {
    "setting": symbol_gear, "leader": symbol_star, "cuahang": symbol_bag, "thuongdoi": symbol_gift,
    "fanpage": symbol_flag, "friend": symbol_person, "event": symbol_star, "chat": symbol_speech,
}


def symbol_of(name):
    for word in words_of(name):
        painter = SYMBOLS.get(re.sub(r"\d+$", "", word))
        if painter:
            return painter
    return None


# Names of numbered frames: the family is the name without its last number; a family with three
# or more numbers in the manifest is an animation.
ANIMATION_COUNTS = {}


def frame_family(name):
    return re.sub(r"\d+(?=\D*$)", "#", name)


def is_animation_frame(name):
    return ANIMATION_COUNTS.get(frame_family(name), 0) >= 3


WORD_MARK = "Tablora"

# The Sam and Tien len tables' result signs and effects: the words each one stands for.
SHEDDING_SIGNS = {
    "img_result_1": "1ST",
    "img_result_2": "2ND",
    "img_result_3": "3RD",
    # The last place: also every loser's sign where a game names only its winner (a U, Sam).
    "img_result_4": "LAST",
    "img_result_9": "WIN",
    "img_result_10": "LOSE",
    "img_tlmn_1": "FOUR OF A KIND",
    "img_tlmn_2": "WINNER",
    "img_tlmn_3": "FULL HAND",
    "img_tlmn_4": "THREE PAIRS",
    "img_tlmn_5": "FOUR PAIRS",
    "img_sam_thoi2": "TWOS LEFT",
    "img_sam_thoi2_2": "TWOS LEFT",
    "img_sam_thoi4dt": "FOUR PAIRS LEFT",
    "img_sam_thoi3dt": "THREE PAIRS LEFT",
    "img_sam_thoi4": "FOUR LEFT",
    "img_sam_thoi3bich": "3 OF SPADES LEFT",
    "img_sam_win": "SAM WON",
    "img_sam_lose": "SAM LOST",
    # The marks on a seat: the player is ready; he passed.
    "img_ready_status": "READY",
    "img_tlmn_6": "PASS",
}


# The eight-card Ta La's U chooser: the six levels' words (as the test hall judges them), the plain
# and the chosen choice, and the confirm button.
U_LEVELS = {1: "U", 2: "FULL U", 3: "CLEAN U", 4: "FOUR OF A KIND", 5: "RUN OF FIVE", 6: "ALL SETS"}


def u_level_label(c, name, w, h, m):
    c.text(U_LEVELS[int(m.group(1))], w / 2, h / 2, w * 0.9, h * 0.8, WHITE, bold=True, outline=(40, 30, 10, 255))


def u_choice(c, name, w, h, m):
    chosen = m.group(1) == "2"
    hue = 0.11 if chosen else 0.6
    r = min(w, h) * 0.3
    box = c.box(1, 1, w - 1, h - 1)
    c.gradient(hsv(hue, 0.55 if chosen else 0.25, 0.95 if chosen else 0.5),
               hsv(hue, 0.9 if chosen else 0.4, 0.7 if chosen else 0.3),
               lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=(255, 230, 120, 255) if chosen else hsv(hue, 0.3, 0.7),
              width=max(1, min(w, h) / (12 if chosen else 25)))


def shedding_sign(c, name, w, h, m):
    caption(c, name, w, h, m, label=SHEDDING_SIGNS[m.group(1)])


# The hand marks of the comparing tables: the poker categories the Poker and Xi To seats show, and
# the Lieng and Ba Cay marks; the numbered ones are points.
HAND_MARKS = {
    "img_mauthau": "HIGH CARD",
    "img_doi": "ONE PAIR",
    "img_thu": "TWO PAIRS",
    "img_samco": "THREE OF A KIND",
    "img_sanh": "STRAIGHT",
    "img_thung": "FLUSH",
    "img_culu": "FULL HOUSE",
    "img_tuquy": "FOUR OF A KIND",
    "img_thungphasanh": "STRAIGHT FLUSH",
    "img_sap": "THREE ALIKE",
    "img_lieng": "RUN",
    "img_di": "FACE CARDS",
    "img_donghoa": "SUITED RUN",
    "img_10atcu": "10 WITH THE ACE",
}


def hand_mark(c, name, w, h, m):
    points = m.group(2)
    caption(c, name, w, h, m, label=HAND_MARKS[m.group(1)] if points is None else points + " POINTS")


def ready_clock(c, name, w, h, m):
    # The auto-ready clock: a dark plate whose words stand left of the seconds the table writes on
    # its right end (from 0.82 of its width).
    c.rounded(0.5, 0.5, w - 0.5, h - 0.5, h * 0.3, fill=(20, 30, 40, 220), outline=(240, 200, 60, 255),
              width=max(1, h / 16))
    c.text("AUTO READY IN", w * 0.42, h / 2, w * 0.7, h * 0.55, WHITE, bold=True)


# --- Pictures with a meaning of their own -----------------------------------------------------
# What each picture the built screens show depicts, where its family alone would draw a bare
# number or a spinner: a symbol on a disc or a plate, and a short word where no caption of the
# screens stands beside it.

def symbol_smiley(c, x0, y0, s, fill):
    yellow, dark = (250, 204, 60, 255), (70, 46, 10, 255)
    c.ellipse(x0 + s * 0.04, y0 + s * 0.04, x0 + s * 0.96, y0 + s * 0.96, fill=yellow, outline=dark, width=s * 0.05)
    for ex in (0.34, 0.66):
        c.ellipse(x0 + s * (ex - 0.07), y0 + s * 0.28, x0 + s * (ex + 0.07), y0 + s * 0.46, fill=dark)
    c.draw.arc(c.box(x0 + s * 0.24, y0 + s * 0.3, x0 + s * 0.76, y0 + s * 0.78), 20, 160, fill=dark,
               width=max(1, round(s * 0.07 * c.k)))


def symbol_phrases(c, x0, y0, s, fill):
    # A speech bubble holding lines of text: the ready-made phrases.
    c.rounded(x0 + s * 0.04, y0 + s * 0.1, x0 + s * 0.96, y0 + s * 0.72, s * 0.14, fill=fill)
    c.polygon([(x0 + s * 0.22, y0 + s * 0.7), (x0 + s * 0.44, y0 + s * 0.7), (x0 + s * 0.2, y0 + s * 0.94)], fill)
    for i, right in enumerate((0.8, 0.66, 0.74)):
        y = y0 + s * (0.22 + i * 0.16)
        c.rounded(x0 + s * 0.18, y, x0 + s * right, y + s * 0.08, s * 0.04, fill=(60, 70, 90, 255))


def symbol_send(c, x0, y0, s, fill):
    # A paper plane flying right.
    c.polygon([(x0 + s * 0.04, y0 + s * 0.44), (x0 + s * 0.96, y0 + s * 0.12), (x0 + s * 0.6, y0 + s * 0.9),
               (x0 + s * 0.46, y0 + s * 0.58)], fill)
    c.polygon([(x0 + s * 0.46, y0 + s * 0.58), (x0 + s * 0.96, y0 + s * 0.12), (x0 + s * 0.4, y0 + s * 0.86)],
              (200, 206, 220, 255))


def symbol_refresh(c, x0, y0, s, fill):
    # A circular arrow: draw a new one.
    w = max(1, round(s * 0.12 * c.k))
    c.draw.arc(c.box(x0 + s * 0.12, y0 + s * 0.12, x0 + s * 0.88, y0 + s * 0.88), 40, 330, fill=fill, width=w)
    tip_x, tip_y = x0 + s * (0.5 + 0.38 * math.cos(math.radians(40))), y0 + s * (0.5 + 0.38 * math.sin(math.radians(40)))
    c.polygon([(tip_x - s * 0.2, tip_y - s * 0.02), (tip_x + s * 0.14, tip_y - s * 0.08), (tip_x, tip_y + s * 0.24)], fill)


def symbol_search(c, x0, y0, s, fill):
    c.ellipse(x0 + s * 0.08, y0 + s * 0.08, x0 + s * 0.64, y0 + s * 0.64, outline=fill, width=s * 0.1)
    c.polygon([(x0 + s * 0.56, y0 + s * 0.64), (x0 + s * 0.64, y0 + s * 0.56), (x0 + s * 0.94, y0 + s * 0.86),
               (x0 + s * 0.86, y0 + s * 0.94)], fill)


def symbol_clock(c, x0, y0, s, fill):
    c.ellipse(x0 + s * 0.06, y0 + s * 0.06, x0 + s * 0.94, y0 + s * 0.94, fill=(250, 248, 240, 255),
              outline=(40, 44, 56, 255), width=s * 0.08)
    hands = (40, 44, 56, 255)
    c.rounded(x0 + s * 0.46, y0 + s * 0.2, x0 + s * 0.54, y0 + s * 0.54, s * 0.03, fill=hands)
    c.rounded(x0 + s * 0.46, y0 + s * 0.46, x0 + s * 0.76, y0 + s * 0.54, s * 0.03, fill=hands)


def symbol_question(c, x0, y0, s, fill):
    c.text("?", x0 + s / 2, y0 + s / 2, s * 0.8, s * 0.9, fill, bold=True)


def symbol_level(c, x0, y0, s, fill):
    # Rising bars: a level.
    for i, top in enumerate((0.6, 0.38, 0.14)):
        x = x0 + s * (0.1 + i * 0.3)
        c.rounded(x, y0 + s * top, x + s * 0.22, y0 + s * 0.92, s * 0.04, fill=fill)


def symbol_letter(letter, colour):
    return lambda c, x0, y0, s, fill: c.text(letter, x0 + s / 2, y0 + s / 2, s * 0.8, s * 0.9, colour, bold=True)


def symbol_calendar(c, x0, y0, s, fill):
    # A calendar leaf with a tick: checking in for the day.
    c.rounded(x0 + s * 0.08, y0 + s * 0.14, x0 + s * 0.92, y0 + s * 0.92, s * 0.08, fill=(250, 248, 240, 255))
    c.rounded(x0 + s * 0.08, y0 + s * 0.14, x0 + s * 0.92, y0 + s * 0.34, s * 0.08, fill=(200, 48, 56, 255))
    symbol_check(c, x0 + s * 0.22, y0 + s * 0.36, s * 0.56, fill)


def symbol_cup(c, x0, y0, s, fill):
    gold, dark = (232, 184, 44, 255), (150, 110, 20, 255)
    c.draw.chord(c.box(x0 + s * 0.18, y0 - s * 0.3, x0 + s * 0.82, y0 + s * 0.66), 0, 180, fill=gold)
    for ex in (0.06, 0.74):
        c.ellipse(x0 + s * ex, y0 + s * 0.12, x0 + s * (ex + 0.2), y0 + s * 0.36, outline=gold, width=s * 0.06)
    c.rounded(x0 + s * 0.44, y0 + s * 0.6, x0 + s * 0.56, y0 + s * 0.8, 0, fill=gold)
    c.rounded(x0 + s * 0.26, y0 + s * 0.8, x0 + s * 0.74, y0 + s * 0.92, s * 0.03, fill=dark)


def symbol_game(game):
    if game in DICE_GAMES:
        return lambda c, x0, y0, s, fill: symbol_dice(c, x0, y0, s, game)
    if game in LOTTERY_GAMES:
        return symbol_ticket
    return lambda c, x0, y0, s, fill: symbol_cards(c, x0, y0, s, game % 4 + 1)


def symbol_dot(colour):
    return lambda c, x0, y0, s, fill: c.ellipse(x0 + s * 0.1, y0 + s * 0.1, x0 + s * 0.9, y0 + s * 0.9, fill=colour,
                                              outline=(255, 255, 255, 230), width=s * 0.1)


# The six items a player throws at another's seat, each its own thing.
def symbol_flower(c, x0, y0, s, fill):
    c.polygon([(x0 + s * 0.47, y0 + s * 0.5), (x0 + s * 0.53, y0 + s * 0.5), (x0 + s * 0.53, y0 + s * 0.98),
               (x0 + s * 0.47, y0 + s * 0.98)], (60, 150, 60, 255))
    c.ellipse(x0 + s * 0.52, y0 + s * 0.66, x0 + s * 0.8, y0 + s * 0.8, fill=(70, 170, 70, 255))
    for i in range(5):
        a = math.radians(90 + i * 72)
        cx, cy = x0 + s * (0.5 + 0.2 * math.cos(a)), y0 + s * (0.34 - 0.2 * math.sin(a))
        c.ellipse(cx - s * 0.16, cy - s * 0.16, cx + s * 0.16, cy + s * 0.16, fill=(226, 40, 70, 255))
    c.ellipse(x0 + s * 0.4, y0 + s * 0.24, x0 + s * 0.6, y0 + s * 0.44, fill=(250, 210, 60, 255))


def symbol_tomato(c, x0, y0, s, fill):
    c.ellipse(x0 + s * 0.06, y0 + s * 0.16, x0 + s * 0.94, y0 + s * 0.94, fill=(222, 44, 30, 255),
              outline=(140, 20, 14, 255), width=s * 0.04)
    c.ellipse(x0 + s * 0.22, y0 + s * 0.3, x0 + s * 0.4, y0 + s * 0.44, fill=(250, 150, 130, 255))
    leaf = (50, 150, 50, 255)
    for dx in (-0.2, 0.0, 0.2):
        c.polygon([(x0 + s * 0.5, y0 + s * 0.2), (x0 + s * (0.5 + dx - 0.06), y0 + s * 0.08),
                   (x0 + s * (0.5 + dx * 1.4), y0 + s * 0.26)], leaf)
    c.rounded(x0 + s * 0.47, y0 + s * 0.02, x0 + s * 0.53, y0 + s * 0.2, s * 0.02, fill=leaf)


def symbol_egg(c, x0, y0, s, fill):
    c.ellipse(x0 + s * 0.18, y0 + s * 0.04, x0 + s * 0.82, y0 + s * 0.96, fill=(252, 246, 232, 255),
              outline=(170, 150, 120, 255), width=s * 0.04)
    c.ellipse(x0 + s * 0.3, y0 + s * 0.2, x0 + s * 0.44, y0 + s * 0.4, fill=(255, 255, 255, 255))


def symbol_beer(c, x0, y0, s, fill):
    glass = (120, 80, 20, 255)
    c.rounded(x0 + s * 0.66, y0 + s * 0.34, x0 + s * 0.94, y0 + s * 0.78, s * 0.1, outline=(230, 230, 236, 255),
              width=s * 0.08)
    c.rounded(x0 + s * 0.12, y0 + s * 0.22, x0 + s * 0.72, y0 + s * 0.96, s * 0.06, fill=(240, 176, 40, 255),
              outline=glass, width=s * 0.04)
    for fx in (0.12, 0.3, 0.48):
        c.ellipse(x0 + s * fx, y0 + s * 0.06, x0 + s * (fx + 0.26), y0 + s * 0.32, fill=(255, 255, 255, 255))
    for bx, by in ((0.3, 0.6), (0.48, 0.74), (0.36, 0.84)):
        c.ellipse(x0 + s * bx, y0 + s * by, x0 + s * (bx + 0.06), y0 + s * (by + 0.06), fill=(255, 236, 170, 255))


def symbol_bomb(c, x0, y0, s, fill):
    c.ellipse(x0 + s * 0.06, y0 + s * 0.24, x0 + s * 0.8, y0 + s * 0.98, fill=(34, 34, 40, 255),
              outline=(120, 124, 136, 255), width=s * 0.04)
    c.ellipse(x0 + s * 0.2, y0 + s * 0.38, x0 + s * 0.34, y0 + s * 0.52, fill=(150, 154, 166, 255))
    c.rounded(x0 + s * 0.52, y0 + s * 0.2, x0 + s * 0.68, y0 + s * 0.34, s * 0.02, fill=(90, 94, 104, 255))
    c.draw.arc(c.box(x0 + s * 0.6, y0 + s * 0.04, x0 + s * 0.92, y0 + s * 0.4), 180, 300, fill=(200, 170, 120, 255),
               width=max(1, round(s * 0.05 * c.k)))
    for i in range(6):
        a = math.radians(i * 60)
        c.polygon([(x0 + s * 0.86, y0 + s * 0.1), (x0 + s * (0.86 + 0.12 * math.cos(a)), y0 + s * (0.1 + 0.12 * math.sin(a))),
                   (x0 + s * (0.86 + 0.06 * math.cos(a + 0.5)), y0 + s * (0.1 + 0.06 * math.sin(a + 0.5)))],
                  (255, 170, 30, 255))


def symbol_kiss(c, x0, y0, s, fill):
    # Red lips: a kiss blown to the seat.
    red, dark = (220, 30, 60, 255), (130, 10, 30, 255)
    c.polygon([(x0 + s * 0.04, y0 + s * 0.5), (x0 + s * 0.24, y0 + s * 0.26), (x0 + s * 0.5, y0 + s * 0.36),
               (x0 + s * 0.76, y0 + s * 0.26), (x0 + s * 0.96, y0 + s * 0.5), (x0 + s * 0.5, y0 + s * 0.52)], red)
    c.polygon([(x0 + s * 0.04, y0 + s * 0.5), (x0 + s * 0.5, y0 + s * 0.56), (x0 + s * 0.96, y0 + s * 0.5),
               (x0 + s * 0.7, y0 + s * 0.76), (x0 + s * 0.3, y0 + s * 0.76)], red)
    c.polygon([(x0 + s * 0.1, y0 + s * 0.5), (x0 + s * 0.5, y0 + s * 0.54), (x0 + s * 0.9, y0 + s * 0.5),
               (x0 + s * 0.5, y0 + s * 0.57)], dark)


THROWN_ITEMS = [symbol_flower, symbol_tomato, symbol_egg, symbol_beer, symbol_bomb, symbol_kiss]


def symbol_coins(columns):
    # Stacks of coins seen from the side, one column a number of coins: a bigger offer, more coins.
    def paint(c, x0, y0, s, fill):
        gold, edge = (232, 186, 52, 255), (140, 100, 18, 255)
        n = len(columns)
        width = min(s * 0.8, s / (n * 0.8 + 0.2))
        coin = width * 0.5
        rise = min(coin * 0.45, (s - coin) / max(1, max(columns) - 1))
        height = coin + (max(columns) - 1) * rise
        span = width * (n * 0.8 + 0.2)
        for i, count in enumerate(columns):
            left = x0 + (s - span) / 2 + i * width * 0.8
            for k in range(count):
                top = y0 + (s + height) / 2 - coin - k * rise
                c.ellipse(left, top, left + width, top + coin, fill=gold, outline=edge, width=max(1, s * 0.03))
    return paint


def symbol_chip_stacks(columns):
    # Stacks of red gaming chips seen from the side, as the coins' stacks.
    def paint(c, x0, y0, s, fill):
        red, edge, mark = (196, 40, 52, 255), (110, 16, 26, 255), (250, 246, 236, 255)
        n = len(columns)
        width = min(s * 0.8, s / (n * 0.8 + 0.2))
        chip = width * 0.5
        rise = min(chip * 0.45, (s - chip) / max(1, max(columns) - 1))
        height = chip + (max(columns) - 1) * rise
        span = width * (n * 0.8 + 0.2)
        for i, count in enumerate(columns):
            left = x0 + (s - span) / 2 + i * width * 0.8
            for k in range(count):
                top = y0 + (s + height) / 2 - chip - k * rise
                c.ellipse(left, top, left + width, top + chip, fill=red, outline=edge, width=max(1, s * 0.03))
                c.ellipse(left + width * 0.3, top + chip * 0.3, left + width * 0.7, top + chip * 0.7, fill=mark)
    return paint


EXCHANGE_OFFERS = [[1], [2], [4], [4, 2], [5, 3, 2], [6, 5, 4]]


# name (without ".png"): (symbol, word or None, look); looks: "disc" a coloured disc, "plate" a
# dark rounded plate, "bare" the symbol alone on a clear ground.
MEANINGS = {
    "icon_event_1": (symbol_cup, None, "disc"),
    "icon_event_3": (symbol_calendar, None, "disc"),
    "btn_main_event_0": (symbol_cup, None, "plate"),
    # A mail row's mark: a letter for an unread mail, a tick once it is read.
    "status_mail0": (symbol_mail, None, "disc"),
    "status_mail1": (symbol_check, None, "disc"),
    "spr_animate_giftbox": (symbol_gift, None, "bare"),
    "img_main_arrow": (symbol_arrow, None, "bare"),
    # The Tai Xiu chooser: the upper level (room level 2) plays for the free coins, the lower
    # (room level 1) for the gold the top bar shows beside its chip.
    "ico_level_taixiu0": (symbol_coin, "COINS", "plate"),
    "ico_level_taixiu1": (symbol_chip, "CHIPS", "plate"),
    "img_friend_on": (symbol_dot((40, 200, 70, 255)), None, "bare"),
    "img_friend_off": (symbol_dot((128, 132, 140, 255)), None, "bare"),
    # A tournament table's rows: green for a player who goes on, grey for the others.
    "img_table_match_win": (symbol_dot((40, 200, 70, 255)), None, "bare"),
    "img_table_match_lose": (symbol_dot((128, 132, 140, 255)), None, "bare"),
    "icon_friend_1": (symbol_person, None, "disc"),
    "icon_friend_2": (symbol_search, None, "disc"),
    "btn_chat_emo_1": (symbol_smiley, None, "plate"),
    "btn_chat_emo_1_p": (symbol_smiley, None, "pressed"),
    "btn_chat_quickchat_1": (symbol_phrases, None, "plate"),
    "btn_chat_quickchat_1_p": (symbol_phrases, None, "pressed"),
    "btn_chat_send": (symbol_send, "SEND", "plate"),
    "btn_show_emo": (symbol_smiley, None, "plate"),
    "btn_show_text": (symbol_phrases, None, "plate"),
    "btn_send_chat": (symbol_send, "SEND", "plate"),
    "img_recaptcha": (symbol_refresh, None, "disc"),
    "img_acc_1": (symbol_person, None, "disc"),
    "img_acc_2": (symbol_letter("f", WHITE), None, "facebook"),
    "img_acc_3": (symbol_letter("G", (66, 133, 244, 255)), None, "google"),
    "img_huingame_help": (symbol_question, None, "disc"),
    "img_huingame_archievement": (symbol_cup, None, "plate"),
    "img_gamesicon_0": (symbol_chip, None, "disc"),
    "img_gamesicon_-1": (symbol_coin, None, "disc"),
    "img_gamesicon_-2": (symbol_level, None, "disc"),
    "img_gamesicon_-3": (symbol_clock, None, "disc"),
}
# The shop's items as their names say (a lucky flower, a silver star, a golden cup), its tab
# marker, and the coin and gold icons of its bar's plates.
MEANINGS.update({"img_shop_item_1": (symbol_flower, None, "disc"), "img_shop_item_2": (symbol_star, None, "disc"),
                 "img_shop_item_3": (symbol_cup, None, "disc"), "img_shop_arrow": (symbol_arrow, None, "bare"),
                 "img_main_swap_21": (symbol_coin, None, "bare"), "img_main_swap_11": (symbol_chip, None, "bare")})
MEANINGS.update({"icon_throw%d" % (i + 1): (item, None, "disc") for i, item in enumerate(THROWN_ITEMS)})
# The top-up rows' currency pictures, a bigger offer a bigger stack, and their icons and badge.
MEANINGS.update({"img_charge_coin%d" % i: (symbol_coins(columns), None, "bare")
                 for i, columns in enumerate(EXCHANGE_OFFERS)})
MEANINGS.update({"img_charge_chip%d" % i: (symbol_chip_stacks(columns), None, "bare")
                 for i, columns in enumerate(EXCHANGE_OFFERS)})
MEANINGS.update({"img_charge_coin_icon": (symbol_coin, None, "bare"),
                 "img_charge_chip_icon": (symbol_chip, None, "bare"),
                 "img_charge_sale": (lambda c, x0, y0, s, fill: None, None, "disc")})
# The events screen's plate words: the events, the check point, closed events.
EVENT_WORDS = {"img_event_txt1": "EVENTS", "img_event_txt3": "CHECK POINT", "img_event_txt10": "CLOSED"}


def meaning_of(name):
    stem = os.path.splitext(os.path.basename(name))[0]
    if stem in MEANINGS:
        return MEANINGS[stem]
    m = re.match(r"img_gamesicon_(\d+)$", stem)
    if m:
        return symbol_game(int(m.group(1))), None, "disc"
    return None


def meaning(c, name, w, h, m):
    painter, word, look = meaning_of(name)
    hue = name_hue(os.path.splitext(os.path.basename(name))[0])
    side = min(w, h) - 2
    if look == "disc":
        x0, y0 = (w - side) / 2, (h - side) / 2
        c.ellipse(x0, y0, x0 + side, y0 + side, fill=deepened(hue, 0.6, 0.7, 0.1), outline=hsv(hue, 0.4, 0.9),
                  width=max(1, side / 16))
    elif look in ("facebook", "google"):
        x0, y0 = (w - side) / 2, (h - side) / 2
        fill = (59, 89, 152, 255) if look == "facebook" else (250, 250, 250, 255)
        c.ellipse(x0, y0, x0 + side, y0 + side, fill=fill, outline=(40, 40, 50, 255), width=max(1, side / 16))
    elif look in ("plate", "pressed"):
        pressed = look == "pressed"
        r = min(w, h) * 0.25
        c.rounded(1, 1, w - 1, h - 1, r, fill=deepened(hue, 0.55, 0.45 if pressed else 0.7, 0.05 if pressed else 0.12),
                  outline=(255, 230, 120, 255) if pressed else hsv(hue, 0.4, 0.85), width=max(1, min(w, h) / 18))
    if word:
        # The symbol above, its word below.
        inner = min(w, h * 0.62) * 0.7 if h > w * 0.6 else h * 0.7
        if h > w * 0.6:
            painter(c, (w - inner) / 2, h * 0.08, inner, WHITE)
            c.text(word, w / 2, h * 0.82, w * 0.8, h * 0.22, WHITE, bold=True)
        else:
            painter(c, w * 0.08, (h - inner) / 2, inner, WHITE)
            c.text(word, w * 0.08 + inner + (w * 0.92 - inner) / 2, h / 2, w * 0.92 - inner - w * 0.12, h * 0.5,
                   WHITE, bold=True)
        return
    inner = side * (0.9 if look == "bare" else 0.6)
    painter(c, (w - inner) / 2, (h - inner) / 2, inner, WHITE)


# The plates that hold an amount, and the money each amount is in: its icon stands at the
# plate's left end, the screens write the amount right of it.
MONEY_PLATES = {"img_balance_xu_bg": symbol_coin, "img_balance_chip_bg": symbol_chip,
                "img_balance_gold_bg": symbol_coin, "img_friend_moneybg_1": symbol_chip,
                "img_friend_moneybg_2": symbol_coin}


def money_plate(c, name, w, h, m):
    painter = MONEY_PLATES[os.path.splitext(os.path.basename(name))[0]]
    r = h / 2 - 1
    c.rounded(1, 1, w - 1, h - 1, r, fill=(22, 26, 36, 235), outline=(150, 156, 170, 255), width=max(1, h / 18))
    side = h - 6
    painter(c, 4, 3, side, WHITE)


def light_field(c, name, w, h, m):
    # The chat's input fields, where the typed text is black: a light field with a soft border.
    r = min(w, h) * 0.22
    c.rounded(1, 1, w - 1, h - 1, r, fill=(244, 246, 250, 255), outline=(120, 128, 146, 255), width=max(1, h / 20))


def event_words(c, name, w, h, m):
    caption(c, name, w, h, m, label=EVENT_WORDS[os.path.splitext(os.path.basename(name))[0]])


def rules_page(c, name, w, h, m):
    # A page of rules: a heading and lines of text under it, never a number.
    c.rounded(1, 1, w - 1, h - 1, min(w, h) * 0.06, fill=(24, 30, 44, 245), outline=(200, 206, 220, 255),
              width=max(1, min(w, h) / 80))
    c.text("RULES", w / 2, h * 0.12, w * 0.5, h * 0.1, (250, 220, 90, 255), bold=True)
    for i in range(int((h * 0.7) // max(8, h * 0.08))):
        y = h * 0.24 + i * max(8, h * 0.08)
        right = w * (0.88 - 0.12 * ((i * 7) % 3) / 2)
        c.rounded(w * 0.1, y, right, y + max(2, h * 0.025), 2, fill=(120, 130, 150, 255))


def soft_particle(c, name, w, h, m):
    # A soft round glow, brightest at its centre, clear at its edge: particles leave no square.
    steps = 12
    for i in range(steps):
        t = i / steps
        r = (1 - t) * min(w, h) / 2
        alpha = round(255 * (t + 1 / steps) ** 1.6 / 1.0)
        c.ellipse(w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r, fill=(255, 250, 220, min(255, alpha // 3)))


EMOTICON_EYES = ("dots", "wide", "closed", "wink")
EMOTICON_MOUTHS = ("smile", "grin", "frown", "open", "flat", "tongue", "kiss")


def emoticon(c, name, w, h, m):
    # One of 28 faces: its id picks the eyes (4 kinds) and the mouth (7 kinds), and the colour of
    # its face; the 12 frames of its animation nod it up and down.
    face, frame = int(m.group(1)), int(m.group(2))
    eyes, mouth = EMOTICON_EYES[face % 4], EMOTICON_MOUTHS[face // 4]
    hue = (0.12 + 0.07 * (face % 5) - 0.02 * (face // 7)) % 1.0
    side = min(w, h) - 2
    bob = math.sin(2 * math.pi * (frame - 1) / 12) * side * 0.05
    x0, y0 = (w - side) / 2, (h - side) / 2 + bob
    dark = (60, 36, 20, 255)
    c.ellipse(x0, y0, x0 + side, y0 + side, fill=hsv(hue, 0.75, 0.98), outline=dark, width=max(1, side / 20))
    s = side
    for i, ex in enumerate((0.33, 0.67)):
        cx, cy = x0 + s * ex, y0 + s * 0.38
        # A wink: the left eye open, the right one shut.
        kind = ("closed" if i == 1 else "dots") if eyes == "wink" else eyes
        if kind == "dots":
            c.ellipse(cx - s * 0.06, cy - s * 0.08, cx + s * 0.06, cy + s * 0.08, fill=dark)
        elif kind == "wide":
            c.ellipse(cx - s * 0.1, cy - s * 0.11, cx + s * 0.1, cy + s * 0.11, fill=WHITE, outline=dark, width=s * 0.03)
            c.ellipse(cx - s * 0.04, cy - s * 0.04, cx + s * 0.04, cy + s * 0.06, fill=dark)
        else:
            c.rounded(cx - s * 0.09, cy - s * 0.02, cx + s * 0.09, cy + s * 0.03, s * 0.02, fill=dark)
    mx0, mx1, my = x0 + s * 0.3, x0 + s * 0.7, y0 + s * 0.62
    width = max(1, round(s * 0.06 * c.k))
    if mouth == "smile":
        c.draw.arc(c.box(mx0, my - s * 0.16, mx1, my + s * 0.12), 20, 160, fill=dark, width=width)
    elif mouth == "grin":
        c.draw.chord(c.box(mx0, my - s * 0.12, mx1, my + s * 0.16), 0, 180, fill=dark)
    elif mouth == "frown":
        c.draw.arc(c.box(mx0, my, mx1, my + s * 0.24), 200, 340, fill=dark, width=width)
    elif mouth == "open":
        c.ellipse(x0 + s * 0.42, my - s * 0.04, x0 + s * 0.58, my + s * 0.14, fill=dark)
    elif mouth == "flat":
        c.rounded(mx0, my + s * 0.02, mx1, my + s * 0.07, s * 0.02, fill=dark)
    elif mouth == "tongue":
        c.draw.arc(c.box(mx0, my - s * 0.16, mx1, my + s * 0.12), 20, 160, fill=dark, width=width)
        c.ellipse(x0 + s * 0.44, my + s * 0.06, x0 + s * 0.58, my + s * 0.2, fill=(220, 70, 90, 255))
    else:
        c.ellipse(x0 + s * 0.44, my - s * 0.02, x0 + s * 0.56, my + s * 0.1, outline=dark, width=s * 0.04)
        c.polygon([(x0 + s * 0.78, y0 + s * 0.56), (x0 + s * 0.86, y0 + s * 0.5), (x0 + s * 0.9, y0 + s * 0.58),
                   (x0 + s * 0.82, y0 + s * 0.66)], (220, 50, 70, 255))


def table_mark(c, name, w, h, m):
    # The marks of the card tables that mean a thing of their own: the Sam declarer's badge, the
    # one-card warning, the table's jackpot icon and the result board's title.
    stem = os.path.splitext(os.path.basename(name))[0]
    gold, dark = (250, 214, 80, 255), (110, 20, 24, 255)
    if stem == "img_sam_1":
        # A red badge with a gold rim and the word of the declaration.
        c.ellipse(1, 1, w - 1, h - 1, fill=(200, 30, 40, 255), outline=gold, width=max(1, min(w, h) / 12))
        c.text("SAM", w / 2, h / 2, w * 0.78, h * 0.5, WHITE, bold=True)
    elif stem == "img_sam_bao":
        # One card held up, a warning-red "1" on it, under the words "LAST CARD".
        cw, ch = w * 0.46, h * 0.62
        x0, y0 = (w - cw) / 2, h * 0.03
        c.rounded(x0, y0, x0 + cw, y0 + ch, cw * 0.14, fill=(252, 250, 244, 255), outline=(60, 60, 70, 255),
                  width=max(1, w / 40))
        c.text("1", x0 + cw / 2, y0 + ch / 2, cw * 0.7, ch * 0.75, (214, 28, 40, 255), bold=True)
        c.rounded(w * 0.02, h * 0.68, w * 0.98, h * 0.98, h * 0.1, fill=(214, 28, 40, 255), outline=gold,
                  width=max(1, w / 40))
        c.text("LAST CARD", w / 2, h * 0.83, w * 0.9, h * 0.24, WHITE, bold=True)
    elif stem == "img_iconhumainscene":
        # A pot of gold coins on a dark disc under the word of the jackpot.
        c.ellipse(1, 1, w - 1, h - 1, fill=(60, 24, 70, 255), outline=gold, width=max(1, min(w, h) / 16))
        symbol_coins([2, 4, 3])(c, w * 0.2, h * 0.1, w * 0.6, gold)
        c.rounded(w * 0.08, h * 0.62, w * 0.92, h * 0.88, h * 0.08, fill=dark, outline=gold, width=max(1, w / 48))
        c.text("JACKPOT", w / 2, h * 0.75, w * 0.78, h * 0.2, gold, bold=True)
    else:
        caption(c, name, w, h, m, label="RESULT")


# --- The Xoc Dia table ----------------------------------------------------------------------------
# The doors carry the words of the hall's doors (even, odd, four white, four black, three white,
# three black); the two even-money doors are green, the others orange, as their rising amounts.
XD_DOOR_WORDS = {0: "EVEN", 1: "ODD", 2: "4 WHITE", 3: "4 BLACK", 4: "3 WHITE", 5: "3 BLACK"}


def xd_door(c, name, w, h, m):
    door = int(m.group(1))
    hue = 0.36 if door <= 1 else 0.08
    r = min(w, h) * 0.22
    box = c.box(1, 1, w - 1, h - 1)
    c.gradient(deepened(hue, 0.7, 0.55, 0.1), deepened(hue, 0.85, 0.3, 0.06),
               lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=hsv(hue, 0.5, 0.9), width=max(2, h / 30))
    # The words in the lower third, the table's total in the middle, the multiplier on top.
    c.text(XD_DOOR_WORDS.get(door, "DOOR"), w / 2, h * 0.8, w * 0.84, h * 0.24, WHITE, bold=True)


def xd_door_back(c, name, w, h, m):
    # The glow behind a door: a soft golden rim.
    r = min(w, h) * 0.24
    c.rounded(1, 1, w - 1, h - 1, r, fill=(255, 220, 120, 40), outline=(255, 215, 110, 170), width=max(2, h / 24))


def xd_multiplier(c, name, w, h, m):
    words = "x12" if m.group(1) == "1" else "x3"
    c.rounded(1, 1, w - 1, h - 1, h * 0.45, fill=(120, 20, 20, 255), outline=(255, 210, 90, 255), width=max(1, h / 12))
    c.text(words, w / 2, h / 2, w * 0.8, h * 0.7, (255, 230, 120, 255), bold=True)


def xd_coin(c, name, w, h, m):
    # White coins light with a grey rim, black coins dark with a gold rim, so both read on the dish.
    white = m.group(1) == "white"
    rim = (150, 150, 150, 255) if white else (220, 180, 70, 255)
    c.ellipse(1, 1, w - 1, h - 1, fill=rim)
    inset = max(2, w * 0.1)
    fill = (250, 250, 246, 255) if white else (24, 24, 28, 255)
    c.ellipse(inset, inset, w - inset, h - inset, fill=fill)


def xd_dish(c, name, w, h, m):
    # A round ceramic plate seen from above: its rim, then its well.
    c.ellipse(1, 1, w - 1, h - 1, fill=(210, 200, 180, 255), outline=(120, 90, 50, 255), width=max(2, w / 60))
    inset = w * 0.08
    c.gradient((236, 230, 214, 255), (196, 186, 164, 255),
               lambda d: d.ellipse(c.box(inset, inset, w - inset, h - inset), fill=255))


def xd_bowl(c, name, w, h, m):
    # The bowl over the dish, smaller than the dish so the plate's rim shows round it, with its foot
    # ring on top.
    inset = w * 0.08
    c.gradient((170, 40, 40, 255), (90, 16, 16, 255),
               lambda d: d.ellipse(c.box(inset, inset, w - inset, h - inset), fill=255))
    c.ellipse(inset, inset, w - inset, h - inset, outline=(240, 200, 90, 255), width=max(2, w / 50))
    c.ellipse(w * 0.36, h * 0.36, w * 0.64, h * 0.64, fill=(130, 26, 26, 255), outline=(240, 200, 90, 255),
              width=max(2, w / 60))


def xd_ring(c, name, w, h, m):
    # The betting countdown's ring, swept as the seconds run.
    band = max(4, w * 0.16)
    c.ellipse(band / 2, band / 2, w - band / 2, h - band / 2, outline=(255, 200, 40, 255), width=band)


def xd_frame(c, name, w, h, m):
    # The Xoc Dia table: the card tables' felt with its markings, a faint oval line and the name.
    table_backdrop(c, name, w, h, m)
    c.ellipse(w * 0.06, h * 0.06, w * 0.94, h * 0.94, outline=(255, 255, 255, 46), width=max(2, h / 120))
    c.text("XOC DIA", w / 2, h * 0.5, w * 0.3, h * 0.1, (255, 255, 255, 40), bold=True)


def xd_shake_hint(c, name, w, h, m):
    # A phone with motion arcs on both sides: shake it.
    c.rounded(w * 0.34, h * 0.16, w * 0.66, h * 0.84, w * 0.06, fill=(40, 44, 56, 255), outline=WHITE, width=max(2, w / 30))
    c.rounded(w * 0.38, h * 0.24, w * 0.62, h * 0.72, w * 0.03, fill=(120, 190, 255, 255))
    for side in (-1, 1):
        for k in (0.2, 0.3):
            x = w / 2 + side * w * k
            c.draw.arc(c.box(x - w * 0.1, h * 0.3, x + w * 0.1, h * 0.7), 300 if side > 0 else 120,
                       60 if side > 0 else 240, fill=(255, 230, 120, 255), width=max(2, round(w / 25 * c.k)))


def drag_hint(c, name, w, h, m):
    # A hand's pointing arrow: its tip at the top left corner (where the tables anchor it), its
    # tail down to the right, white with a dark rim, so it reads on the felt and on the dish.
    tip = (w * 0.06, h * 0.06)
    head = [tip, (w * 0.62, h * 0.2), (w * 0.42, h * 0.34), (w * 0.2, h * 0.42)]
    shaft = [(w * 0.36, h * 0.28), (w * 0.94, h * 0.8), (w * 0.8, h * 0.94), (w * 0.28, h * 0.36)]
    for shape in (head, shaft):
        c.polygon([(x + 2, y + 2) for x, y in shape], (30, 30, 30, 200))
    for shape in (head, shaft):
        c.polygon(shape, (255, 255, 255, 255))


# --- The Xoc Dia table with door selling ----------------------------------------------------------
# The board carries the doors' words at the doors' places (its frame's y counts up from the
# bottom); the door pictures, one for each row, are tinted glass over them, so both doors of a row
# share a picture and still read apart. A door the own player bought turns gold. The badges say
# SELL (the host's, and at half strength a door put on sale) and BUY (while buying, and at half
# strength a door bought); the stage pictures name the stage on a plate under the dish, clear in
# the middle where the dish shows.
XD2_BOARD_DOORS = [(128.5, 291.5, "EVEN"), (385.5, 291.5, "ODD"), (385.5, 172, "4 WHITE"),
                   (385.5, 56.5, "4 BLACK"), (128.5, 172, "3 WHITE"), (128.5, 56.5, "3 BLACK")]
XD2_DOOR_SIZE = (160, 108)
XD2_ROW_HUES = {"1": 0.36, "2": 0.58, "3": 0.75}


def xd2_board(c, name, w, h, m):
    r = min(w, h) * 0.06
    c.rounded(1, 1, w - 1, h + r, r, fill=(70, 40, 22, 255), outline=(214, 170, 80, 255), width=max(2, h / 90))
    c.rounded(8, 8, w - 8, h + r, r, fill=(24, 70, 48, 255))
    dw, dh = XD2_DOOR_SIZE
    for x, y, words in XD2_BOARD_DOORS:
        top = h - y
        c.text(words, x, top - dh * 0.08, dw * 0.8, dh * 0.26, WHITE, bold=True)


def xd2_door(c, name, w, h, m):
    hue = XD2_ROW_HUES.get(m.group(1), 0.36)
    bought = m.group(2) is not None
    r = min(w, h) * 0.16
    fill = (120, 76, 0, 190) if bought else hsv(hue, 0.6, 0.5, 70)
    rim = (255, 214, 90, 255) if bought else hsv(hue, 0.45, 0.95)
    c.rounded(1, 1, w - 1, h - 1, r, fill=fill, outline=rim, width=max(3, h / 18) if bought else max(2, h / 30))
    if bought:
        c.rounded(w * 0.56, h * 0.05, w * 0.96, h * 0.24, h * 0.08, fill=(120, 70, 0, 255))
        c.text("BOUGHT", w * 0.76, h * 0.145, w * 0.36, h * 0.15, (255, 236, 150, 255), bold=True)


def xd2_badge(c, name, w, h, m):
    sell = m.group(1) == "1"
    fill = (214, 80, 20, 255) if sell else (30, 110, 220, 255)
    c.rounded(1, 1, w - 1, h - 1, h * 0.4, fill=fill, outline=WHITE, width=max(1, h / 12))
    c.text("SELL" if sell else "BUY", w / 2, h / 2, w * 0.78, h * 0.7, WHITE, bold=True)


def xd2_stage(c, name, w, h, m):
    words = {"1": "BETTING", "2": "SELLING", "3": "BUYING"}.get(m.group(1), "STAGE")
    hue = {"1": 0.13, "2": 0.06, "3": 0.6}.get(m.group(1), 0.13)
    c.rounded(w * 0.15, h * 0.76, w * 0.85, h * 0.97, h * 0.08, fill=deepened(hue, 0.8, 0.6, 0.12),
              outline=(255, 230, 140, 255), width=max(2, h / 70))
    c.text(words, w / 2, h * 0.865, w * 0.62, h * 0.16, WHITE, bold=True)


def xd2_ring(c, name, w, h, m):
    # The stage's countdown round the dish: gold while betting, red while selling, blue while buying.
    colour = {"2": (255, 200, 40, 255), "3": (240, 80, 40, 255), "4": (60, 150, 255, 255)}.get(m.group(1))
    band = max(3, w * 0.05)
    c.ellipse(band / 2, band / 2, w - band / 2, h - band / 2, outline=colour, width=band)


XOC_DIA_DOORS_FAMILIES = [
    (r"(?:^|/)bg_xocdia_centerup\.png$", xd2_board),
    (r"(?:^|/)img_xocdia_center_bg_(\d)(_0)?\.png$", xd2_door),
    (r"(?:^|/)img_xocdia_status_(\d)\.png$", xd2_badge),
    (r"(?:^|/)img_xocdia_stage(\d)\.png$", xd2_stage),
    (r"(?:^|/)img_xocdia_bowl_bg_(\d)\.png$", xd2_ring),
    (r"(?:^|/)img_xocdia_coin_(white|black)\.png$", xd_coin),
]


XOC_DIA_FAMILIES = [
    (r"(?:^|/)img_suggest_open_tcc\.png$", drag_hint),
    (r"(?:^|/)btn_xd_bet_(\d)\.png$", xd_door),
    (r"(?:^|/)btn_xd_bet_bg_\d\.png$", xd_door_back),
    (r"(?:^|/)btn_xd_bet_scale_(\d)\.png$", xd_multiplier),
    (r"(?:^|/)img_xd_coin_(white|black)\.png$", xd_coin),
    (r"(?:^|/)img_dish\.png$", xd_dish),
    (r"(?:^|/)img_bowl\.png$", xd_bowl),
    (r"(?:^|/)img_xd_processbar\.png$", xd_ring),
    (r"(?:^|/)img_table_bg_xd\.png$", xd_frame),
    (r"(?:^|/)img_sugget_shake\.png$", xd_shake_hint),
]


# --- The Tom Cua Ca table -------------------------------------------------------------------------
# Die face n and door n carry the same symbol and word (the hall's README names the faces 0 to 5).
TCC_FACES = [("DEER", 0.08), ("GOURD", 0.25), ("ROOSTER", 0.0), ("FISH", 0.55), ("CRAB", 0.02), ("SHRIMP", 0.95)]


def tcc_symbol(c, face, x0, y0, side):
    # A plain emblem for each face inside the square (x0, y0, side).
    u = side / 10
    at = lambda a, b: (x0 + a * u, y0 + b * u)
    hue = TCC_FACES[face][1]
    body = hsv(hue, 0.75, 0.85)
    dark = hsv(hue, 0.8, 0.45)
    if face == 0:  # deer: a head with two antlers
        c.polygon([at(3.5, 4), at(6.5, 4), at(5, 9)], body)
        for side_x in (-1, 1):
            c.draw.line([(x * c.k, y * c.k) for x, y in (at(5 + side_x, 4), at(5 + side_x * 3, 1), at(5 + side_x * 4, 2))],
                        fill=dark, width=max(1, round(u * 0.8 * c.k)))
        c.ellipse(*at(3.8, 5), *at(4.6, 5.8), fill=WHITE)
        c.ellipse(*at(5.4, 5), *at(6.2, 5.8), fill=WHITE)
    elif face == 1:  # gourd: two stacked rounds and a stalk
        c.ellipse(*at(2, 4), *at(8, 10), fill=body, outline=dark, width=u * 0.4)
        c.ellipse(*at(3.3, 1.3), *at(6.7, 4.7), fill=body, outline=dark, width=u * 0.4)
        c.rounded(*at(4.6, 0.2), *at(5.4, 1.6), u * 0.3, fill=dark)
    elif face == 2:  # rooster: a round body, a red comb and a beak
        c.ellipse(*at(2, 3), *at(8, 9.5), fill=(250, 240, 220, 255), outline=dark, width=u * 0.4)
        c.polygon([at(3.5, 3.4), at(4.3, 0.8), at(5, 2.6), at(5.8, 0.6), at(6.5, 3.4)], body)
        c.polygon([at(7.6, 5), at(9.6, 5.8), at(7.6, 6.6)], (250, 190, 40, 255))
        c.ellipse(*at(5.8, 4.4), *at(6.6, 5.2), fill=(20, 20, 20, 255))
    elif face == 3:  # fish: an oval and a tail
        c.ellipse(*at(0.8, 3), *at(7.4, 7.6), fill=body, outline=dark, width=u * 0.4)
        c.polygon([at(6.8, 5.3), at(9.6, 2.8), at(9.6, 7.8)], dark)
        c.ellipse(*at(2, 4.3), *at(3, 5.3), fill=WHITE)
    elif face == 4:  # crab: a wide shell, two claws and legs
        c.ellipse(*at(2.2, 4), *at(7.8, 8.4), fill=body, outline=dark, width=u * 0.4)
        c.ellipse(*at(0.4, 1.4), *at(2.8, 3.8), fill=body, outline=dark, width=u * 0.4)
        c.ellipse(*at(7.2, 1.4), *at(9.6, 3.8), fill=body, outline=dark, width=u * 0.4)
        for k in range(3):
            y = 6.2 + k * 0.9
            c.draw.line([(x * c.k, yy * c.k) for x, yy in (at(2.4, y), at(0.6, y + 0.8))], fill=dark, width=max(1, round(u * 0.5 * c.k)))
            c.draw.line([(x * c.k, yy * c.k) for x, yy in (at(7.6, y), at(9.4, y + 0.8))], fill=dark, width=max(1, round(u * 0.5 * c.k)))
    else:  # shrimp: a curled row of segments and a fan tail
        for k, (a, b) in enumerate([(2.4, 2.4), (4.2, 2.0), (6.0, 2.8), (7.0, 4.6), (6.6, 6.4)]):
            r = 1.5 - k * 0.12
            c.ellipse(*at(a - r, b - r), *at(a + r, b + r), fill=body, outline=dark, width=u * 0.3)
        c.polygon([at(6.0, 7.0), at(4.0, 9.6), at(7.4, 9.2)], dark)
        c.ellipse(*at(1.6, 1.8), *at(2.2, 2.4), fill=(20, 20, 20, 255))


def tcc_door(c, name, w, h, m):
    face = int(m.group(1)) - 1
    word, hue = TCC_FACES[face]
    r = min(w, h) * 0.14
    box = c.box(1, 1, w - 1, h - 1)
    c.gradient(hsv(hue, 0.12, 1.0), hsv(hue, 0.3, 0.86), lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=hsv(hue, 0.7, 0.55), width=max(2, h / 30))
    side = h * 0.46
    tcc_symbol(c, face, (w - side) / 2, h * 0.05, side)
    # The word under the symbol; the table's total and fill bar take the lowest third.
    c.text(word, w / 2, h * 0.6, w * 0.84, h * 0.13, hsv(hue, 0.8, 0.3), bold=True)


def tcc_die(c, name, w, h, m):
    face = int(m.group(1)) - 1
    c.rounded(1, 1, w - 1, h - 1, w * 0.18, fill=(250, 248, 240, 255), outline=(90, 80, 60, 255), width=max(1, w / 24))
    side = w * 0.64
    tcc_symbol(c, face, (w - side) / 2, h * 0.04, side)
    c.text(TCC_FACES[face][0], w / 2, h * 0.83, w * 0.86, h * 0.2, (40, 30, 20, 255), bold=True)


def tcc_bar(c, name, w, h, m):
    fill = (90, 220, 90, 255) if "process" in name else (30, 30, 30, 200)
    c.rounded(0, 0, w, h, h / 2, fill=fill, outline=(255, 255, 255, 160) if "blank" in name else None, width=1)


def tcc_multiplier_bar(c, name, w, h, m):
    c.rounded(1, 1, w - 1, h - 1, h * 0.4, fill=(40, 24, 10, 220), outline=(230, 190, 90, 255), width=max(2, h / 20))


def tcc_multiplier_button(c, name, w, h, m):
    chosen = m.group(1) == "2"
    fill = (250, 200, 60, 255) if chosen else (110, 70, 30, 255)
    c.rounded(1, 1, w - 1, h - 1, h * 0.3, fill=fill, outline=WHITE if chosen else (200, 160, 90, 255),
              width=max(2, h / 14))


def tcc_factor(c, name, w, h, m):
    words = ["x1", "x2", "x5", "x10", "x20", "ALL"][int(m.group(1)) - 1]
    c.text(words, w / 2, h / 2, w * 0.92, h * 0.9, WHITE, bold=True, outline=(60, 30, 0, 255))


def tcc_badge(c, name, w, h, m):
    count, frame = int(m.group(1)), int(m.group(2))
    # Three frames of a pulsing star badge; the count of dice in the middle.
    tint = [(255, 200, 40, 255), (255, 230, 90, 255), (255, 170, 20, 255)][frame - 1]
    points = []
    for k in range(16):
        a = math.pi * 2 * k / 16 + frame * 0.12
        r = (w / 2 - 1) if k % 2 == 0 else (w / 2 - 1) * 0.72
        points.append((w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)))
    c.polygon(points, (200, 40, 20, 255) if count == 3 else (220, 90, 20, 255))
    c.ellipse(w * 0.2, h * 0.2, w * 0.8, h * 0.8, fill=tint)
    c.text("x%d" % count, w / 2, h / 2, w * 0.5, h * 0.4, (120, 20, 10, 255), bold=True)


def tcc_money_plate(c, name, w, h, m):
    # The dark rounded plate under a seat's change.
    c.rounded(1, 1, w - 1, h - 1, h * 0.4, fill=(10, 12, 24, 255), outline=(255, 255, 255, 90), width=max(1, h / 24))


def tcc_felt(c, name, w, h, m):
    table_backdrop(c, name, w, h, m)
    c.text("TOM CUA CA", w / 2, h * 0.93, w * 0.3, h * 0.06, (255, 255, 255, 50), bold=True)


TOM_CUA_CA_FAMILIES = [
    (r"(?:^|/)btn_tcc_choose([1-6])\.png$", tcc_door),
    (r"(?:^|/)img_dice([1-6])\.png$", tcc_die),
    (r"(?:^|/)img_(?:blank|process)_bet_money_tcc\.png$", tcc_bar),
    (r"(?:^|/)box_bet_tcc\.png$", tcc_multiplier_bar),
    (r"(?:^|/)btn_bet_tcc([12])\.png$", tcc_multiplier_button),
    (r"(?:^|/)img_lbl_tcc_bet([1-6])\.png$", tcc_factor),
    (r"(?:^|/)process_time_tcc\.png$", xd_ring),
    (r"(?:^|/)img_tcc_result_([23])_([1-3])\.png$", tcc_badge),
    (r"(?:^|/)img_table_bg_tcc_2\.png$", tcc_felt),
    (r"(?:^|/)img_tcc_money_plate\.png$", tcc_money_plate),
]


def turn_ring(c, name, w, h, m):
    # The seat's turn clock: a bold white rim along the seat frame's edge, clear inside, which the
    # table sweeps away as the time runs and tints as it runs low.
    band = max(4, min(w, h) * 0.07)
    c.rounded(band / 2 + 1, band / 2 + 1, w - band / 2 - 1, h - band / 2 - 1, min(w, h) * 0.16, outline=WHITE,
              width=band)


# --- The lottery screen ----------------------------------------------------------------------
# The five tabs' titles name the hall's kinds of bet; the slots of the placed bets are as wide as
# their kind's numbers, faint while empty (0), dark with a gold rim when they hold a bet (1) and
# bright-rimmed while raised (2).
XOSO_KINDS = {1: "ANY PRIZE", 2: "FIRST PRIZE", 3: "TWO NUMBERS", 4: "THREE NUMBERS", 5: "FOUR NUMBERS"}
XOSO_WORDS = {"img_btn_bet_xoso": "BET", "img_btn_history_xoso": "HISTORY"}
XOSO_CAPTIONS = {"img_title_xoso": "XO SO", "img_title_notice_xoso": "PICK YOUR NUMBERS AND STAKE"}
GOLD = (240, 200, 60, 255)


def xoso_kind_title(c, name, w, h, m):
    # White words on nothing: the tab tints them yellow when it is chosen.
    c.text(XOSO_KINDS[int(m.group(1))], w / 2, h / 2, w * 0.94, h * 0.7, WHITE, bold=True, outline=(20, 20, 30, 255))


def xoso_tab(c, name, w, h, m):
    chosen = m.group(1) == "2"
    r = min(w, h) * 0.3
    box = c.box(1, 1, w - 1, h - 1)
    top, bottom = ((150, 40, 30, 255), (96, 20, 16, 255)) if chosen else ((54, 60, 76, 255), (34, 38, 48, 255))
    c.gradient(top, bottom, lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=GOLD if chosen else (110, 116, 130, 255), width=max(1, min(w, h) / 14))


def xoso_words(c, name, w, h, m):
    r = min(w, h) * 0.3
    box = c.box(1, 1, w - 1, h - 1)
    c.gradient((200, 40, 30, 255), (120, 16, 12, 255), lambda d: d.rounded_rectangle(box, radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=GOLD, width=max(1, min(w, h) / 16))
    c.text(XOSO_WORDS[m.group(1)], w / 2, h / 2, w * 0.8, h * 0.5, WHITE, bold=True, outline=(80, 10, 6, 255))


def xoso_caption(c, name, w, h, m):
    if m.group(1) == "img_title_xoso":
        c.text(XOSO_CAPTIONS[m.group(1)], w / 2, h / 2, w * 0.9, h * 0.8, GOLD, bold=True, outline=(60, 20, 0, 255))
    else:
        caption(c, name, w, h, m, label=XOSO_CAPTIONS[m.group(1)])


def xoso_result_panel(c, name, w, h, m):
    # A dark sheet: a band for the date at the top, and a faint rule between the prizes' rows (the
    # screen's rows stand 87 to 365 below the top edge).
    c.rounded(1, 1, w - 1, h - 1, 10, fill=(24, 28, 44, 250), outline=GOLD, width=2)
    c.rounded(6, 40, w - 6, 76, 8, fill=(60, 20, 24, 255))
    rows = (87, 119, 148, 180, 211, 241, 272, 303, 334, 365)
    for a, b in zip(rows, rows[1:]):
        y = (a + b) / 2
        c.rounded(14, y, w - 14, y + 1, 0, fill=(70, 78, 104, 255))


def xoso_number_frame(c, name, w, h, m):
    # A number's frame: near black inside for the white digits, a gold edge.
    c.rounded(1, 1, w - 1, h - 1, min(w, h) * 0.18, fill=(16, 16, 24, 255), outline=GOLD, width=max(2, min(w, h) / 20))


def xoso_slot(c, name, w, h, m):
    count, state = int(m.group(1)), int(m.group(2))
    fill = (36, 40, 56, 255) if state == 0 else (40, 24, 24, 255) if state == 1 else (70, 20, 20, 255)
    edge = (110, 116, 130, 255) if state == 0 else GOLD if state == 1 else (255, 240, 160, 255)
    c.rounded(1, 1, w - 1, h - 1, min(w, h) * 0.2, fill=fill, outline=edge, width=max(1, min(w, h) / (14 if state == 2 else 20)))
    del count  # the manifest sizes each kind's slot for its numbers ("07x23x91")


def xoso_next_date(c, name, w, h, m):
    # A round button with an arrow to the next day; the screen mirrors it for the day before.
    c.ellipse(1, 1, w - 1, h - 1, fill=(150, 30, 24, 255), outline=GOLD, width=max(1, w / 16))
    c.polygon([(w * 0.36, h * 0.24), (w * 0.74, h * 0.5), (w * 0.36, h * 0.76)], WHITE)


def xoso_spinner(c, name, w, h, m):
    # Three quarters of a ring: it shows turning.
    c.draw.arc(c.box(2, 2, w - 2, h - 2), 0, 270, fill=WHITE, width=max(1, round(w * 0.14 * c.k)))


# --- The Tai Xiu table ------------------------------------------------------------------------
# The board's areas in board points (y up, lower-left corner, width, height), as the table lays
# its buttons out; the board prints each area's meaning where it lies, the areas' own pictures are
# clear but for their edge and their chosen or winning tint.
TAIXIU_SIZES = {1: (114, 138), 2: (94, 46), 3: (125, 46), 4: (92, 138), 5: (52, 68), 6: (46, 86), 7: (53, 49)}
TAIXIU_PAIRS = [12, 13, 14, 15, 16, 23, 24, 25, 26, 34, 35, 36, 45, 46, 56]
TAIXIU_GOLD_COINS = ["10", "50", "100", "500", "1K", "2K", "5K", "10K"]
TAIXIU_FREE_COINS = ["1K", "5K", "10K", "20K", "50K", "100K", "1M", "2M"]
PIPS = {1: [(0.5, 0.5)], 2: [(0.27, 0.27), (0.73, 0.73)], 3: [(0.25, 0.25), (0.5, 0.5), (0.75, 0.75)],
        4: [(0.27, 0.27), (0.73, 0.27), (0.27, 0.73), (0.73, 0.73)],
        5: [(0.25, 0.25), (0.75, 0.25), (0.5, 0.5), (0.25, 0.75), (0.75, 0.75)],
        6: [(0.27, 0.22), (0.73, 0.22), (0.27, 0.5), (0.73, 0.5), (0.27, 0.78), (0.73, 0.78)]}


def taixiu_areas():
    """(type, face or number, x, y_top_in_picture, w, h) of every area, in picture points (y down)."""
    areas = []
    for t, (w, h) in TAIXIU_SIZES.items():
        count = {1: 2, 2: 6, 3: 6, 4: 1, 5: 14, 6: 15, 7: 6}[t]
        for i in range(count):
            if t == 1:
                x, y = (22 if i == 0 else 666), 280
            elif t == 4:
                x, y = 355, 280
            elif t == 5:
                x, y = 53.2 * i + 29, 210
            elif t == 6:
                x, y = 47.5 * i + 45, 122
            elif t == 7:
                x, y = 54.5 * i + 238, 71
            else:
                left = i < 3
                x = (136 if left else 572) if t == 2 else (230 if left else 447)
                y = 418 - 46.8 * (i % 3) - h
            value = TAIXIU_PAIRS[i] if t == 6 else i
            areas.append((t, value, x, 480 - y - h, w, h))
    return areas


def die_face(c, x0, y0, s, face, body=(250, 250, 246, 255), pip=(30, 30, 40, 255)):
    c.rounded(x0, y0, x0 + s, y0 + s, s * 0.18, fill=body, outline=(90, 90, 100, 255), width=max(1, s * 0.05))
    red = (200, 30, 40, 255)
    for u, v in PIPS[face]:
        r = s * (0.12 if face == 1 else 0.085)
        px, py = x0 + s * u, y0 + s * v
        c.ellipse(px - r, py - r, px + r, py + r, fill=red if face in (1, 4) else pip)


def taixiu_board(c, name, w, h, m):
    # Felt green with a dark rim; every area's words, numbers or dice printed where it lies.
    c.rounded(0, 0, w, h, 18, fill=(16, 82, 58, 255), outline=(8, 40, 28, 255), width=6)
    gold, white = (255, 214, 90, 255), (255, 255, 255, 255)
    for t, value, x, y, aw, ah in taixiu_areas():
        c.rounded(x + 1, y + 1, x + aw - 1, y + ah - 1, 6, fill=(10, 52, 38, 255), outline=(120, 170, 140, 255),
                  width=1.5)
        cx = x + aw / 2
        if t == 1:
            c.text("SMALL" if value == 0 else "BIG", cx, y + ah * 0.35, aw * 0.8, ah * 0.22, gold, bold=True)
            c.text("4 - 10" if value == 0 else "11 - 17", cx, y + ah * 0.62, aw * 0.7, ah * 0.14, white)
        elif t == 4:
            c.text("ANY", cx, y + ah * 0.2, aw * 0.8, ah * 0.12, gold, bold=True)
            c.text("TRIPLE", cx, y + ah * 0.33, aw * 0.8, ah * 0.1, gold, bold=True)
            for k, face in enumerate((1, 3, 5)):
                die_face(c, x + 8 + k * 26, y + ah * 0.5, 22, face)
            for k, face in enumerate((2, 4, 6)):
                die_face(c, x + 8 + k * 26, y + ah * 0.5 + 26, 22, face)
        elif t in (2, 3):
            n = 2 if t == 2 else 3
            side = min(ah - 10, (aw - 12) / n - 2)
            start = cx - (n * side + (n - 1) * 3) / 2
            for k in range(n):
                die_face(c, start + k * (side + 3), y + (ah - side) / 2, side, value + 1)
        elif t == 5:
            c.text(str(value + 4), cx, y + ah * 0.42, aw * 0.8, ah * 0.42, white, bold=True)
        elif t == 6:
            side = min(aw - 14, ah * 0.36)
            die_face(c, cx - side / 2, y + ah * 0.12, side, value // 10)
            die_face(c, cx - side / 2, y + ah * 0.12 + side + 4, side, value % 10)
        elif t == 7:
            side = min(aw, ah) * 0.62
            die_face(c, cx - side / 2, y + (ah - side) / 2, side, value + 1)


def taixiu_frame(c, name, w, h, m):
    # The board's frame over the areas: a gold line round the board, clear inside.
    c.rounded(3, 3, w - 3, h - 3, 16, outline=(210, 170, 70, 255), width=3)


def taixiu_area(c, name, w, h, m):
    # An area's look: 0 normal (a faint edge), 1 chosen (a blue tint), 2 winning (a gold glow).
    look = int(m.group(2))
    if look == 0:
        c.rounded(1, 1, w - 1, h - 1, 6, outline=(255, 255, 255, 60), width=1)
    elif look == 1:
        c.rounded(1, 1, w - 1, h - 1, 6, fill=(60, 140, 255, 70), outline=(120, 190, 255, 255), width=3)
    else:
        c.rounded(1, 1, w - 1, h - 1, 6, fill=(255, 210, 60, 90), outline=(255, 230, 90, 255), width=4)


def taixiu_coin(c, name, w, h, m):
    # A coin with its value: gold rooms' coins in gold, the others' in blue; coin 0 bears none.
    gold = m.group(1) == "rub"
    n = int(m.group(2))
    body = (222, 172, 40, 255) if gold else (40, 110, 200, 255)
    edge = (120, 80, 10, 255) if gold else (15, 45, 110, 255)
    c.ellipse(1, 1, w - 1, h - 1, fill=body, outline=edge, width=2)
    for i in range(8):
        angle = i * math.pi / 4
        px, py = w / 2 + w * 0.4 * math.cos(angle), h / 2 + h * 0.4 * math.sin(angle)
        c.ellipse(px - w * 0.05, py - h * 0.05, px + w * 0.05, py + h * 0.05, fill=(255, 255, 255, 230))
    c.ellipse(w * 0.2, h * 0.2, w * 0.8, h * 0.8, fill=(250, 246, 236, 255), outline=edge, width=1)
    if n >= 1:
        label = (TAIXIU_GOLD_COINS if gold else TAIXIU_FREE_COINS)[n - 1]
        c.text(label, w / 2, h / 2, w * 0.52, h * 0.3, (20, 20, 28, 255), bold=True)


def taixiu_die(c, name, w, h, m):
    # A rolling die and a face of the result: a white die with red and black pips.
    side = min(w, h) - 2
    die_face(c, (w - side) / 2, (h - side) / 2, side, int(m.group(1)))


def taixiu_bowl(c, name, w, h, m):
    # The bowl over the dice: a domed lid on its plate.
    c.ellipse(w * 0.02, h * 0.62, w * 0.98, h * 0.98, fill=(200, 200, 210, 255), outline=(90, 90, 100, 255), width=4)
    c.ellipse(w * 0.1, h * 0.05, w * 0.9, h * 0.9, fill=(150, 30, 40, 255), outline=(80, 10, 20, 255), width=5)
    c.glaze(w * 0.3, h * 0.15, w * 0.55, h * 0.35, h * 0.1, (255, 255, 255, 70))
    c.ellipse(w * 0.44, h * 0.0, w * 0.56, h * 0.12, fill=(230, 190, 70, 255))


def taixiu_plate(c, name, w, h, m):
    # The result, top, amount and history boxes: dark plates that the white and yellow texts read on.
    c.rounded(1, 1, w - 1, h - 1, min(w, h) * 0.3 if h < 80 else 12, fill=(14, 20, 34, 235),
              outline=(210, 170, 70, 255), width=2)


TAIXIU_CAPTIONS = {"playerno": "Players", "tongcuoc": "Total", "tongcuocban": "Your bets", "thuve": "Won"}


def taixiu_caption(c, name, w, h, m):
    c.text(TAIXIU_CAPTIONS[m.group(1)], w / 2, h / 2, w - 4, h - 6, (255, 255, 255, 255), bold=True)


def taixiu_history_button(c, name, w, h, m):
    # The history button: a plate with three rows of dice dots.
    c.rounded(2, 2, w - 2, h - 2, 10, fill=(30, 60, 110, 255), outline=(200, 220, 255, 255), width=2)
    for row in range(3):
        y = h * (0.3 + row * 0.2)
        c.rounded(w * 0.2, y - 3, w * 0.8, y + 3, 3, fill=(255, 255, 255, 255))


def taixiu_close(c, name, w, h, m):
    # The coin row's close: a red disc with a white cross.
    c.ellipse(1, 1, w - 1, h - 1, fill=(190, 40, 40, 255), outline=(255, 255, 255, 255), width=2)
    for a, b in (((0.3, 0.3), (0.7, 0.7)), ((0.7, 0.3), (0.3, 0.7))):
        c.draw.line([(a[0] * w * c.k, a[1] * h * c.k), (b[0] * w * c.k, b[1] * h * c.k)], fill=WHITE,
                    width=round(w * 0.1 * c.k))


TAIXIU_FAMILIES = [
    (r"(?:^|/)bg_taixiu_down\.png$", taixiu_board),
    (r"(?:^|/)bg_taixiu_up\.png$", taixiu_frame),
    (r"(?:^|/)btn_taixiu_([1-7])_([012])\.png$", taixiu_area),
    (r"(?:^|/)btn_bet_(rub|xu)_(\d)\.png$", taixiu_coin),
    (r"(?:^|/)btn_bet_cancel\.png$", taixiu_close),
    (r"(?:^|/)btn_history\.png$", taixiu_history_button),
    (r"(?:^|/)btn_result_big\.png$", taixiu_bowl),
    (r"(?:^|/)(?:icon_sicbo_|img_sicbo_mat)([1-6])\.png$", taixiu_die),
    (r"(?:^|/)(?:img_taixiu_boxresult|img_taixiu_box_top|spr_taixiu_boxbet|img_taixiu_history)\.png$", taixiu_plate),
    (r"(?:^|/)img_lb_(playerno|tongcuoc|tongcuocban|thuve)\.png$", taixiu_caption),
]


# --- The hand seats (Mau Binh, Xi Dzach) ------------------------------------------------------

def hand_seat_part(c, name, w, h, m):
    # The hand seat's own marks: the arranged mark with its word, the Xi Dzach points board (dark,
    # its mark written near its top edge above the seat's frame), the same-address warning and the
    # light of the host's entrance.
    stem = os.path.splitext(os.path.basename(name))[0]
    gold = (250, 214, 80, 255)
    if stem == "img_sort_complete":
        # A green band with a white tick before the word.
        c.rounded(1, 1, w - 1, h - 1, h * 0.3, fill=(30, 140, 60, 235), outline=gold, width=max(1, h / 14))
        tick = [(h * 0.25, h * 0.52), (h * 0.45, h * 0.72), (h * 0.85, h * 0.28), (h * 0.85, h * 0.42),
                (h * 0.45, h * 0.86), (h * 0.25, h * 0.66)]
        c.polygon(tick, WHITE)
        c.text("ARRANGED", (w + h * 0.85) / 2, h / 2, w - h * 1.05, h * 0.6, WHITE, bold=True)
    elif stem == "background_threetreeavatar":
        c.rounded(1, 1, w - 1, h - 1, min(w, h) * 0.14, fill=(24, 20, 34, 225), outline=gold,
                  width=max(1, min(w, h) / 40))
    elif stem == "img_invite_on":
        # An orange warning disc with the word of the shared address.
        c.ellipse(1, 1, w - 1, h - 1, fill=(235, 120, 20, 255), outline=WHITE, width=max(1, min(w, h) / 12))
        c.text("IP", w / 2, h / 2, w * 0.66, h * 0.5, WHITE, bold=True)
    else:
        soft_particle(c, name, w, h, m)


def regency_badge(c, name, w, h, m):
    # The Poker seat's regency badge: a gold disc with its number, dark and bold.
    c.ellipse(1, 1, w - 1, h - 1, fill=(240, 196, 60, 255), outline=(120, 70, 10, 255), width=max(1, min(w, h) / 12))
    c.text(m.group(1), w / 2, h / 2, w * 0.6, h * 0.62, (60, 30, 0, 255), bold=True)


def bet_icon(c, name, w, h, m):
    # The seat's bet icon: the chip at a chips table (frame 1), the coin elsewhere (frame 2), and
    # the chip for the picture the frames replace.
    side = min(w, h) - 2
    painter = symbol_coin if m.group(1) == "2" else symbol_chip
    painter(c, (w - side) / 2, (h - side) / 2, side, WHITE)


# --- The profile screen ----------------------------------------------------------------------
# Its tabs (the chosen one lit), the avatar frame, the edit button's pencil, the statistics bar and
# its four icons (time, games, win rate, biggest win); the account box's marker of the chosen
# avatar. Put in front of the general families.

CAPTIONS.update({"img_playerinfo_title": "PROFILE", "img_change_avatar_title": "CHOOSE A PICTURE",
                 "img_change_pass_title": "CHANGE PASSWORD"})


def profile_tab(c, name, w, h, m):
    # The tabs as the pages' tabs: "Clicked" is the chosen one.
    page_tab(c, name, w, h, re.match(r"(\w+)_([01])", "tab_" + ("1" if m.group(1) == "Clicked" else "0")))


def profile_edit(c, name, w, h, m):
    # A round button with a pencil, dark enough to stand out on the rows.
    c.ellipse(1, 1, w - 1, h - 1, fill=(40, 96, 170, 255), outline=(255, 214, 90, 255), width=max(1, w / 16))
    s = min(w, h)
    c.polygon([(s * 0.28, s * 0.62), (s * 0.62, s * 0.28), (s * 0.72, s * 0.38), (s * 0.38, s * 0.72)], WHITE)
    c.polygon([(s * 0.28, s * 0.62), (s * 0.38, s * 0.72), (s * 0.24, s * 0.76)], (255, 214, 90, 255))


def profile_statistic(c, name, w, h, m):
    symbols = {"1": symbol_clock, "2": lambda c, x0, y0, side, fill: symbol_cards(c, x0, y0, side, 4), "3": symbol_cup, "4": symbol_coin}
    c.ellipse(1, 1, w - 1, h - 1, fill=(30, 44, 80, 255), outline=(255, 214, 90, 255), width=max(1, w / 20))
    side = min(w, h) * 0.6
    symbols[m.group(1)](c, (w - side) / 2, (h - side) / 2, side, (236, 238, 244, 255))


PROFILE_FAMILIES = [
    (r"(?:^|/)img_btn(Normal|Clicked)Small\.png$", profile_tab),
    (r"(?:^|/)img_btn_edit\.png$", profile_edit),
    (r"(?:^|/)img_playerinfo_new_([1-4])\.png$", profile_statistic),
    (r"(?:^|/)img_playerinfo_navBg\.png$", dark_row),
    (r"(?:^|/)img_avatar_bg\.png$", panel),
    (r"(?:^|/)img_shop_avatar_bg\.png$", tab_marker),
]


FAMILIES = PROFILE_FAMILIES + TAIXIU_FAMILIES + [
    # The betting tables' own pictures (before the general families that would take their names).
    (r"(?:^|/)img_poker_regency_(\d)\.png$", regency_badge),
    (r"(?:^|/)img_(?:main_swap_([12])|bet_center_table5)\.png$", bet_icon),
    (r"(?:^|/)background_game\.png$", table_backdrop),
    *XOC_DIA_FAMILIES,
    *XOC_DIA_DOORS_FAMILIES,
    *TOM_CUA_CA_FAMILIES,
    (r"(?:^|/)img_txt_soxo([1-5])\.png$", xoso_kind_title),
    (r"(?:^|/)img_btn_tab_soxo([12])\.png$", xoso_tab),
    (r"(?:^|/)(img_btn_bet_xoso|img_btn_history_xoso)\.png$", xoso_words),
    (r"(?:^|/)(img_title_xoso|img_title_notice_xoso)\.png$", xoso_caption),
    (r"(?:^|/)img_box_result_xoso\.png$", xoso_result_panel),
    (r"(?:^|/)img_edt_(?:number_xoso|bet)\.png$", xoso_number_frame),
    (r"(?:^|/)img_view_betted([1-4])_([0-2])\.png$", xoso_slot),
    (r"(?:^|/)img_btn_next_date\.png$", xoso_next_date),
    (r"(?:^|/)img_small_loading\.png$", xoso_spinner),
    (r"(?:^|/)(?:img_shop_item_[1-3]|img_shop_arrow|img_main_swap_(?:11|21))\.png$", meaning),
    (r"(?:^|/)img_reward_title2\.png$", caption),
    (r"(?:^|/)img_game_avatar_load\.png$", turn_ring),
    # The hand seats' marks.
    (r"(?:^|/)(?:img_sort_complete|background_threetreeavatar|img_invite_on|img_light)\.png$", hand_seat_part),
    (r"(?:^|/)(?:img_sam_1|img_sam_bao|img_iconhumainscene|img_title_result_game)\.png$", table_mark),
    (r"(?:^|/)(?:icon_event_[13]|btn_main_event_0|spr_animate_giftbox|img_main_arrow|ico_level_taixiu[01]|img_friend_o(?:n|ff)|icon_friend_[12]"
     r"|btn_chat_(?:emo_1|quickchat_1)(?:_p)?|btn_chat_send|btn_show_(?:emo|text)|btn_send_chat|img_recaptcha"
     r"|img_acc_[123]|img_huingame_help|img_huingame_archievement|img_gamesicon_-?\d+"
     r"|icon_throw[1-6]|img_charge_(?:coin|chip)[0-5]|img_charge_(?:coin|chip)_icon|img_charge_sale"
     r"|img_table_match_(?:win|lose)|status_mail[01])\.png$", meaning),
    (r"(?:^|/)(btn_shop_tab|btn_charge_tab)_([01])\.png$", page_tab),
    (r"(?:^|/)img_charge_item_(?:bg_normal(?:_sms)?|bg_tn|money_bg)\.png$", top_up_card),
    (r"(?:^|/)(btn_load_inbox|btn_load_sent|btn_send_mail)([12])\.png$", mail_tab),
    (r"(?:^|/)img_event_txt(?:1|3|10)\.png$", event_words),
    (r"(?:^|/)(?:editbox_chat|img_chat_edittext_bg)\.png$", light_field),
    (r"(?:^|/)(?:img_balance_(?:xu|chip|gold)_bg|img_friend_moneybg_[12])\.png$", money_plate),
    (r"(?:^|/)(?:img_thele_game|img_guild_mini)_\d+\.png$", rules_page),
    (r"(?:^|/)img_star(?:huingame)?\.png$", soft_particle),
    (r"(?:^|/)emo(\d+)_(\d+)\.png$", emoticon),
    (r"(?:^|/)sprite_choose_xuong([1-6])\.png$", u_level_label),
    (r"(?:^|/)button_choose_xuong([12])\.png$", u_choice),
    (r"(?:^|/)button_xuong_u\.png$", button),
    (r"(?:^|/)(img_result_(?:[1-4]|9|10)|img_tlmn_[1-6]|img_sam_(?:thoi\w+|win|lose)|img_ready_status)\.png$",
     shedding_sign),
    (r"(?:^|/)img_autoready_ingame\.png$", ready_clock),
    (r"(?:^|/)box_custom_(top|mid|bot)\.png$", box_piece),
    (r"(?:^|/)img_main_top_bar\.png$", half_band),
    (r"(?:^|/)(img_(?:mauthau|doi|thu|samco|sanh|thung|culu|tuquy|thungphasanh|sap|lieng|di|donghoa|10atcu)|"
     r"img_(\d+)diem(?:_l)?)\.png$", hand_mark),
    (r"img_card_bg\.png$", card_background),
    (r"(?:^|/)img_result_(\d+)\.png$", result_sign),
    (r"(?:^|/)img_tala_(\d)\.png$", tala_effect),
    (r"(?:^|/)background_topscene_root\.png$", side_column),
    (r"img_card_0_(\d+)\.png$", card_suit),
    (r"img_card_c_(\d+)\.png$", card_court),
    (r"img_card_(\d+)\.png$", card_rank),
    (r"img_card_up(1?)\.png$", card_back),
    # The Ta La draw pile: the back of the card on top of it.
    (r"img_tala_loc(1?)\.png$", card_back),
    (r"img_card_(eat|deck)\.png$", card_mark),
    (r"(?:^|/)img_cc([a-z])\.png$", captcha_letter),
    (r"(?:^|/)(?:img_)?btn_login(?:with)?_?(google|facebook)\.png$", social_button),
    (r"(?:^|/)chat_dis_box([12])\.png$", bubble_piece),
    (r"(?:^|/)choose_tab_chat\.png$", tab_marker),
    # The tabbed chat panel's message area and phrase buttons: dark, for the white texts on them.
    (r"(?:^|/)box_(?:chat_output|quick_text)\.png$", dark_row),
    (r"(?:^|/)img_cbox_tick\.png$", tick),
    (r"(?:^|/)(?:img_acc_delete|btn_close_box-changeavatar)\.png$", cross),
    (r"(?:^|/)img_accs_bg_element\.png$", dark_row),
    (r"(?:^|/)img_(?:acc_\d|recaptcha)\.png$", icon),
    (r"(?:^|/)img_(?:editbox_login|login_singin_textbox)", field),
    (r"(?:^|/)img_(?:hotlinebg|rememberbg|boxcaptchar_bg|accs_bg)", panel),
    (r"(?:^|/)(?:img_)?btn_", button),
    (r"(?:^|/)img_chatroom_fream(\d+)\.png$", chat_handle),
    (r"(?:^|/)notifi_mail\.png$", count_badge),
    (r"(?:^|/)img_room(xu|gold)\.png$", room_plate),
    (r"(?:^|/)img_table_bg_\d+\.png$", table_backdrop),
    (r"(?:^|/)bg_nohuingame_\d+\.png$", jackpot_burst),
    (r"(?:^|/)img_hu(?:rub|xu)\d+\.png$", jackpot_coin),
    (r"(?:^|/)img_bg_center_(\d+)\.png$", table_centre),
    (r"(?:^|/)txt_game_(\d+)\.png$", game_title),
    (r"(?:^|/)img_task_([12])\.png$", money_icon),
    (r"(?:^|/)ico_game_(\d+)_(\d+)\.png$", game_icon),
    (r"(?:^|_)(?:banner|baner|logo)(?:_|\.|\d)", banner),
    # Bars, their tracks and knobs (before the backdrops: a bar's track is often named "..._bg").
    (r"process(?:bar|bg)|progress|(?:^|_)(?:bar|track|slider)(?:_|\.|\d)", bar),
    (r"(?:^|/)(?:img_)?radio_", radio),
    (r"(?:^|/)(?:icon|ico)_", icon),
    (r"(?:^|/)(?:img_)?avatar|(?:^|/)avt_", avatar),
    (r"(?:^|/)(?:img_)?(?:box|popup|dialog|panel|frame)[_.]", panel),
    # Fields and the backgrounds of values: plain, so that nothing is printed under the text.
    (r"(?:^|/)(?:img_)?editbox|edit_?box|edit_?text", field),
    (r"_background\.png$", panel),
    (r"(?:^|/)(?:img_)?txt_|(?:^|/)title_|_title\.png$|(?:^|/)img_text_", caption),
]



# --- The floating mini games ----------------------------------------------------------------
# The card spins' windows, bet buttons, lever and level captions; the launcher with its ring and
# three game icons closed and lit; the top winners box. Put in front of the general families.

MINI_STAKES = {1: {1: "100", 2: "1K", 3: "5K"}, 0: {1: "1K", 2: "5K", 3: "20K"}}
MINI_CAPTIONS = {
    "img_level_group_maubinh3": "TWO PAIRS", "img_level_group_maubinh4": "THREE OF A KIND",
    "img_level_group_maubinh5": "STRAIGHT", "img_level_group_maubinh6": "FLUSH",
    "img_level_group_maubinh7": "FULL HOUSE", "img_level_group_maubinh8": "FOUR OF A KIND",
    "img_level_group_maubinh9": "STRAIGHT FLUSH", "img_pokermini_doij": "PAIR J+",
    "img_minigame_nohu": "JACKPOT", "txt_bacaymini_dongchat": "SUITED",
    "txt_bacaymini_lientiepdongchat": "SUITED RUN", "img_btntoprubmini": "TOP WINS - GOLD",
    "img_btntopxumini": "TOP WINS - XU", "btn_bottom_mini_1": "TOP", "btn_bottom_mini_3": "RULES",
}
MINI_GAME_LETTERS = {1: "TX", 2: "PK", 3: "BC"}


def mini_window(c, name, w, h, m):
    # A dark felt window with a gold rim: the white and yellow labels over it read at 4.5 : 1.
    hue = 0.36 if "poker" in name else 0.58 if "bacay" in name else 0.02
    r = min(w, h) * 0.1
    c.gradient(deepened(hue, 0.55, 0.45, 0.03), deepened(hue, 0.7, 0.25, 0.015),
               lambda d: d.rounded_rectangle(c.box(2, 2, w - 2, h - 2), radius=r * c.k, fill=255))
    c.rounded(2, 2, w - 2, h - 2, r, outline=(222, 178, 60, 255), width=4)
    c.rounded(9, 9, w - 9, h - 9, r * 0.8, outline=(140, 110, 40, 255), width=1)
    if "taixiu" not in name:
        # The card spins' cards lie behind the window: it is open where its card bed shows.
        x0, y0, x1, y1 = w * 0.237, h * 0.277, w * 0.763, h * 0.654
        c.rounded(x0 - 3, y0 - 3, x1 + 3, y1 + 3, 12, fill=(222, 178, 60, 255))
        c.rounded(x0, y0, x1, y1, 10, fill=(0, 0, 0, 0))


def mini_card_bed(c, name, w, h, m):
    c.rounded(1, 1, w - 1, h - 1, min(w, h) * 0.12, fill=(8, 20, 14, 255), outline=(120, 100, 40, 255), width=2)


def mini_caption(c, name, w, h, m):
    stem = os.path.splitext(os.path.basename(name))[0]
    caption(c, name, w, h, m, label=MINI_CAPTIONS[stem])


def mini_bet_button(c, name, w, h, m):
    # The stake of the level in the currency's colour (gold or silver); the chosen one lit.
    currency, level, chosen = int(m.group(1)), int(m.group(2)), m.group(3) == "1"
    hue = 0.11 if currency == 1 else 0.6
    r = h * 0.45
    top, bottom = (hsv(hue, 0.8, 0.75), hsv(hue, 0.9, 0.45)) if chosen else (hsv(hue, 0.35, 0.4), hsv(hue, 0.4, 0.25))
    c.gradient(top, bottom, lambda d: d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=WHITE if chosen else hsv(hue, 0.3, 0.6), width=3 if chosen else 2)
    c.text(MINI_STAKES[currency][level], w / 2, h / 2, w * 0.7, h * 0.6, WHITE, bold=True, outline=(20, 20, 20, 255))


def mini_lever(c, name, w, h, m):
    # A slot lever: the base at the foot, the stick and its red knob; frame 1 (and the rest) up,
    # frame 5 pulled all the way down.
    frame = 1 if m.group(2) else int(m.group(1))
    c.rounded(w * 0.2, h * 0.78, w * 0.8, h - 2, w * 0.15, fill=(90, 90, 100, 255), outline=(40, 40, 48, 255), width=2)
    knob_y = h * (0.12 + 0.13 * (frame - 1))
    c.rounded(w * 0.44, knob_y, w * 0.56, h * 0.82, w * 0.05, fill=(200, 200, 210, 255), outline=(60, 60, 70, 255),
              width=1)
    r = w * 0.28
    c.ellipse(w / 2 - r, knob_y - r, w / 2 + r, knob_y + r, fill=(214, 30, 40, 255), outline=(110, 10, 16, 255),
              width=2)
    c.ellipse(w / 2 - r * 0.45, knob_y - r * 0.6, w / 2, knob_y - r * 0.15, fill=(255, 170, 170, 200))


def mini_game_icon(c, name, w, h, m):
    # The game's disc with what it is played with and its letters: grey while closed, bright with a
    # gold ring while its window is open.
    game, lit = int(m.group(1)), m.group(2) == "1"
    hue = {1: 0.0, 2: 0.36, 3: 0.58}[game]
    side = min(w, h) - 2
    x0, y0 = (w - side) / 2, (h - side) / 2
    if lit:
        c.gradient(hsv(hue, 0.6, 0.95), hsv(hue, 0.9, 0.6), lambda d: d.ellipse(c.box(x0, y0, x0 + side, y0 + side), fill=255))
        c.ellipse(x0, y0, x0 + side, y0 + side, outline=(255, 214, 60, 255), width=max(2, side / 12))
    else:
        c.ellipse(x0, y0, x0 + side, y0 + side, fill=hsv(hue, 0.25, 0.35), outline=(150, 150, 150, 255),
                  width=max(1, side / 20))
    inner = side * 0.46
    if game == 1:
        symbol_dice(c, (w - inner) / 2, y0 + side * 0.12, inner, 14)
    else:
        symbol_cards(c, (w - inner) / 2, y0 + side * 0.1, inner, 2 if game == 2 else 4)
    c.text(MINI_GAME_LETTERS[game], w / 2, y0 + side * 0.78, side * 0.6, side * 0.26, WHITE, bold=True,
           outline=(20, 20, 20, 255))


def mini_launcher(c, name, w, h, m):
    # The launcher: a gold disc with "MINI"; its ring a thin translucent band.
    if name.endswith("child1.png"):
        c.ellipse(2, 2, w - 2, h - 2, fill=(20, 30, 60, 150), outline=(222, 178, 60, 220), width=3)
        c.ellipse(w * 0.3, h * 0.3, w * 0.7, h * 0.7, fill=(0, 0, 0, 0))
        return
    c.gradient((255, 220, 90, 255), (196, 120, 20, 255), lambda d: d.ellipse(c.box(2, 2, w - 2, h - 2), fill=255))
    c.ellipse(2, 2, w - 2, h - 2, outline=(120, 60, 10, 255), width=3)
    c.text("MINI", w / 2, h / 2, w * 0.7, h * 0.36, WHITE, bold=True, outline=(110, 50, 0, 255))


def mini_ring(c, name, w, h, m):
    # A turning light ring: gold dashes round a clear middle.
    for i in range(12):
        a = math.radians(i * 30)
        cx, cy = w / 2 + math.cos(a) * w * 0.38, h / 2 + math.sin(a) * h * 0.38
        r = min(w, h) * 0.07
        c.ellipse(cx - r, cy - r, cx + r, cy + r, fill=(255, 230, 120, 200))


MINI_GAME_FAMILIES = [
    (r"(?:^|/)background_mini_(?:bacay|poker|taixiu)\d*\.png$", mini_window),
    (r"(?:^|/)(?:img_minibgcard|img_pokermini_cardbg)\.png$", mini_card_bed),
    (r"(?:^|/)(?:img_level_group_maubinh\d|img_pokermini_doij|img_minigame_nohu|txt_bacaymini_\w+|img_btnto(?:prub|pxu)mini|btn_bottom_mini_[13])\.png$",
     mini_caption),
    (r"(?:^|/)icon_minigame([01])_([123])_([01])\.png$", mini_bet_button),
    (r"(?:^|/)icon_minigame_gat(\d)(_1)?\.png$", mini_lever),
    (r"(?:^|/)icon_mini_([123])_([01])\.png$", mini_game_icon),
    (r"(?:^|/)icon_minihome_child1?\.png$", mini_launcher),
    (r"(?:^|/)(?:img_main_box_0_[01]|img_minihome_animatespr)\.png$", mini_ring),
    (r"(?:^|/)spr_box_top_minigame(?:_taixiu)?\.png$", panel),
]
FAMILIES[0:0] = MINI_GAME_FAMILIES


# --- Ba Cay: the chicken of the side pot, in two frames (wings down, wings up) ------------------

def ba_cay_chicken(c, name, w, h, m):
    # A white hen facing right with a red comb and an orange beak; frame 2 raises the wing.
    up = m.group(1) == "2"
    white, line = (250, 250, 245, 255), (90, 60, 30, 255)
    red, orange = (220, 40, 40, 255), (250, 160, 30, 255)
    lw = max(1, min(w, h) / 24)
    for lx in (0.42, 0.56):
        c.polygon([(w * lx, h * 0.78), (w * (lx + 0.03), h * 0.78), (w * (lx + 0.02), h * 0.95), (w * (lx - 0.01), h * 0.95)], fill=orange)
    c.ellipse(w * 0.14, h * 0.36, w * 0.78, h * 0.82, fill=white, outline=line, width=lw)
    c.polygon([(w * 0.14, h * 0.48), (w * 0.04, h * 0.30), (w * 0.24, h * 0.42)], fill=white)
    c.ellipse(w * 0.58, h * 0.14, w * 0.88, h * 0.46, fill=white, outline=line, width=lw)
    c.polygon([(w * 0.64, h * 0.16), (w * 0.70, h * 0.04), (w * 0.75, h * 0.14), (w * 0.81, h * 0.05), (w * 0.84, h * 0.18)], fill=red)
    c.polygon([(w * 0.87, h * 0.26), (w * 0.99, h * 0.31), (w * 0.87, h * 0.36)], fill=orange)
    c.ellipse(w * 0.74, h * 0.24, w * 0.79, h * 0.29, fill=line)
    if up:
        c.polygon([(w * 0.30, h * 0.52), (w * 0.46, h * 0.10), (w * 0.60, h * 0.52)], fill=(235, 235, 225, 255))
    else:
        c.ellipse(w * 0.30, h * 0.48, w * 0.62, h * 0.70, fill=(235, 235, 225, 255), outline=line, width=lw)


BA_CAY_FAMILIES = [
    (r"(?:^|/)img_chicken_([12])\.png$", ba_cay_chicken),
]
FAMILIES[0:0] = BA_CAY_FAMILIES
# --- The Mau Binh table -------------------------------------------------------------------------
# The group labels and level banners with the words of each level (10 and 11 the middle group's
# full house and the front group's three of a kind, 12 to 16 the special hands, 0 a mis-set and
# the result's "_0"/"_1" a lost or won stage), the special hand's badge, its words, the group
# markers in order and out of order, the arranging clock and the own hand's box.

MAU_BINH_LEVELS = {
    0: "MIS-SET", 1: "HIGH CARD", 2: "ONE PAIR", 3: "TWO PAIRS", 4: "THREE OF A KIND", 5: "STRAIGHT",
    6: "FLUSH", 7: "FULL HOUSE", 8: "FOUR OF A KIND", 9: "STRAIGHT FLUSH", 10: "MIDDLE FULL HOUSE",
    11: "FRONT THREES", 12: "THREE STRAIGHTS", 13: "THREE FLUSHES", 14: "SIX PAIRS", 15: "ACE TO KING",
    16: "ONE-SUIT ACE TO KING",
}
MAU_BINH_STAGES = {"_0": "LOST", "_1": "WON"}


def maubinh_label(c, name, w, h, m):
    # A group's label: a dark plate edged by the level's colour (gold from four of a kind on).
    key = m.group(1)
    words = MAU_BINH_STAGES.get(key) or MAU_BINH_LEVELS[int(key)]
    level = int(key) if key.isdigit() else (8 if key == "_1" else 0)
    edge = (250, 214, 80, 255) if level >= 8 else (110, 200, 255, 255) if level >= 1 else (230, 70, 60, 255)
    c.rounded(1, 1, w - 1, h - 1, h * 0.35, fill=(18, 24, 40, 225), outline=edge, width=max(1, h / 14))
    c.text(words, w / 2, h / 2, w - h * 0.6, h * 0.62, WHITE, bold=True)


def maubinh_banner(c, name, w, h, m):
    caption(c, name, w, h, m, label=MAU_BINH_LEVELS[int(m.group(1))])


def maubinh_special(c, name, w, h, m):
    # The special hand's words, 1 to 5 standing for hands 12 to 16, gold on a red band.
    c.rounded(1, 1, w - 1, h - 1, h * 0.3, fill=(180, 30, 30, 240), outline=(250, 214, 80, 255), width=max(1, h / 12))
    c.text(MAU_BINH_LEVELS[int(m.group(1)) + 11], w / 2, h / 2, w * 0.88, h * 0.6, (255, 236, 140, 255), bold=True)


def maubinh_badge(c, name, w, h, m):
    # The badge's three frames: a gold glow that grows from frame 1 to frame 3.
    frame = int(m.group(1))
    for i in range(frame + 2, 0, -1):
        pad = i * min(w, h) * 0.05
        c.rounded(pad, pad, w - pad, h - pad, (h - 2 * pad) * 0.45, fill=(255, 200 - 20 * i, 40, 50 + 30 * i))


def maubinh_part(c, name, w, h, m):
    stem = os.path.splitext(os.path.basename(name))[0]
    if stem == "img_mb_check2":
        c.ellipse(1, 1, w - 1, h - 1, fill=(240, 250, 240, 255), outline=(30, 150, 60, 255), width=max(1, w / 12))
        tick(c, name, w, h, m)
    elif stem == "img_mb_check1":
        cross(c, name, w, h, m)
    elif stem == "img_clock_maubinh":
        # A clock face: the seconds are written on its middle.
        c.ellipse(1, 1, w - 1, h - 1, fill=(250, 246, 230, 255), outline=(200, 60, 40, 255), width=max(2, w / 12))
        for i in range(12):
            a = math.radians(i * 30)
            cx, cy, r = w / 2 + math.cos(a) * w * 0.39, h / 2 + math.sin(a) * h * 0.39, w * 0.025
            c.ellipse(cx - r, cy - r, cx + r, cy + r, fill=(60, 60, 60, 255))
    else:
        # The own hand's box: a dark, clear tray with a thin gold edge.
        c.rounded(1, 1, w - 1, h - 1, min(w, h) * 0.12, fill=(10, 30, 20, 120), outline=(250, 214, 80, 200),
                  width=max(1, min(w, h) / 60))


MAU_BINH_FAMILIES = [
    (r"(?:^|/)img_txt_maubinh(_[01]|1[0-6]|[0-9])\.png$", maubinh_label),
    (r"(?:^|/)img_level_group_maubinh(1[0-6]|[12])\.png$", maubinh_banner),
    (r"(?:^|/)img_text_special_maubinh([1-5])\.png$", maubinh_special),
    (r"(?:^|/)img_btn_special_maubinh([1-3])\.png$", maubinh_badge),
    (r"(?:^|/)(?:img_mb_check[12]|img_clock_maubinh|img_mb_box_card)\.png$", maubinh_part),
]
FAMILIES[0:0] = MAU_BINH_FAMILIES

# --- The top-up screen's telco card and SMS pages ----------------------------------------------

def top_up_chooser(c, name, w, h, m):
    # The carrier chooser: a dark field (the chosen carrier is written on it in yellow) with a
    # drop-down arrow at its right end.
    field(c, name, w, h, m)
    side = h * 0.32
    x1 = w - h * 0.35
    c.polygon([(x1 - side, h / 2 - side / 2), (x1, h / 2 - side / 2), (x1 - side / 2, h / 2 + side / 2)],
              fill=(255, 214, 90, 255))


def top_up_carrier_row(c, name, w, h, m):
    # A carrier's row in the drop-down list: a slate bar under its white caption.
    r = min(w, h) * 0.25
    c.gradient((72, 84, 110, 255), (46, 54, 76, 255),
               lambda d: d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=(150, 160, 186, 255), width=1)


def top_up_carrier_tab(c, name, w, h, m):
    # An SMS carrier tab: the chosen one deep blue with a gold rim, the others a dim slate; its
    # bullet sits at the left, its caption is written over the rest.
    page_tab(c, name, w, h, re.match(r"(x)_(1|0)", "x_1" if m.group(1) == "pressed" else "x_0"))


def top_up_table(c, name, w, h, m):
    # The promotion table's panel: dark with one gold edge, its rows written right up to its sides.
    r = min(w, h) * 0.06
    c.rounded(1, 1, w - 1, h - 1, r, fill=(30, 28, 24, 245), outline=(200, 170, 80, 255), width=max(2, min(w, h) / 60))


def top_up_bullet(c, name, w, h, m):
    # The carrier tab's bullet: a hollow ring while the tab is not chosen.
    c.ellipse(2, 2, w - 2, h - 2, outline=(200, 204, 214, 255), width=max(1, w / 8))


TOP_UP_PAGE_FAMILIES = [
    (r"(?:^|/)img_recharge_cardtype\.png$", top_up_chooser),
    (r"(?:^|/)img_background_charge_choosecard\.png$", top_up_carrier_row),
    (r"(?:^|/)icon_tab_bg_(pressed|notpress)_chargescene\.png$", top_up_carrier_tab),
    (r"(?:^|/)icon_not_press_chargescene\.png$", top_up_bullet),
    (r"(?:^|/)img_charge_bg_combo_card\.png$", top_up_table),
    (r"(?:^|/)img_charge_boxcard_bg\.png$", panel),
]
FAMILIES[0:0] = TOP_UP_PAGE_FAMILIES
BUTTON_LABELS["btn_rechare"] = "TOP UP"


# --- The older top-up screen and its transfer box ----------------------------------------------

OLDER_TOP_UP_WORDS = {"img_txt_3": "TOP UP", "img_title_tranfer_money": "TRANSFER",
                      "img_lbl_balance": "Balance", "img_lbl_limit_tranfer": "Limit",
                      "img_lbl_real_tranfer": "Received"}


def older_top_up_caption(c, name, w, h, m):
    caption(c, name, w, h, m, label=OLDER_TOP_UP_WORDS[m.group(1)])


def older_top_up_value_row(c, name, w, h, m):
    # A row of the transfer box: its word at the left in grey, the value written at its right end.
    r = min(w, h) * 0.3
    c.rounded(1, 1, w - 1, h - 1, r, fill=(22, 26, 36, 255), outline=(90, 100, 120, 255), width=1)
    c.text(OLDER_TOP_UP_WORDS[m.group(1)], w * 0.22, h / 2, w * 0.36, h * 0.6, (190, 196, 210, 255))


def older_top_up_page_button(c, name, w, h, m):
    # The page and direction buttons: the chosen one lit, the other a dim slate (their captions are
    # written over them).
    page_tab(c, name, w, h, re.match(r"(x)_(1|0)", "x_1" if m.group(1) == "Clicked" else "x_0"))


def older_top_up_transfer_icon(c, name, w, h, m):
    # The transfer side button's icon: a gold disc with an arrow passing on.
    c.ellipse(1, 1, w - 1, h - 1, fill=(226, 170, 40, 255), outline=(120, 80, 10, 255), width=max(1, w / 16))
    side = min(w, h) * 0.56
    symbol_arrow(c, (w - side) / 2, (h - side) / 2, side, WHITE)


def older_top_up_clear(c, name, w, h, m):
    # The page buttons' layer: nothing of it shows.
    pass


OLDER_TOP_UP_FAMILIES = [
    (r"(?:^|/)(img_txt_3|img_title_tranfer_money)\.png$", older_top_up_caption),
    (r"(?:^|/)(img_lbl_balance|img_lbl_limit_tranfer|img_lbl_real_tranfer)\.png$", older_top_up_value_row),
    (r"(?:^|/)img_btn(Clicked|Normal)_charge1?\.png$", older_top_up_page_button),
    (r"(?:^|/)img_charge_black_layer\.png$", older_top_up_clear),
    (r"(?:^|/)img_charge_tranfer_icon\.png$", older_top_up_transfer_icon),
    (r"(?:^|/)img_big_box\.png$", panel),
    (r"(?:^|/)img_editbox\.png$", field),
]
FAMILIES[0:0] = OLDER_TOP_UP_FAMILIES
BUTTON_LABELS["img_btn_tranfer"] = "SEND"

# --- The gifts screen: the lucky cards, their prizes, the menu icons and the share page ----------
# The three cards to pick are card backs of their own colour (plain patterns: the picked one turns
# over and is seen mirrored); dimmed, the cards not picked; the shine that deals them and lies over
# the turned card is a gold-rimmed glass through which its prize reads. Prizes sit on a pale disc.

LUCKY_CARD_HUES = {1: 0.6, 2: 0.0, 3: 0.36}
CAPTIONS.update({"img_txt_2": "GIFTS", "txt_lucky_1": "PICK A CARD", "txt_lucky_2": "YOUR PRIZE",
                 "txt_lucky_3": "YOU WON", "img_share_game_title": "SHARE THE GAME"})
BUTTON_LABELS["btn_get_reward"] = "GET REWARD"
MEANINGS.update({"icon_lucky_1": (lambda c, x0, y0, s, fill: symbol_cards(c, x0, y0, s, 2), None, "disc"),
                 "icon_lucky_3": (symbol_person, None, "disc"), "icon_lucky_4": (symbol_calendar, None, "disc"),
                 "icon_lucky_5": (symbol_gift, None, "disc")})


def lucky_card(c, name, w, h, m):
    card, dimmed = int(m.group(1)), m.group(2) is not None
    r = min(w, h) * 0.09
    if card == 0:
        c.rounded(1, 1, w - 1, h - 1, r, fill=(255, 244, 210, 60), outline=(255, 214, 90, 255), width=max(2, w / 40))
        return
    hue = LUCKY_CARD_HUES[card]
    sat, val = (0.15, 0.35) if dimmed else (0.75, 0.7)
    c.rounded(0.5, 0.5, w - 0.5, h - 0.5, r, fill=(120, 120, 128, 255) if dimmed else WHITE,
              outline=(150, 150, 160, 255), width=max(1, w / 60))
    inset = min(w, h) * 0.07
    c.rounded(inset, inset, w - inset, h - inset, r * 0.6, fill=hsv(hue, sat, val))
    light = hsv(hue, sat * 0.6, min(1.0, val + 0.25))
    diamond_lattice(c, w, h, inset, light)
    side = min(w, h) * 0.36
    c.ellipse(w / 2 - side / 2, h / 2 - side / 2, w / 2 + side / 2, h / 2 + side / 2, fill=hsv(hue, sat, val * 0.8),
              outline=light, width=max(2, w / 50))
    symbol_star(c, w / 2 - side * 0.35, h / 2 - side * 0.35, side * 0.7, light)


def lucky_prize(c, name, w, h, m):
    # The prize's disc, and below it the plate its amount is written on (none for no prize).
    item = int(m.group(1))
    plate = 30
    if item != 0:
        c.rounded(w * 0.1, h - plate, w * 0.9, h - 1, 10, fill=(16, 20, 32, 230))
    side = min(w, h - plate) - 4
    x0, y0 = (w - side) / 2, (h - plate - side) / 2
    c.ellipse(x0, y0, x0 + side, y0 + side, fill=(250, 244, 226, 255), outline=(200, 150, 40, 255),
              width=max(2, side / 20))
    inner = side * 0.62
    ix, iy = (w - inner) / 2, y0 + (side - inner) / 2
    if item == 1:
        symbol_coin(c, ix, iy, inner, WHITE)
    elif item == 2:
        symbol_chip(c, ix, iy, inner, WHITE)
    elif item == 0:
        symbol_cross(c, ix + inner * 0.15, iy + inner * 0.15, inner * 0.7, (150, 150, 160, 255))
    else:
        symbol_gift(c, ix, iy, inner, (220, 40, 60, 255))


def lucky_dialog(c, name, w, h, m):
    # The dialog, and the words in front of the free-turn count it shows at (width/2 + 48, 342).
    panel(c, name, w, h, m)
    c.text("FREE TURNS:", w / 2 - 40, h - 342, 150, 26, WHITE, bold=True)


def task_icon(c, name, w, h, m):
    side = min(w, h) - 2
    hue = name_hue("img_task")
    x0, y0 = (w - side) / 2, (h - side) / 2
    c.ellipse(x0, y0, x0 + side, y0 + side, fill=deepened(hue, 0.6, 0.7, 0.1), outline=hsv(hue, 0.4, 0.9),
              width=max(1, side / 16))
    inner = side * 0.6
    symbol_calendar(c, (w - inner) / 2, (h - inner) / 2, inner, WHITE)


def share_content(c, name, w, h, m):
    # The page, with the progress ring round the percent the box writes at (718, 186) of it.
    panel(c, name, w, h, m)
    cx, cy, r = 718, h - 186, 42
    c.ellipse(cx - r, cy - r, cx + r, cy + r, fill=(20, 28, 48, 255), outline=(255, 214, 90, 255), width=4)
    c.text("PROGRESS", cx, cy - r - 16, 120, 20, WHITE, bold=True)
    c.text("Share your link with your friends:", w / 2 - 60, h * 0.42, 520, 26, WHITE)
    c.text("every friend who joins through it moves your progress.", w / 2 - 60, h * 0.42 + 34, 520, 26, WHITE)


GIFTS_FAMILIES = [
    (r"(?:^|/)img_lucky_card_([0-3])(_0)?\.png$", lucky_card),
    (r"(?:^|/)img_lucky_item_(\d+)\.png$", lucky_prize),
    (r"(?:^|/)img_dialog_bg_1\.png$", lucky_dialog),
    (r"(?:^|/)img_task_([3-9])\.png$", task_icon),
    (r"(?:^|/)img_content_share_game\.png$", share_content),
    (r"(?:^|/)icon_lucky_[1-5]\.png$", meaning),
]
FAMILIES[0:0] = GIFTS_FAMILIES

# --- The floating Tai Xiu ---------------------------------------------------------------------
# Tai (big) in red and Xiu (small) in blue throughout: the side captions, the placeholders and
# the history dots, so a dot reads apart from its neighbour at a glance. Chips are gold pills whose
# value the window writes on them; the clear chip says so.

TX_TAI = (200, 40, 36, 255)
TX_XIU = (40, 90, 200, 255)


def tx_side_caption(c, name, w, h, m):
    tai = "tai" in os.path.basename(name)
    colour = TX_TAI if tai else TX_XIU
    r = h * 0.45
    c.gradient(tuple(min(255, v + 50) for v in colour[:3]) + (255,), colour,
               lambda d: d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=(255, 214, 60, 255), width=3)
    c.text("TAI" if tai else "XIU", w / 2, h / 2, w * 0.7, h * 0.7, WHITE, bold=True, outline=(30, 10, 10, 255))


def tx_bet_box(c, name, w, h, m):
    chosen = name.endswith("edittext1.png")
    r = h * 0.25
    c.rounded(1, 1, w - 1, h - 1, r, fill=(14, 18, 30, 235),
              outline=(255, 214, 60, 255) if chosen else (120, 126, 140, 255), width=4 if chosen else 2)


def tx_placeholder(c, name, w, h, m):
    tai = "cuoctai" in name
    c.text("BET TAI" if tai else "BET XIU", w / 2, h / 2, w * 0.9, h * 0.7, (190, 190, 196, 255), bold=True)


def tx_dot(c, name, w, h, m):
    tai = m.group(1) == "0"
    c.ellipse(1, 1, w - 1, h - 1, fill=TX_TAI if tai else (235, 240, 255, 255),
              outline=(255, 214, 60, 255) if tai else TX_XIU, width=2)


def tx_chip(c, name, w, h, m):
    clear = "clear" in name
    r = h * 0.48
    top, bottom = ((150, 150, 156, 255), (90, 90, 96, 255)) if clear else ((255, 200, 70, 255), (190, 110, 10, 255))
    c.gradient(top, bottom, lambda d: d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=WHITE, width=2)
    c.rounded(6, 6, w - 6, h - 6, r * 0.8, outline=(255, 255, 255, 120), width=1)
    # The value's ground: dark enough for the yellow and white values written over it.
    c.rounded(w * 0.2, h * 0.22, w * 0.8, h * 0.78, h * 0.25, fill=(40, 24, 10, 230))
    if clear:
        c.text("CLEAR", w / 2, h / 2, w * 0.55, h * 0.45, WHITE, bold=True)


def tx_panel_button(c, name, w, h, m):
    base = os.path.basename(name)
    label, hue = ("BET", 0.33) if "agree" in base else ("CANCEL", 0.0) if "cancel" in base else ("ALL IN", 0.08)
    r = h * 0.35
    c.gradient(deepened(hue, 0.7, 0.85, 0.12), deepened(hue, 0.85, 0.55, 0.05),
               lambda d: d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=WHITE, width=2)
    c.text(label, w / 2, h / 2, w * 0.8, h * 0.55, WHITE, bold=True, outline=(20, 20, 20, 255))


def tx_band(c, name, w, h, m):
    c.rounded(1, 1, w - 1, h - 1, h * 0.45, fill=(6, 8, 14, 200), outline=(140, 110, 40, 255), width=1)


def tx_row(c, name, w, h, m):
    shade = (34, 40, 58, 255) if name.endswith("bgele1.png") else (22, 26, 40, 255)
    c.rounded(0, 1, w, h - 1, 3, fill=shade)


TAI_XIU_MINI_FAMILIES = [
    (r"(?:^|/)img_mini_(?:tai|xiu)\.png$", tx_side_caption),
    (r"(?:^|/)img_mini_taixiu_edittext1?\.png$", tx_bet_box),
    (r"(?:^|/)btn_mini_cuoc(?:tai|xiu)\.png$", tx_placeholder),
    (r"(?:^|/)icon_mini_taixiu_dot_([01])\.png$", tx_dot),
    (r"(?:^|/)btn_taixiumini_(?:betbg|clear)\.png$", tx_chip),
    (r"(?:^|/)(?:btn_agree_taixiumini|btn_cancel_taixiumini|img_tattay_taixiumini)\.png$", tx_panel_button),
    (r"(?:^|/)(?:img_taixiumini_hisbg(?:_black)?|box_result_maubinh)\.png$", tx_band),
    (r"(?:^|/)btn_enternumber_taixiumini\.png$", field),
    (r"(?:^|/)img_taixiumini_history_bgele[12]\.png$", tx_row),
    (r"(?:^|/)(?:img_taixiumini_history_bg|img_taixiumini_boxbetbtn)\.png$", panel),
]
FAMILIES[0:0] = TAI_XIU_MINI_FAMILIES

# The reward pages and the reward detail box: the lists' headers carry their columns' titles at the
# columns the rows use (115, 300, 495 and 720 of 800); the claim button carries its word; the
# agent's social-page button a white "f" on blue; the box's title ribbon says "REWARD".
REWARD_HEADERS = {
    "img_agent_header": ("AGENT", "NAME", "PHONE", "PAGE"),
    "img_history_header": ("REWARD", "GOLD", "DATE", "STATUS"),
}
REWARD_COLUMNS = (115, 300, 495, 720)
BUTTON_LABELS["btn_reward"] = "CLAIM"
CAPTIONS["img_reward_title"] = "REWARD"


def reward_header(c, name, w, h, m):
    hue = 0.6
    c.rounded(1, 1, w - 1, h - 1, h * 0.3, fill=deepened(hue, 0.55, 0.36, 0.03, 245), outline=hsv(hue, 0.4, 0.75),
              width=max(1, h / 20))
    for column, word in zip(REWARD_COLUMNS, REWARD_HEADERS[m.group(1)]):
        x = column * w / 800
        c.text(word, x, h / 2, w * 0.2, h * 0.5, WHITE, bold=True)


def social_button(c, name, w, h, m):
    r = min(w, h) * 0.22
    c.rounded(1, 1, w - 1, h - 1, r, fill=(59, 89, 152, 255), outline=WHITE, width=max(1, w / 22))
    c.text("f", w / 2, h / 2, w * 0.6, h * 0.7, WHITE, bold=True)


REWARD_FAMILIES = [
    (r"(?:^|/)(img_agent_header|img_history_header)\.png$", reward_header),
    (r"(?:^|/)img_facebook_agent\.png$", social_button),
]
FAMILIES[0:0] = REWARD_FAMILIES


def is_backdrop_name(name):
    return any(w in ("bg", "background", "backdrop", "nen", "wallpaper") or w.endswith("bg") for w in words_of(name))


def backdrop_or_strip(name, w, h):
    """A picture named as a backdrop: a backdrop when it is screen-sized, else a low band."""
    return backdrop if w >= 400 and h >= 200 else strip


def family_of(name):
    base = os.path.basename(name)
    for pattern, painter in FAMILIES:
        m = re.search(pattern, base)
        if m:
            return painter, m
    if is_animation_frame(name):
        return animation_frame, None
    return other, None


def painter_of(name, w, h):
    painter, m = family_of(name)
    # A numbered backdrop (one per room level, say) is a backdrop, not the frame of an animation.
    if painter in (other, animation_frame) and is_backdrop_name(name):
        return backdrop_or_strip(name, w, h), None
    return painter, m


def make_picture(name, w, h, font_path):
    c = Canvas(w, h, font_path)
    painter, m = painter_of(name, w, h)
    painter(c, name, w, h, m)
    return c.result()


# --- The Xi Dzach table: the host's settle button, the won and lost pictures ---------------------

def xidzach_versus(c, name, w, h, m):
    # A red pill with "VS" under a seat the host may settle with.
    r = h * 0.45
    c.gradient((235, 80, 60, 255), (150, 20, 20, 255),
               lambda d: d.rounded_rectangle(c.box(1, 1, w - 1, h - 1), radius=r * c.k, fill=255))
    c.rounded(1, 1, w - 1, h - 1, r, outline=(255, 214, 60, 255), width=3)
    c.text("VS", w / 2, h / 2, w * 0.7, h * 0.7, WHITE, bold=True, outline=(60, 0, 0, 255))


def xidzach_achieve(c, name, w, h, m):
    # A ribbon with its word: gold "WIN", grey-blue "LOSE".
    won = m.group(1) == "win"
    top, bottom = ((255, 220, 90, 255), (200, 120, 20, 255)) if won else ((150, 160, 180, 255), (70, 78, 96, 255))
    notch = h * 0.3
    c.polygon([(0, h * 0.2), (notch, h / 2), (0, h * 0.8), (w * 0.2, h * 0.8), (w * 0.2, h * 0.2)], fill=bottom)
    c.polygon([(w, h * 0.2), (w - notch, h / 2), (w, h * 0.8), (w * 0.8, h * 0.8), (w * 0.8, h * 0.2)], fill=bottom)
    c.gradient(top, bottom, lambda d: d.rounded_rectangle(c.box(w * 0.12, 2, w * 0.88, h - 2), radius=h * 0.2 * c.k, fill=255))
    c.rounded(w * 0.12, 2, w * 0.88, h - 2, h * 0.2, outline=(255, 255, 255, 230), width=2)
    c.text("WIN" if won else "LOSE", w / 2, h / 2, w * 0.66, h * 0.7, WHITE, bold=True,
           outline=(90, 40, 0, 255) if won else (20, 24, 36, 255))


XIDZACH_FAMILIES = [
    (r"(?:^|/)img_xizach_versus1\.png$", xidzach_versus),
    (r"(?:^|/)img_achieve_(win|lose)\.png$", xidzach_achieve),
]
FAMILIES[0:0] = XIDZACH_FAMILIES


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp")
    args = parser.parse_args()

    pictures = read_manifest(args.manifest)
    ANIMATION_COUNTS.clear()
    for name, _, _ in pictures:
        if number_of(name) is not None:
            family = frame_family(name)
            ANIMATION_COUNTS[family] = ANIMATION_COUNTS.get(family, 0) + 1
    for name, w, h in pictures:
        path = os.path.join(args.out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        image = make_picture(name, w, h, args.font)
        tmp = path + ".tmp"
        image.save(tmp, format="PNG", optimize=False, compress_level=6)
        os.replace(tmp, path)
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write(f"{len(pictures)} pictures\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
