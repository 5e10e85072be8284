#!/usr/bin/env python3
"""Makes the program's images: its icons from the desktop's icon theme, its own pictures drawn.

    scripts/make-images.py <output folder> [--theme <icon theme folder>] [--rsvg <rsvg-convert>]

Writes the PNG files and images.qrc (prefix /gui/res) into the folder: the
splash, the icons the controls and dialogs name (icons/, each KivoButton
icon with its "-disabled" variant) and the sprite strips (sprites/, frames
side by side). An icon THEME_ICONS names is the theme's SVG rendered by
rsvg-convert at the icon's size; the program's own pictures (the wheel, the
numbered and lettered symbols, the level tags, the splash, the stripes) are
drawn here. Deterministic: the same input gives the same bytes.
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile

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
        a = i * math.pi / 4
        draw.line([(cx, cy), (cx + int(r * 0.9 * math.cos(a)), cy + int(r * 0.9 * math.sin(a)))],
                  fill=(200, 212, 226), width=4 * scale)
    label = "Kivo Studio"
    f = font(46 * scale)
    box = draw.textbbox((0, 0), label, font=f)
    draw.text(((w - (box[2] - box[0])) // 2, int(h * 0.68)), label, font=f, fill=(255, 255, 255))
    return img


# name: (size, colour, glyph). The glyph is drawn in white on a rounded
# square of the colour (or in the colour on transparency for "plain" ones).
ICONS = {
    "i-dialog-ok": (32, (134, 221, 91), "check"),
    "i-dialog-info": (32, (72, 116, 232), "i"),
    "i-dialog-warning": (32, (231, 32, 32), "!"),
    "i-dialog-query": (32, (103, 127, 146), "?"),
    "i-wheelchair": (32, (49, 85, 108), "wheel"),
    "i-param-bool-on": (12, (135, 221, 91), "check"),
    "i-param-bool-off": (12, (160, 160, 160), "cross"),
    "i-param-enum-arrow": (12, (88, 88, 88), "arrow"),
    "i-param-enum-arrow-hover": (12, (5, 122, 225), "arrow"),
    "i-param-enum-arrow-disabled": (12, (200, 200, 200), "arrow"),
    "i-filter-search": (16, (120, 120, 120), "search"),
    "i-filter-clear": (16, (120, 120, 120), "cross"),
    "i-file-open": (24, (0, 115, 109), "folder"),
    "i-recent-items": (24, (123, 135, 148), "list"),
    "i-recent-items-selected": (24, (0, 115, 109), "list"),
    "i-favorite-items": (24, (123, 135, 148), "star"),
    "i-favorite-items-selected": (24, (0, 115, 109), "star"),
    "i-favorite-mark-selected": (24, (242, 169, 0), "star"),
    "i-favorite-mark-unselected": (24, (190, 190, 190), "star-outline"),
    # Tuning views: the sip-and-puff states, the gyro speed arrows and steps.
    "pc-arrow-noinput": (24, (68, 88, 115), "-"),
    "pc-arrow-sip-soft": (24, (247, 110, 60), "s"),
    "pc-arrow-sip-hard": (24, (247, 110, 60), "S"),
    "pc-arrow-puff-soft": (24, (68, 181, 253), "p"),
    "pc-arrow-puff-hard": (24, (68, 181, 253), "P"),
    "i-gyrocal-rpm-left": (32, (154, 209, 213), "<"),
    "i-gyrocal-rpm-right": (32, (154, 209, 213), ">"),
    "i-gyrocal-steps": (32, (214, 216, 222), ""),
    "i-gyrocal-step1": (32, (0, 137, 153), "1"),
    "i-gyrocal-step2": (32, (0, 137, 153), "2"),
    "i-gyrocal-step3": (32, (0, 137, 153), "3"),
    # Main window: the document tabs.
    "i-wheelchair-selected": (16, (0, 43, 69), "wheel"),
    "i-wheelchair-unselected": (16, (128, 128, 128), "wheel"),
    "i-file-selected": (16, (0, 43, 69), "list"),
    "i-file-unselected": (16, (128, 128, 128), "list"),
    # diagnostics page
    "i-info-no-active-events": (32, (93, 183, 52), "check"),
    # Rule terms and the add-function and add-module dialogs.
    "icon-rule-restrict-pc": (24, (231, 32, 32), "!"),
    "icon-assignment-single-pc": (24, (5, 122, 225), "arrow"),
    "icon-assignment-single-noedit-pc": (24, (160, 160, 160), "arrow"),
    "icon-assignment-none-pc": (24, (200, 200, 200), "arrow"),
    "btn-cross-normal": (20, (150, 150, 150), "cross"),
    "btn-cross-hover": (20, (231, 32, 32), "cross"),
    "btn-cross-disabled": (20, (215, 215, 215), "cross"),
    "btn-tick-normal": (20, (134, 221, 91), "check"),
    "btn-tick-hover": (20, (92, 180, 60), "check"),
    "btn-tick-disabled": (20, (215, 215, 215), "check"),
    "add-function-drive": (32, (5, 122, 225), "wheel"),
    "add-function-seating": (32, (0, 115, 109), "arrow"),
    "add-function-mousemover": (32, (103, 127, 146), "arrow"),
    "add-function-utility": (32, (242, 169, 0), "star"),
    "add-function-switch": (32, (72, 116, 232), "check"),
    "add-module": (32, (49, 85, 108), "list"),
    # bundle views, system summary, chair configurations
    "i-param-error": (20, (231, 32, 32), "!"),
    "i-firmware-update": (20, (5, 122, 225), "arrow"),
    # document window, parameter menus, rows and value editors
    "i-header-wheelchair": (32, (49, 85, 108), "wheel"),
    "i-header-file": (32, (49, 85, 108), "list"),
    "i-param-info": (20, (72, 116, 232), "i"),
    "i-param-error-ptr": (18, (231, 120, 32), "!"),
    "icon-emptydetail": (64, (202, 203, 204), "list"),
    "icon-force-to-function": (24, (242, 169, 0), "F"),
    "i-param-value-decrease": (24, (5, 122, 225), "-"),
    "i-param-value-decrease-hover": (24, (75, 169, 251), "-"),
    "i-param-value-decrease-press": (24, (0, 43, 112), "-"),
    "i-param-value-increase": (24, (5, 122, 225), "+"),
    "i-param-value-increase-hover": (24, (75, 169, 251), "+"),
    "i-param-value-increase-press": (24, (0, 43, 112), "+"),
    "i-param-advanced": (16, (88, 88, 88), "arrow"),
    "i-param-advanced-hover": (16, (5, 122, 225), "arrow"),
    # the disabled looks of the toolbar buttons whose icons the add dialogs share
    "add-module-disabled": (32, (200, 200, 200), "list"),
    "add-function-drive-disabled": (32, (200, 200, 200), "wheel"),
    "add-function-seating-disabled": (32, (200, 200, 200), "arrow"),
    "add-function-mousemover-disabled": (32, (200, 200, 200), "arrow"),
    "add-function-utility-disabled": (32, (200, 200, 200), "star"),
    "add-function-switch-disabled": (32, (200, 200, 200), "check"),
    # device list, connect pane, home page
    "tag-oem": (20, (0, 115, 109), "O"),
    "tag-dealer": (20, (5, 122, 225), "D"),
    "tag-hvr": (20, (231, 32, 32), "E"),
    "tag-unknown": (20, (160, 160, 160), "?"),
    "i-info-driving": (40, (49, 85, 108), "wheel"),
    "i-info-battery": (40, (93, 183, 52), "B"),
}
# document window: the icon sources of the parameter tree's nodes (menu
# entries, profiles, seating and utility functions), each as the row icon
# "<source>" (24) and the page header's "<source>-header" (48).
TREE_ICON_SOURCES = dict(
    [("nav-" + page, ((49, 85, 108), label)) for page, label in (
        ("home", "H"), ("functions", "F"), ("user-pref", "U"), ("chair-log", "L"), ("module", "M"),
        ("motion", "S"), ("position", "P"), ("angle-source", "A"), ("trigger-angle", "T"),
        ("core-features", "C"), ("drive-limits", "D"), ("gyro-limits", "G"), ("lighting", "O"),
        ("hvr-parameters", "E"))]
    + [("i-profile", ((0, 115, 109), "wheel")), ("i-profile-attendant", ((0, 115, 109), "A"))]
    + [("icon-seating-%s-light-pc" % kind, ((0, 137, 153), kind[0].upper())) for kind in (
        "tilt", "recline", "elevate", "leftleg", "rightleg", "bothlegs", "reclineandlegs", "anteriortilt",
        "flipupfootplate", "armrest", "deviceswingarm", "elevatefootplate", "stand", "uplift", "headrest",
        "lateraltilt", "pressurerelief", "flat", "a", "b", "c", "d", "unspecified", "none")]
    + [("i-util-number-%d" % n, ((242, 169, 0), str(n))) for n in range(1, 9)]
    + [("i-util-%s" % kind, ((242, 169, 0), kind[0].upper())) for kind in (
        "arrow-left", "arrow-forward", "arrow-right", "arrow-reverse", "select", "next", "previous", "home",
        "position-lights", "left-turn", "right-turn", "hazard-lights", "horn", "momentary-left", "momentary-up",
        "momentary-right", "momentary-down", "latched-left", "latched-up", "latched-right", "latched-down",
        "arrow-left-right", "arrow-up-down", "mouse-click-left", "mouse-click-right", "light", "electic", "temp",
        "key", "camera", "door", "curtain", "emergencyphone", "plus", "minus")])
for source, (colour, label) in TREE_ICON_SOURCES.items():
    ICONS[source] = (24, colour, label)
    ICONS[source + "-header"] = (48, colour, label)

# Icons of KivoButtons: each also gets "<name>-disabled" in grey.
BUTTON_ICONS = {
    "i-chair-read": (24, (5, 122, 225), "arrow"),
    # Main window: the main toolbar.
    "i-chair-write": (24, (5, 122, 225), "W"),
    "icon-unlock": (24, (5, 122, 225), "U"),
    "i-configs-restore": (24, (50, 85, 108), "R"),
    "i-configs-manage": (24, (50, 85, 108), "M"),
    "i-file-save": (24, (0, 115, 109), "S"),
    "i-chair-save-to-file": (24, (0, 115, 109), "S"),
    "i-file-close": (24, (120, 120, 120), "cross"),
    "i-chair-disconnect": (24, (231, 32, 32), "cross"),
    # diagnostics page
    "i-reset-stats": (16, (49, 85, 108), "0"),
    # bundle views, system summary, chair configurations
    "i-configs-restore": (24, (49, 85, 108), "arrow"),
    # second-menu toolbars
    "add-profile": (32, (0, 115, 109), "P"),
    "duplicate": (32, (49, 85, 108), "D"),
    "delete": (32, (231, 32, 32), "cross"),
    "add-motion": (32, (0, 115, 109), "M"),
    "add-position": (32, (0, 115, 109), "+"),
    "add-angle-source": (32, (0, 115, 109), "A"),
    "add-trigger-angle": (32, (0, 115, 109), "T"),
    "update-position": (32, (5, 122, 225), "U"),
    # device list, connect pane, home page
    "i-ksk-search": (24, (0, 115, 109), "search"),
    "uac": (16, (242, 169, 0), "!"),
    "i-program-diagnostics": (24, (5, 122, 225), "L"),
}
PLAIN_GLYPHS = ("arrow", "search", "cross", "folder", "list", "star", "star-outline")

# Icons from the icon theme: name -> (theme icon, tint[, badge]). Each
# meaning has an icon of its own; the states of one control (hover, pressed,
# selected) share it in other tints, and adding a thing shows the thing's
# icon with the theme's "add" badge. A tint recolours a one-colour icon;
# None keeps the theme's colours. Names not listed here are drawn.
BLUE, TEAL, SLATE, GREY, LIGHT, RED, ORANGE, GREEN, WHITE = (
    (5, 122, 225), (0, 115, 109), (49, 85, 108), (120, 120, 120), (200, 200, 200), (231, 32, 32), (242, 169, 0),
    (93, 183, 52), (255, 255, 255))
THEME_ICONS = {
    # dialogs and messages
    "i-dialog-ok": ("dialog-positive", None),
    "i-dialog-info": ("dialog-information", None),
    "i-dialog-warning": ("dialog-warning", None),
    "i-dialog-query": ("dialog-question", None),
    "i-info-no-active-events": ("emblem-success", None),
    "i-param-error": ("dialog-error", None),
    "i-param-error-ptr": ("emblem-warning", None),
    "i-firmware-update": ("update-high", None),
    "uac": ("emblem-important", None),
    # parameter rows and value editors
    "i-param-bool-on": ("dialog-ok", GREEN),
    "i-param-bool-off": ("dialog-cancel", (160, 160, 160)),
    "i-param-enum-arrow": ("arrow-down", (88, 88, 88)),
    "i-param-enum-arrow-hover": ("arrow-down", BLUE),
    "i-param-enum-arrow-disabled": ("arrow-down", LIGHT),
    "i-param-info": ("help-contextual", (72, 116, 232)),
    "i-param-value-decrease": ("list-remove", BLUE),
    "i-param-value-decrease-hover": ("list-remove", (75, 169, 251)),
    "i-param-value-decrease-press": ("list-remove", (0, 43, 112)),
    "i-param-value-increase": ("list-add", BLUE),
    "i-param-value-increase-hover": ("list-add", (75, 169, 251)),
    "i-param-value-increase-press": ("list-add", (0, 43, 112)),
    "i-param-advanced": ("configure", (88, 88, 88)),
    "i-param-advanced-hover": ("configure", BLUE),
    "icon-emptydetail": ("document-properties", (202, 203, 204)),
    "icon-force-to-function": ("go-jump", ORANGE),
    "icon-rule-restrict-pc": ("object-locked", RED),
    "icon-assignment-single-pc": ("go-next", BLUE),
    "icon-assignment-single-noedit-pc": ("go-next", (160, 160, 160)),
    "icon-assignment-none-pc": ("list-remove", LIGHT),
    "btn-cross-normal": ("dialog-cancel", (150, 150, 150)),
    "btn-cross-hover": ("dialog-cancel", RED),
    "btn-cross-disabled": ("dialog-cancel", (215, 215, 215)),
    "btn-tick-normal": ("dialog-ok", GREEN),
    "btn-tick-hover": ("dialog-ok", (92, 180, 60)),
    "btn-tick-disabled": ("dialog-ok", (215, 215, 215)),
    # files pane, filters and document tabs
    "i-filter-search": ("edit-find", GREY),
    "i-filter-clear": ("edit-clear", GREY),
    "i-ksk-search": ("edit-find", TEAL),
    "i-file-open": ("document-open", TEAL),
    "i-recent-items": ("document-open-recent", (123, 135, 148)),
    "i-recent-items-selected": ("document-open-recent", TEAL),
    "i-favorite-items": ("bookmarks", (123, 135, 148)),
    "i-favorite-items-selected": ("bookmarks", TEAL),
    "i-favorite-mark-selected": ("rating", None),
    "i-favorite-mark-unselected": ("rating-unrated", None),
    "i-file-selected": ("text-x-generic", (0, 43, 69)),
    "i-file-unselected": ("text-x-generic", (128, 128, 128)),
    "i-header-file": ("text-x-generic", SLATE),
    # main toolbar
    "i-chair-read": ("document-import", BLUE),
    "i-chair-write": ("document-send", BLUE),
    "icon-unlock": ("unlock", WHITE),
    "i-configs-restore": ("document-revert", SLATE),
    "i-configs-manage": ("bookmarks-organize", SLATE),
    "i-file-save": ("document-save", TEAL),
    "i-chair-save-to-file": ("document-save-as", TEAL),
    "i-file-close": ("document-close", GREY),
    "i-chair-disconnect": ("network-disconnect", RED),
    "i-reset-stats": ("edit-clear-history", SLATE),
    "i-program-diagnostics": ("office-chart-line", BLUE),
    # side menu: the tree's pages, and their page headers
    "nav-home": ("go-home", SLATE),
    "nav-functions": ("view-list-tree", SLATE),
    "nav-user-pref": ("user-properties", SLATE),
    "nav-chair-log": ("view-calendar-list", SLATE),
    "nav-module": ("computer", SLATE),
    "nav-motion": ("transform-move-vertical", SLATE),
    "nav-position": ("mark-location", SLATE),
    "nav-angle-source": ("draw-halfcircle3", SLATE),
    "nav-trigger-angle": ("draw-arrow", SLATE),
    "nav-core-features": ("settings-configure", SLATE),
    "nav-drive-limits": ("speedometer", SLATE),
    "nav-gyro-limits": ("compass", SLATE),
    "nav-lighting": ("flashlight-on", SLATE),
    "nav-hvr-parameters": ("games-config-options", SLATE),
    "i-profile-attendant": ("system-switch-user", TEAL),
    # second-menu toolbars and the add dialogs
    "add-profile": ("user-group-new", TEAL),
    "duplicate": ("edit-copy", SLATE),
    "delete": ("edit-delete", RED),
    "add-motion": ("transform-move-vertical", TEAL, "list-add"),
    "add-position": ("mark-location", TEAL, "list-add"),
    "add-angle-source": ("draw-halfcircle3", TEAL, "list-add"),
    "add-trigger-angle": ("draw-arrow", TEAL, "list-add"),
    "update-position": ("view-refresh", BLUE),
    "add-module": ("computer", SLATE, "list-add"),
    "add-function-seating": ("object-flip-vertical", TEAL),
    "add-function-mousemover": ("input-mouse", (103, 127, 146)),
    "add-function-utility": ("preferences-other", ORANGE),
    "add-function-switch": ("input-keyboard", (72, 116, 232)),
    # tuning views
    "pc-arrow-noinput": ("media-playback-stop", (68, 88, 115)),
    "pc-arrow-sip-soft": ("go-down", (247, 110, 60)),
    "pc-arrow-sip-hard": ("go-bottom", (247, 110, 60)),
    "pc-arrow-puff-soft": ("go-up", (68, 181, 253)),
    "pc-arrow-puff-hard": ("go-top", (68, 181, 253)),
    "i-gyrocal-rpm-left": ("object-rotate-left", (0, 137, 153)),
    "i-gyrocal-rpm-right": ("object-rotate-right", (0, 137, 153)),
    # home page
    "i-info-battery": ("battery-080", None),
}
# The seating motions' and the utility functions' symbols (the tree's rows
# and headers, the options of their menus) that the theme has; the numbered
# and lettered ones, and "unspecified" and "none", stay drawn.
THEME_ICONS.update({"icon-seating-%s-light-pc" % kind: (theme, (0, 137, 153)) for kind, theme in (
    ("tilt", "object-rotate-left"), ("recline", "object-rotate-right"), ("elevate", "align-vertical-top"),
    ("leftleg", "align-horizontal-left"), ("rightleg", "align-horizontal-right"),
    ("bothlegs", "distribute-vertical-center"), ("reclineandlegs", "transform-rotate"),
    ("anteriortilt", "transform-shear-left"), ("flipupfootplate", "view-sort-ascending"),
    ("armrest", "format-align-vertical-top"), ("deviceswingarm", "transform-shear-up"),
    ("elevatefootplate", "align-vertical-bottom"), ("stand", "user"), ("uplift", "arrow-up-double"),
    ("headrest", "draw-circle"), ("lateraltilt", "object-flip-horizontal"), ("pressurerelief", "chronometer"),
    ("flat", "draw-rectangle"))})
THEME_ICONS.update({"i-util-%s" % kind: (theme, ORANGE) for kind, theme in (
    ("arrow-left", "go-previous"), ("arrow-forward", "go-up"), ("arrow-right", "go-next"),
    ("arrow-reverse", "go-down"), ("select", "dialog-ok-apply"), ("next", "media-skip-forward"),
    ("previous", "media-skip-backward"), ("home", "go-home"), ("position-lights", "flashlight-on"),
    ("left-turn", "object-rotate-left"), ("right-turn", "object-rotate-right"), ("hazard-lights", "draw-triangle"),
    ("horn", "audio-volume-high"), ("momentary-left", "media-seek-backward"), ("momentary-up", "view-sort-ascending"),
    ("momentary-right", "media-seek-forward"), ("momentary-down", "view-sort-descending"), ("latched-left", "go-first"),
    ("latched-up", "go-top"), ("latched-right", "go-last"), ("latched-down", "go-bottom"),
    ("arrow-left-right", "object-flip-horizontal"), ("arrow-up-down", "object-flip-vertical"),
    ("mouse-click-left", "input-mouse-click-left"), ("mouse-click-right", "input-mouse-click-right"),
    ("light", "contrast"), ("electic", "battery-good"), ("temp", "temperature-normal"), ("key", "password-show-on"),
    ("camera", "camera-photo"), ("door", "window-new"), ("curtain", "view-fullscreen"),
    ("emergencyphone", "call-start"), ("plus", "zoom-in"), ("minus", "zoom-out"))})
# The theme's folders, the most fitting first.
THEME_CONTEXTS = ("actions", "status", "places", "devices", "emblems", "mimetypes", "apps", "preferences")


class Theme:
    """The icon theme's SVGs, rendered by rsvg-convert."""

    def __init__(self, folder, rsvg):
        self.folder = folder
        self.rsvg = rsvg

    def svg(self, name, size):
        """The design closest to size (the larger of two as close); None when the theme has none."""
        found = []
        for context in THEME_CONTEXTS:
            base = os.path.join(self.folder, context)
            if not os.path.isdir(base):
                continue
            for design in sorted(os.listdir(base)):
                path = os.path.join(base, design, name + ".svg")
                if design.isdigit() and os.path.exists(path):
                    found.append((abs(int(design) - size), -int(design), path))
            if found:
                break
        return min(found)[2] if found else None

    def icon(self, name, size, tint, badge=None):
        """The theme's icon at size, tinted; a badge icon at half the size in its lower right corner."""
        img = self.rendered(name, size, tint)
        if badge is not None:
            half = max(8, size // 2)
            mark = self.rendered(badge, half, tint)
            img.alpha_composite(mark, (size - half, size - half))
        return img

    def rendered(self, name, size, tint):
        path = self.svg(name, size)
        if path is None:
            sys.exit("make-images.py: the icon theme in %s has no %s" % (self.folder, name))
        with tempfile.TemporaryDirectory() as scratch:
            png = os.path.join(scratch, "icon.png")
            subprocess.run([self.rsvg, "-w", str(size), "-h", str(size), "-o", png, path], check=True)
            img = Image.open(png).convert("RGBA")
            img.load()
        if tint is not None:
            pixels = img.load()
            for y in range(img.height):
                for x in range(img.width):
                    pixels[x, y] = tint + (pixels[x, y][3],)
        return img


def glyph(draw, kind, box, colour):
    x0, y0, x1, y1 = box
    w = x1 - x0
    line = max(1, w // 8)
    if kind == "check":
        draw.line([(x0 + w * 0.2, y0 + w * 0.55), (x0 + w * 0.42, y0 + w * 0.75), (x0 + w * 0.8, y0 + w * 0.28)],
                  fill=colour, width=line + 1)
    elif kind == "cross":
        draw.line([(x0 + w * 0.25, y0 + w * 0.25), (x0 + w * 0.75, y0 + w * 0.75)], fill=colour, width=line + 1)
        draw.line([(x0 + w * 0.75, y0 + w * 0.25), (x0 + w * 0.25, y0 + w * 0.75)], fill=colour, width=line + 1)
    elif kind == "arrow":
        draw.polygon([(x0 + w * 0.15, y0 + w * 0.35), (x0 + w * 0.85, y0 + w * 0.35), (x0 + w * 0.5, y0 + w * 0.75)],
                     fill=colour)
    elif kind == "search":
        r = w * 0.28
        cx, cy = x0 + w * 0.42, y0 + w * 0.42
        draw.ellipse([cx - r, cy - r, cx + r, cy + r], outline=colour, width=line + 1)
        draw.line([(cx + r * 0.7, cy + r * 0.7), (x0 + w * 0.9, y0 + w * 0.9)], fill=colour, width=line + 1)
    elif kind == "folder":
        draw.polygon([(x0 + w * 0.08, y0 + w * 0.25), (x0 + w * 0.38, y0 + w * 0.25), (x0 + w * 0.46, y0 + w * 0.33),
                      (x0 + w * 0.92, y0 + w * 0.33), (x0 + w * 0.92, y0 + w * 0.8), (x0 + w * 0.08, y0 + w * 0.8)],
                     fill=colour)
    elif kind == "list":
        for row in (0.28, 0.5, 0.72):
            draw.rectangle([x0 + w * 0.15, y0 + w * (row - 0.05), x0 + w * 0.85, y0 + w * (row + 0.05)], fill=colour)
    elif kind in ("star", "star-outline"):
        import math
        points = []
        for k in range(10):
            r = w * (0.45 if k % 2 == 0 else 0.19)
            a = -math.pi / 2 + k * math.pi / 5
            points.append((x0 + w * 0.5 + r * math.cos(a), y0 + w * 0.53 + r * math.sin(a)))
        if kind == "star":
            draw.polygon(points, fill=colour)
        else:
            draw.line(points + [points[0]], fill=colour, width=line + 1)
    elif kind == "wheel":
        r = w * 0.3
        cx, cy = x0 + w * 0.45, y0 + w * 0.6
        draw.ellipse([cx - r, cy - r, cx + r, cy + r], outline=colour, width=line + 1)
        draw.ellipse([x0 + w * 0.4, y0 + w * 0.1, x0 + w * 0.55, y0 + w * 0.25], fill=colour)
        draw.line([(x0 + w * 0.48, y0 + w * 0.3), (x0 + w * 0.5, y0 + w * 0.55), (x0 + w * 0.8, y0 + w * 0.55)],
                  fill=colour, width=line + 1)
    else:
        f = font(int(w * 0.8))
        b = draw.textbbox((0, 0), kind, font=f)
        draw.text((x0 + (w - (b[2] - b[0])) / 2 - b[0], y0 + (w - (b[3] - b[1])) / 2 - b[1]), kind, font=f,
                  fill=colour)


def icon(size, colour, kind):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    if kind in PLAIN_GLYPHS:
        glyph(draw, kind, (0, 0, size, size), colour + (255,))
    else:
        draw.rounded_rectangle([0, 0, size - 1, size - 1], radius=max(2, size // 4), fill=colour + (255,))
        glyph(draw, kind, (0, 0, size, size), (255, 255, 255, 255))
    return img


def greyed(img):
    grey = img.convert("LA").convert("RGBA")
    pixels = grey.load()
    for y in range(grey.height):
        for x in range(grey.width):
            r, g, b, a = pixels[x, y]
            v = 150 + (r * 80) // 255
            pixels[x, y] = (v, v, v, a)
    return grey


# name: (frame width, frame height, frames, drawing). Frames side by side.
SPRITES = {
    "i-loading-wave": (60, 30, 100, "wave"),
    "i-connection-liveedit": (30, 30, 120, "pulse-blue"),
    "i-connection-bulkedit": (30, 30, 120, "pulse-slate"),
    "i-connection-searching": (30, 30, 120, "orbit"),
    "i-connection-notconnected": (30, 30, 1, "off"),
    "i-connection-transition": (30, 30, 30, "wipe"),
}


def sprite_frame(draw, kind, ox, w, h, i, n):
    t = i / n
    if kind == "wave":
        for k in range(5):
            phase = t * 2 * math.pi - k * 0.9
            bh = 6 + 8 * (1 + math.sin(phase))
            x = ox + 8 + k * 10
            draw.rounded_rectangle([x, (h - bh) / 2, x + 5, (h + bh) / 2], radius=2, fill=(72, 116, 232, 255))
    elif kind.startswith("pulse"):
        colour = (5, 122, 225) if kind.endswith("blue") else (50, 85, 108)
        r = 6 + 5 * (1 + math.sin(t * 2 * math.pi)) / 2
        draw.ellipse([ox + 15 - r - 3, 12 - r - 3, ox + 15 + r + 3, 12 + r + 3], outline=colour + (120,), width=1)
        draw.ellipse([ox + 9, 6, ox + 21, 18], fill=colour + (255,))
        draw.rectangle([ox + 6, 22, ox + 24, 25], fill=colour + (255,))
    elif kind == "orbit":
        draw.ellipse([ox + 5, 5, ox + 25, 25], outline=(146, 170, 233, 255), width=2)
        a = t * 2 * math.pi
        cx, cy = ox + 15 + 10 * math.cos(a), 15 + 10 * math.sin(a)
        draw.ellipse([cx - 3, cy - 3, cx + 3, cy + 3], fill=(5, 122, 225, 255))
    elif kind == "off":
        draw.ellipse([ox + 6, 6, ox + 24, 24], outline=(169, 169, 169, 255), width=2)
        draw.line([(ox + 8, 22), (ox + 22, 8)], fill=(169, 169, 169, 255), width=2)
    elif kind == "wipe":
        cover = (i + 1) / n * 2 if i < n / 2 else (n - i) / n * 2
        r = 15 * cover
        draw.ellipse([ox + 15 - r, 15 - r, ox + 15 + r, 15 + r], fill=(242, 242, 242, 255))


def sprite(fw, fh, frames, kind):
    img = Image.new("RGBA", (fw * frames, fh), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    for i in range(frames):
        sprite_frame(draw, kind, i * fw, fw, fh, i, frames)
    return img


def stripes():
    """The engineering-sample banner's tile: diagonal warning stripes, 20 high."""
    img = Image.new("RGBA", (40, 20), (255, 204, 0, 255))
    draw = ImageDraw.Draw(img)
    for x in range(-20, 60, 20):
        draw.polygon([(x, 20), (x + 10, 20), (x + 30, 0), (x + 20, 0)], fill=(40, 40, 40, 255))
    return img


def drop_target_border():
    """The frame that marks where a dragged row would land: drawn as a
    border image (6-pixel corners), transparent inside."""
    img = Image.new("RGBA", (24, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    draw.rounded_rectangle([0, 0, 23, 23], radius=4, outline=(0, 115, 109, 255), width=2)
    return img


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--theme", default="/usr/share/icons/breeze")
    parser.add_argument("--rsvg", default="rsvg-convert")
    args = parser.parse_args()
    out = args.out
    theme = Theme(args.theme, args.rsvg)

    def made(name, spec):
        size = spec[0]
        if name in THEME_ICONS:
            return theme.icon(*THEME_ICONS[name][:1], size, *THEME_ICONS[name][1:])
        # a page header's icon and a control's disabled look follow their theme icon
        base, _, variant = name.rpartition("-")
        if variant == "header" and base in THEME_ICONS:
            return theme.icon(*THEME_ICONS[base][:1], size, *THEME_ICONS[base][1:])
        if variant == "disabled" and base in THEME_ICONS:
            return greyed(made(base, spec))
        return icon(*spec)

    os.makedirs(out, exist_ok=True)
    files = []
    for scale, suffix in ((1, ""), (2, "@2x"), (3, "@3x")):
        name = "splash%s.png" % suffix
        splash(scale).save(os.path.join(out, name), optimize=False)
        files.append(name)
    stripes().save(os.path.join(out, "eng-sample-stripes.png"), optimize=False)
    files.append("eng-sample-stripes.png")
    # document window: the second menu's drop frame
    drop_target_border().save(os.path.join(out, "DropTargetBorder.png"), optimize=False)
    files.append("DropTargetBorder.png")
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    os.makedirs(os.path.join(out, "sprites"), exist_ok=True)
    for name, spec in sorted(ICONS.items()):
        made(name, spec).save(os.path.join(out, "icons", name + ".png"), optimize=False)
        files.append("icons/%s.png" % name)
    for name, spec in sorted(BUTTON_ICONS.items()):
        img = made(name, spec)
        img.save(os.path.join(out, "icons", name + ".png"), optimize=False)
        greyed(img).save(os.path.join(out, "icons", name + "-disabled.png"), optimize=False)
        files += ["icons/%s.png" % name, "icons/%s-disabled.png" % name]
    for name, spec in sorted(SPRITES.items()):
        sprite(*spec).save(os.path.join(out, "sprites", name + ".png"), optimize=False)
        files.append("sprites/%s.png" % name)
    with open(os.path.join(out, "images.qrc"), "w") as qrc:
        qrc.write("<RCC>\n    <qresource prefix=\"/gui/res\">\n")
        for name in files:
            qrc.write("        <file>%s</file>\n" % name)
        qrc.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
