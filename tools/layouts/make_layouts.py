#!/usr/bin/env python3
"""Writes the game's layout files (assets/layouts) from the descriptions below.

Layouts are plain JSON read by the engine's layout loader; this script only spares us typing 28 screens
by hand. Edit here, run it, commit both: python3 tools/layouts/make_layouts.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2] / "assets" / "layouts"

WHITE = "#ffffffff"
INK = "#1b2140ff"
SHADE = "#0b1022c0"
ICON_ON_WHITE = "#3a4a8aff"


def node(name, rect=None, components=None, children=None, active=None, **extra):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if rect is not None:
        n["rect"] = rect
    n.update(extra)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def at(x, y, w, h, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchor": list(anchor), "pivot": list(pivot), "pos": [x, y], "size": [w, h]}


STRETCH = "stretch"
HALF_HEIGHT = 640  # the reference canvas is 720 x 1280; taller screens add height, never width


def at_top(x, y, w, h):
    """A rect placed as at(x, y, ...) on the reference canvas, but hung from the top edge of the safe area."""
    return at(x, y - HALF_HEIGHT, w, h, anchor=(0.5, 1))


def at_bottom(x, y, w, h):
    """The same, standing on the bottom edge of the safe area (above a banner)."""
    return at(x, y + HALF_HEIGHT, w, h, anchor=(0.5, 0))


def between(top_band, bottom_band, w):
    """A rect as tall as the safe area less a band at its top and one at its bottom."""
    return {"anchorMin": [0.5, 0], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5],
            "pos": [0, (bottom_band - top_band) / 2], "size": [w, -(top_band + bottom_band)]}


def image(sprite, color=WHITE, sliced=False, raycast=True, **extra):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced:
        c["imageType"] = "sliced"
        c["borderScale"] = extra.pop("borderScale", 1)
    c.update(extra)
    return c


def is_dark(color):
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    return 0.299 * r + 0.587 * g + 0.114 * b < 128


def text(value, size=36, color=WHITE, align="middleCenter", bold=True, **extra):
    # A drop shadow lifts light text off a dark ground; under dark text on a white card it only smudges.
    shadow = "#00000000" if is_dark(color) else "#00000060"
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "align": align, "bold": bold,
         "shadowOffset": [0, -3], "shadowColor": shadow}
    c.update(extra)
    return c


def label(name, value, rect, size=36, color=WHITE, active=None, **extra):
    return node(name, rect, [text(value, size, color, **extra)], active=active)


def button(name, rect, sprite="btn_green", caption=None, icon=None, size=40, children=None):
    kids = []
    if icon:
        # White icons need a coloured button; on the white round one they are drawn in ink.
        tint = ICON_ON_WHITE if sprite == "btn_round" else WHITE
        kids.append(node("Icon", at(0, 4, 64, 64), [image(icon, tint, raycast=False)]))
    if caption:
        kids.append(label("Label", caption, STRETCH, size))
    kids += children or []
    return node(name, rect, [image(sprite, sliced=True, borderScale=0.5), {"type": "Button"}], kids)


def opening(kind):
    """The tweens a screen plays when it opens (backwards when it closes)."""
    # Alpha tweens fade the object's canvas group, so every graphic keeps its own alpha.
    fade = [{"type": "CanvasGroup"},
            {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.25, "ease": "easeOut", "enabled": False}]
    if kind == "screen":
        return fade
    return fade + [{"type": "TweenScale", "from": [0.7, 0.7], "to": [1, 1], "duration": 0.25, "ease": "easeOut",
                    "enabled": False}]


def backdrop(color, raycast=False, name="Background"):
    """What fills the whole screen behind a screen's controls, under the cut-outs and the banner too."""
    return node(name, STRETCH, [image("white", color, raycast=raycast), {"type": "FillScreen"}])


def screen(cls, children, kind="screen", active=None, panel_path=None):
    """A screen or dialog with its component and opening tweens. Its rect is the safe area: the canvas
    less the phone's cut-outs and the banner's strip; its backdrop reaches beyond."""
    tween_holder = panel_path if kind == "dialog" else ""
    comp = {"type": cls, "aniDialog": [tween_holder]}
    comps = [comp, {"type": "SafeArea"}]
    if kind == "screen":
        comps = opening("screen") + comps
    return node(cls, STRETCH, comps, children, active=active)


def dialog(cls, panel_children, size=(600, 520), active=None):
    """A dialog: a shade over the screen and a panel that scales and fades in."""
    panel = node("Panel", at(0, 0, *size), opening("dialog") + [image("panel", sliced=True, borderScale=0.5)],
                 panel_children)
    # The shade takes presses, so nothing under the dialog reacts while it is open.
    shade = node("Shade", STRETCH, [image("white", SHADE), {"type": "Button"}, {"type": "FillScreen"}])
    return screen(cls, [shade, panel], "dialog", active, "Panel")


def gift():
    bulb = node("GiftBulb", at(0, 70, 200, 160), children=[
        node("Glow", at(0, 0, 200, 200), [image("glow", "#ffd54a90", raycast=False)]),
        node("GiftHint", at(0, 0, 120, 120), [image("hint_bulb", raycast=False)]),
        node("GiftDiamond", at(0, 0, 120, 120), [image("diamond", raycast=False)], active=False),
        label("TipsNum", "+1", at(110, -40, 120, 70), 52, "#ff8a00ff"),
    ])
    # Stands where the gift was when there is nothing to give (a daily level solved again).
    done = node("GiftDone", at(0, 70, 130, 130), [image("btn_round", "#2fbf62ff", raycast=False)],
                [node("Check", at(0, 0, 86, 86), [image("icon_check", raycast=False)])], active=False)
    return dialog("UITipGetGift", [
        node("Gift", at(0, 250, 140, 140), [image("gift_box", raycast=False)]),
        bulb,
        done,
        label("TipsDesc", "Congratulations!", at(0, -70, 540, 110), 34, INK, wrap=True),
        button("BtnOK", at(0, -185, 280, 96), "btn_green", "OK"),
    ], (600, 560))


def top():
    return dialog("UITipTop", [
        node("Star", at(0, 150, 120, 120), [image("star_on", raycast=False)]),
        label("Desc", "! Open Up!", at(0, 20, 540, 100), 44, INK, wrap=True, shrinkToFit=True),
        button("BtnGoTo", at(0, -130, 280, 96), "btn_orange", "Play"),
    ], (600, 440))


def no_save():
    return dialog("UITipNoSave", [
        label("Title", "Progress not saved", at(0, 150, 540, 80), 44, INK),
        label("Desc", "", at(0, 20, 520, 170), 32, "#1b2140d0", bold=False, wrap=True, shrinkToFit=True),
        button("BtnOK", at(0, -140, 280, 96), "btn_green", "OK"),
    ], (600, 460), active=False)


def resume():
    return dialog("UITipContinue", [
        label("Title", "Continue your level?", at(0, 150, 540, 80), 44, INK),
        label("Desc", "", at(0, 30, 520, 150), 34, "#1b2140d0", bold=False, wrap=True, shrinkToFit=True),
        button("BtnNew", at(-135, -140, 250, 96), "btn_orange", "New game"),
        button("BtnContinue", at(135, -140, 250, 96), "btn_green", "Continue"),
    ], (600, 460), active=False)


def rate():
    stars = node("Stars", at(0, 10, 520, 100), children=[
        node(f"Star{i + 1}", at(-200 + 100 * i, 0, 90, 90),
             [image("rate_star_off"), {"type": "Toggle", "checkmark": "On"}],
             [node("On", STRETCH, [image("rate_star_on", raycast=False)])]) for i in range(5)])
    return dialog("UITipRate", [
        label("Title", "Enjoying Tessera?", at(0, 150, 540, 80), 44, INK),
        label("Note", "Rate us with five stars!", at(0, 90, 540, 50), 30, "#1b2140b0", bold=False),
        stars,
        button("BtnLater", at(0, -140, 280, 90), "btn_grey", "Later", size=36),
    ], (600, 460))


def home():
    badges = [
        node("RotateLock", at(150, 40, 64, 64), [image("padlock", raycast=False)]),
        node("RotateNew", at(140, 44, 96, 48), [image("badge_red", raycast=False)],
             [label("Label", "NEW", STRETCH, 26)], active=False),
    ]
    kids = [
        backdrop("#243056ff", raycast=True),
        node("Logo", at(0, 400, 620, 260), children=[
            label("Title", "TESSERA", at(0, 40, 620, 150), 110, shadowOffset=[0, -6]),
            label("Subtitle", "fill the board", at(0, -60, 620, 60), 34, "#ffffffb0", bold=False),
        ]),
        node("Tiles", at(0, 150, 400, 120), children=[
            node(f"Tile{i}", at(-150 + 75 * i, 0, 70, 70), [image(s, raycast=False)])
            for i, s in enumerate(["g_block_pink_medium", "g_block_yellow_medium", "g_block_cyan_medium",
                                   "g_block_green_medium", "g_block_purple_medium"])]),
        button("BtnPlay", at(0, -40, 440, 120), "btn_green", "Play", size=52),
        button("BtnDaily", at(0, -190, 440, 120), "btn_orange", "Daily Challenge", size=44),
        button("BtnRotate", at(0, -340, 440, 120), "btn_blue", "Rotate Mode", size=44, children=badges),
        button("BtnOption", at_bottom(-240, -530, 120, 120), "btn_round", icon="icon_gear"),
        button("BtnVideo", at_bottom(240, -530, 120, 120), "btn_round", icon="icon_video"),
    ]
    return screen("UIHome", kids)


def control():
    music = lambda name, clip, active: node(name, components=[
        {"type": "AudioSource", "clip": clip, "loop": True, "playOnEnable": True, "volume": 0.5}], active=active)
    return node("UIControl", STRETCH, [{"type": "UIControl"}], [
        node("AudioSound", components=[{"type": "AudioSource"}]),
        music("AudioMusicNormal", "bgm_menu", True),
        music("AudioMusicPlay", "bgm_play", False),
    ])


# Sibling order is draw order: full screens first, then the dialogs that open over them.
# The too-few-diamonds notice stays open while its share is paid, so the gift is drawn over it.
SCREENS = ["UILogin", "UIMenu", "UIMenu_Rotate", "UILevel", "UILevel_Rotate", "UIGame", "UIDaily",
           "UIOption", "UITipQuit", "UITipScore", "UITipScore_Rotate", "UITipRate", "UITipNoDiamond",
           "UITipGetGift", "UITipTop", "UITipLock", "UITipUnlock", "UITipVideoUnavailable", "UITipVideoOpen",
           "UITipVideoAddHints", "UITipDailyLogin", "UITipShareUnlock",
           # Held hidden by the scene: start-up does not touch these.
           "UIQuitWindow", "UITipRotateGuide", "UITipDragGuide", "UITipNoSave", "UITipContinue"]


# Built when first opened rather than at start: everything but home, the no-save notice and the offer to
# continue a kept level (both may open at once) and the promotions the ad mediator holds.
DEFERRED = [cls for cls in SCREENS if cls not in ("UITipNoSave", "UITipContinue")]


def deferred(screen_node):
    """The node kept unparsed until the screen is first asked for."""
    return {"name": screen_node["name"], "deferred": True, **{k: v for k, v in screen_node.items() if k != "name"}}


def promo_opening():
    """The cross-promotion dialogs' one opening tween (played backwards when they close)."""
    return {"type": "TweenScale", "from": [0.6, 0.6], "to": [1, 1], "duration": 0.25, "ease": "easeOut",
            "enabled": False}


def promo_picture(w, h, y=0):
    # Shown once the promotion picture is in it, over a dark card; tapping it opens the store.
    return node("AdCard", at(0, y, w, h), [image("white", "#10162cff", raycast=False)], [
        node("AdImage", STRETCH, [image("white", preserveAspect=True), {"type": "Button"}])])


def fit_whole(content, w, h):
    """Holds a tall panel that opens with its own scale tween: shrinks it evenly when the safe area is
    shorter than it (cut-outs, a banner)."""
    return node("Fit", at(0, 0, w, h), [{"type": "FitInside", "content": [[-w / 2, -h / 2], [w / 2, h / 2]]}],
                [content])


def ad_interstitial(active=False):
    """Full-screen promotion: the picture, its tag in the top-left corner, a close button top-right."""
    content = node("Content", at(0, 0, 660, 1180), [promo_opening()], [
        promo_picture(660, 1180),
        node("AdTag", at(-270, 530, 120, 120), [image("white", raycast=False, preserveAspect=True)]),
        button("BtnClose", at(270, 530, 96, 96), "btn_round", icon="icon_close"),
    ])
    return node("SelfAdInterstitial", STRETCH, [{"type": "SelfAdInterstitial"}, {"type": "SafeArea"}], [
        node("Shade", STRETCH, [image("white", "#000000f0"), {"type": "Button"}, {"type": "FillScreen"}]),
        fit_whole(content, 660, 1180)], active=active)


def ad_quit(active=False):
    """Leaving the game: a promotion picture on a panel, with stay and leave buttons."""
    content = node("Content", at(0, 0, 640, 1000), [promo_opening(), image("panel", sliced=True, borderScale=0.5)], [
        label("Title", "Leaving already?", at(0, 430, 560, 80), 44, INK),
        label("Note", "Try another of our games!", at(0, 370, 560, 50), 30, "#1b2140b0", bold=False),
        promo_picture(560, 640, 20),
        button("BtnClose", at(-140, -400, 250, 100), "btn_green", "Stay", size=40),
        button("BtnExit", at(140, -400, 250, 100), "btn_grey", "Leave", size=40),
    ])
    return node("SelfAdQuitDialog", STRETCH, [{"type": "SelfAdQuitDialog"}, {"type": "SafeArea"}], [
        node("Shade", STRETCH, [image("white", SHADE), {"type": "Button"}, {"type": "FillScreen"}]),
        fit_whole(content, 640, 1000)], active=active)


def game_scene():
    import dialogs  # results, daily, options and quit, login, notices
    import game_screen  # the game screen's own layout
    import menus  # the chapter menus, level selections and daily-login dialog
    built = {"UITipGetGift": gift, "UITipTop": top, "UITipRate": rate, "UITipNoSave": no_save, "UITipContinue": resume,
             "UIGame": lambda: game_screen.layout(globals())}
    built.update(menus.screens(globals()))
    built.update(dialogs.screens(globals()))
    missing = [cls for cls in SCREENS if cls not in built]
    if missing:
        raise SystemExit(f"no layout for {', '.join(missing)}")
    screens = [home()] + [deferred(built[cls]()) if cls in DEFERRED else built[cls]() for cls in SCREENS]
    # Held hidden by the scene; the ad mediator opens them over everything else.
    screens += [ad_interstitial(), ad_quit()]
    # The canvas covers the whole window, whatever its shape: the reference 720 x 1280 or taller.
    canvas = node("Canvas", {"anchor": [0.5, 0.5], "size": [720, 1280]}, [{"type": "CanvasScaler"}],
                  children=[control()] + screens, scale=0.01)
    return canvas


def demo():
    """A showcase of the widgets: images, texts, a button, a toggle and a scroll view."""
    rows = [node(f"Row{i}", at(0, -40 - 90 * i, 560, 80, anchor=(0.5, 1)),
                 [image("round_rect", "#ffffffff" if i % 2 else "#e8ecf8ff", sliced=True, borderScale=0.5)],
                 [node("Cell", at(-230, 0, 60, 60), [image(CELLS[i % len(CELLS)], raycast=False)]),
                  label("Label", f"Item {i + 1}", at(40, 0, 400, 60), 32, INK, align="middleLeft")])
            for i in range(12)]
    scroll = node("Scroll", at(0, -300, 600, 440), [image("panel", sliced=True, borderScale=0.5), {"type": "RectMask"},
                                                    {"type": "ScrollView", "horizontal": False,
                                                     "content": "Content"}],
                  [node("Content", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                    "pos": [0, -10], "size": [0, 12 * 90 + 20]}, children=rows)])
    toggle = node("Toggle", at(0, 60, 160, 80), [image("toggle_off"), {"type": "Toggle", "checkmark": "On"}],
                  [node("On", STRETCH, [image("toggle_on", raycast=False)])])
    return node("Canvas", {"anchor": [0.5, 0.5], "size": [720, 1280]}, [{"type": "CanvasScaler"}], scale=0.01,
                children=[
        node("Background", STRETCH, [image("white", "#243056ff")]),
        label("Title", "Widgets", at(0, 540, 640, 100), 64),
        node("Cells", at(0, 400, 700, 80), children=[
            node(f"Cell{i}", at(-330 + 55 * i, 0, 50, 50), [image(c, raycast=False)]) for i, c in enumerate(CELLS)]),
        node("Faded", at(0, 290, 300, 80), [image("btn_red", "#ffffff80", sliced=True, borderScale=0.5)],
             [label("Label", "half opacity", STRETCH, 32)]),
        button("Button", at(0, 180, 360, 100), "btn_green", "Button"),
        toggle,
        label("ToggleLabel", "Toggle", at(0, -10, 300, 50), 30, "#ffffffc0", bold=False),
        scroll,
    ])


CELLS = ["g_block_lock_medium", "g_block_pink_medium", "g_block_yellow_medium", "g_block_darkblue_medium",
         "g_block_green_medium", "g_block_brown_medium", "g_block_blue_medium", "g_block_purple_medium",
         "g_block_lightgreen_medium", "g_block_orange_medium", "g_block_bluepurple_medium", "g_block_red_medium",
         "g_block_cyan_medium"]


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1) + "\n")


if __name__ == "__main__":
    import game_screen
    import menus
    write(ROOT / "Game.json", game_scene())
    write(ROOT / "Demo.json", demo())
    import editor  # the level editor, loaded over the game's canvas
    write(ROOT / "Editor.json", editor.layout(globals()))
    # The interstitial built when a scene holds none.
    write(ROOT / "Prefabs" / "UIAdsWindow.json", ad_interstitial(active=True))
    for module in (game_screen, menus):
        for name, data in module.prefabs(globals()).items():
            write(ROOT / "Prefabs" / (name + ".json"), data)
