"""The result dialogs, the daily challenge screen, options and quit, the login screen and the small
notices, for make_layouts.py.

Dialogs share one look: a shade, a white panel that scales and fades in, a title in ink, a picture,
a short line and one or two buttons along the bottom. A button's caption is its child "Label".
"""

SOFT_INK = "#1b2140b0"
ORANGE = "#ff8a00ff"
ICON_INK = "#3a4a8aff"  # white icons would vanish on the white panel
BAR_BACK = "#1b214026"


def _title(g, value, y, size=46):
    return g["label"]("Title", value, g["at"](0, y, 540, 80), size, g["INK"], shrinkToFit=True)


def _note(g, name, value, y, h=90, size=30):
    return g["label"](name, value, g["at"](0, y, 540, h), size, SOFT_INK, bold=False, wrap=True)


def _picture(g, name, sprite, x, y, size, color="#ffffffff"):
    return g["node"](name, g["at"](x, y, size, size), [g["image"](sprite, color, raycast=False)])


def _bar(g, name, fill_name, x, y, width, fill_sprite):
    """A progress bar: a track and a fill hung from its left end, whose width the code sets."""
    node, image = g["node"], g["image"]
    fill = node(fill_name, {"anchor": [0, 0.5], "pivot": [0, 0.5], "pos": [8, 0], "size": [width, 26]},
                [image(fill_sprite, sliced=True, borderScale=0.35, raycast=False)])
    return node(name, g["at"](x, y, width + 16, 42),
                [image("round_rect", BAR_BACK, sliced=True, borderScale=0.35, raycast=False)], [fill])


def _share_group(g, name, y, caption="Share", note="+5 diamonds once a day", active=None):
    node, at, button, label = g["node"], g["at"], g["button"], g["label"]
    return node(name, at(0, y, 560, 110), children=[
        button("BtnShare", at(-80, 0, 260, 90), "btn_blue", caption, icon=None, size=36, children=[
            node("ShareIcon", at(-90, 2, 48, 48), [g["image"]("icon_share", raycast=False)])]),
        label("Reward", note, at(160, 0, 230, 80), 26, SOFT_INK, bold=False, wrap=True),
    ], active=active)


# --- result dialogs ---

def score(g):
    node, at, label, button = g["node"], g["at"], g["label"], g["button"]
    INK = g["INK"]
    return g["dialog"]("UITipScore", [
        _title(g, "Level Complete!", 300),
        _picture(g, "Glow", "glow", 0, 185, 230, "#ffd54a90"),
        _picture(g, "Star", "star_on", -80, 185, 130),
        label("PresentStarNum", "1", at(85, 185, 150, 110), 84, ORANGE, align="middleLeft"),  # clear of the star
        _bar(g, "StarBar", "StarProgressBar", -50, 75, 240, "btn_green"),
        label("PresentStarProgress", "1/60", at(175, 75, 140, 50), 34, INK, align="middleLeft"),
        _note(g, "RestStarInfo", "Collect more stars!", -15),
        _share_group(g, "CanShare", -125),
        label("CannotShare", "Shared today. Thank you!", at(0, -125, 540, 60), 28, SOFT_INK, bold=False,
              active=False),
        button("BtnRetry", at(-140, -260, 250, 96), "btn_orange", "Retry"),
        button("BtnNext", at(140, -260, 250, 96), "btn_green", "Next"),
    ], (620, 720))


def score_rotate(g):
    node, at, label, button, image = g["node"], g["at"], g["label"], g["button"], g["image"]
    INK = g["INK"]
    return g["dialog"]("UITipScore_Rotate", [
        _title(g, "Level Complete!", 300),
        _picture(g, "Glow", "glow", 0, 190, 230, "#7fd8ff90"),
        _picture(g, "Diamond", "diamond", 0, 190, 130),
        label("RewardInfo", "Every level won the first time pays a diamond", at(0, 95, 560, 50), 26, SOFT_INK,
              bold=False, shrinkToFit=True),
        label("ProgressDiamondNum", "1", at(-205, 25, 90, 60), 44, ORANGE, align="middleRight"),
        _bar(g, "DiamondBar", "DiamondProgressBar", 10, 25, 190, "btn_blue"),
        node("AllDiamonds", at(200, 25, 130, 60), children=[
            label("PresentDiamondNum", "+60", at(-18, 0, 90, 60), 34, INK, align="middleRight"),
            node("Icon", at(55, 0, 44, 44), [image("diamond", raycast=False)])]),
        label("GetAllDiamond", "Chapter complete: all 60 diamonds won!", at(0, -50, 560, 60), 30, INK,
              active=False, shrinkToFit=True),
        label("NotGetAllDiamond", "Win every level for all 60 diamonds", at(0, -50, 560, 60), 30, SOFT_INK,
              bold=False, shrinkToFit=True),
        _share_group(g, "CanShare", -140),
        label("CannotShare", "Shared today. Thank you!", at(0, -140, 540, 60), 28, SOFT_INK, bold=False,
              active=False),
        button("BtnRetry", at(-140, -260, 250, 96), "btn_orange", "Retry"),
        button("BtnNext", at(140, -260, 250, 96), "btn_green", "Next"),
    ], (620, 720))


# --- daily challenge ---

def daily(g):
    node, at, image, label, button, text = g["node"], g["at"], g["image"], g["label"], g["button"], g["text"]

    def card(key, title, reward, y, sprite, stars=None):
        kids = [
            label("Name", title, at(-110, 30, 300, 70), 52, align="middleLeft"),
            node("Reward", at(-110, -38, 300, 50), children=[
                node("Icon", at(-128, 0, 44, 44), [image("hint_bulb", raycast=False)]),
                label("Amount", f"+{reward} hints", at(22, 0, 250, 50), 30, "#ffffffd0", align="middleLeft",
                      bold=False)]),
            label(f"{key}LevelTxt", "0/1", at(210, 10, 130, 80), 52),
            node(f"{key}LevelChecked", at(105, 10, 84, 84), [image("btn_round", "#2fbf62ff", raycast=False)],
                 [node("Check", at(0, 0, 56, 56), [image("icon_check", raycast=False)])], active=False),
        ]
        if stars:
            kids.append(node(f"{key}Lock", g["STRETCH"], [
                image("btn_grey", sliced=True, borderScale=0.5, raycast=False)], [
                node("Padlock", at(-200, 4, 84, 84), [image("padlock", raycast=False)]),
                label("Name", title, at(30, 30, 330, 70), 44),
                label("Need", f"{stars} stars to open", at(30, -36, 330, 50), 30, "#ffffffd0", bold=False)]))
        return button(f"Btn{key}", at(0, y, 600, 210), sprite, children=kids)

    kids = [
        g["backdrop"]("#202b52ff"),
        node("TopGlow", g["at_top"](0, 560, 900, 360), [image("glow", "#4f6cff30", raycast=False)]),
        button("BtnClose", g["at_top"](-290, 565, 104, 104), "btn_blue", icon="icon_back"),
        node("Title", g["at_top"](0, 565, 440, 90), [text("Daily Challenge", 48, shrinkToFit=True)]),
        label("Note", "Three new levels every day", g["at_top"](0, 440, 600, 60), 32, "#ffffffb0", bold=False),
        card("Easy", "Easy", 3, 250, "btn_green"),
        card("Normal", "Normal", 5, 0, "btn_orange", 60),
        card("Hard", "Hard", 10, -250, "btn_red", 120),
    ]
    return g["screen"]("UIDaily", kids)


# --- options and leaving ---

def option(g):
    node, at, image, label, button = g["node"], g["at"], g["image"], g["label"], g["button"]
    INK = g["INK"]

    def row(name, icon, caption, y):
        return node(f"{name}Row", at(0, y, 520, 110), [image("round_rect", "#e8ecf8ff", sliced=True, borderScale=0.5,
                                                             raycast=False)], [
            node("Icon", at(-200, 0, 64, 64), [image(icon, ICON_INK, raycast=False)]),
            # Strikes the icon through while the switch is off.
            node("Slash", at(-200, 0, 84, 8), [image("white", ICON_INK, raycast=False)], rotation=-45, active=False),
            label("Label", caption, at(-40, 0, 240, 60), 38, INK, align="middleLeft"),
            node(f"Toggle{name}", at(170, 0, 130, 66), [image("toggle_off"), {"type": "Toggle", "checkmark": "On",
                                                                                "isOn": True}],
                 [node("On", g["STRETCH"], [image("toggle_on", raycast=False)])]),
        ])
    return g["dialog"]("UIOption", [
        _title(g, "Options", 250, 50),
        row("Sound", "icon_sound", "Sound", 130),
        row("Music", "icon_music", "Music", 0),
        _share_group(g, "CanShare", -125),
        label("CannotShare", "Shared today. Thank you!", at(0, -125, 540, 60), 28, SOFT_INK, bold=False,
              active=False),
        button("BtnClose", at(0, -245, 280, 96), "btn_green", "OK"),
    ], (600, 640))


def quit_window(g):
    at, button = g["at"], g["button"]
    return g["dialog"]("UIQuitWindow", [
        _picture(g, "Home", "icon_home", 0, 150, 110, ICON_INK),
        _title(g, "Leave Tessera?", 55),
        _note(g, "Note", "Your progress is saved. New daily levels wait for you tomorrow!", -35),
        button("BtnClose", at(-130, -160, 230, 96), "btn_green", "Stay"),
        button("BtnExit", at(130, -160, 230, 96), "btn_grey", "Leave"),
    ], (600, 480), active=False)


def tip_quit(g):
    at, button = g["at"], g["button"]
    return g["dialog"]("UITipQuit", [
        _picture(g, "Icon", "icon_back", 0, 140, 100, ICON_INK),
        _title(g, "Quit the level?", 50),
        _note(g, "Note", "The pieces you placed go back to the tray.", -35),
        button("BtnClose", at(-130, -160, 230, 96), "btn_green", "Stay"),
        button("BtnQuit", at(130, -160, 230, 96), "btn_red", "Quit"),
    ], (600, 470))


def login(g):
    node, at, image, label, button = g["node"], g["at"], g["image"], g["label"], g["button"]
    return g["screen"]("UILogin", [
        g["backdrop"]("#243056ff"),
        label("Title", "TESSERA", at(0, 360, 620, 150), 110, shadowOffset=[0, -6]),
        label("Subtitle", "fill the board", at(0, 270, 620, 60), 34, "#ffffffb0", bold=False),
        node("Tiles", at(0, 80, 300, 200), children=[
            node(f"Tile{i}", at(-75 + 75 * (i % 3), 40 - 75 * (i // 3), 70, 70), [image(s, raycast=False)])
            for i, s in enumerate(["g_block_pink_medium", "g_block_pink_medium", "g_block_yellow_medium",
                                   "g_block_cyan_medium", "g_block_green_medium", "g_block_yellow_medium"])]),
        label("Welcome", "Welcome!", at(0, -120, 620, 70), 44),
        button("BtnClose", at(0, -260, 400, 110), "btn_green", "Continue", size=46),
    ])


# --- notices ---

def lock(g):
    return g["dialog"]("UITipLock", [
        _picture(g, "Padlock", "padlock", 0, 150, 110),
        _title(g, "Rotate Mode", 55),
        _note(g, "Desc", "You need 30 stars more to unlock Rotate Mode!", -35),
        g["button"]("BtnClose", g["at"](0, -160, 280, 96), "btn_green", "OK"),
    ], (600, 470))


def unlock(g):
    node, at, image, label, button = g["node"], g["at"], g["image"], g["label"], g["button"]
    INK = g["INK"]
    # The padlock pops and fades when the chapter is bought; the tweens are the unlock animation.
    padlock = node("Padlock", at(0, 0, 130, 130), [
        image("padlock", raycast=False), {"type": "CanvasGroup"},
        {"type": "TweenScale", "from": [1, 1], "to": [1.7, 1.7], "duration": 0.5, "ease": "easeOut",
         "enabled": False},
        {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 0.5, "delay": 0.1, "ease": "easeIn",
         "enabled": False}])
    lock_box = node("LockBox", at(0, 0, 600, 600), children=[
        node("UnlockAni", at(0, 60, 200, 200), children=[
            _picture(g, "Glow", "glow", 0, 0, 220, "#ffd54a80"), padlock]),
        node("PriceRow", at(0, -60, 300, 80), children=[
            node("Icon", at(-60, 0, 64, 64), [image("diamond", raycast=False)]),
            label("Price", "0", at(40, 0, 140, 70), 52, ORANGE, align="middleLeft")]),
        button("BtnUnlock", at(0, -195, 300, 96), "btn_orange", "Unlock"),
    ])
    unlock_box = node("UnlockBox", at(0, 0, 600, 600), children=[
        node("Open", at(0, 60, 130, 130), [image("btn_round", "#2fbf62ff", raycast=False)],
             [node("Check", at(0, 0, 86, 86), [image("icon_check", raycast=False)])]),
        label("Done", "Unlocked! Have fun!", at(0, -60, 540, 70), 40, INK),
        button("BtnOK", at(0, -195, 300, 96), "btn_green", "OK"),
    ], active=False)
    return g["dialog"]("UITipUnlock", [
        _title(g, "Unlock Chapter", 240),
        label("Chapter", "Chapter", at(0, 180, 440, 56), 36, SOFT_INK, shrinkToFit=True),
        lock_box, unlock_box,
        button("BtnClose", at(240, 240, 80, 80), "btn_grey", icon=None, children=[
            node("Icon", at(0, 2, 44, 44), [image("icon_close", raycast=False)])]),
    ], (600, 600))


def no_diamond(g):
    return g["dialog"]("UITipNoDiamond", [
        _picture(g, "Diamond", "diamond", 0, 190, 110),
        _title(g, "Not enough diamonds", 95, 42),
        _note(g, "Note", "Win rotate levels to earn diamonds, or share the game for 5 more.", 10),
        _share_group(g, "Share", -95),
        g["label"]("CannotShare", "Shared today. Thank you!", g["at"](0, -95, 540, 60), 28, SOFT_INK, bold=False,
                   active=False),
        g["button"]("BtnClose", g["at"](0, -210, 280, 96), "btn_green", "OK"),
    ], (600, 570))


def video_open(g):
    return g["dialog"]("UITipVideoOpen", [
        _picture(g, "Video", "icon_video", 0, 140, 100, ICON_INK),
        _title(g, "Opening the video", 50),
        _note(g, "Note", "Watch it to the end for a free hint.", -35),
        g["button"]("BtnClose", g["at"](0, -160, 280, 96), "btn_green", "OK"),
    ], (600, 470))


def video_unavailable(g):
    return g["dialog"]("UITipVideoUnavailable", [
        _picture(g, "Video", "icon_video", 0, 140, 100, "#a3abbfff"),
        _title(g, "No video right now", 50),
        _note(g, "Note", "Please try again a little later.", -35),
        g["button"]("BtnClose", g["at"](0, -160, 280, 96), "btn_green", "OK"),
    ], (600, 470))


def video_add_hints(g):
    node, at, image, button = g["node"], g["at"], g["image"], g["button"]
    return g["dialog"]("UITipVideoAddHints", [
        _picture(g, "Glow", "glow", 0, 160, 190, "#ffd54a90"),
        _picture(g, "Bulb", "hint_bulb", 0, 160, 120),
        _title(g, "Out of hints", 50),
        _note(g, "Note", "Watch a short video and get a free hint!", -35),
        button("BtnWatch", at(130, -170, 240, 96), "btn_orange", "Watch", size=38, children=[
            node("VideoIcon", at(-80, 2, 44, 44), [image("icon_video", raycast=False)])]),
        button("BtnClose", at(-130, -170, 240, 96), "btn_grey", "Later", size=38),
    ], (600, 500))


def share_unlock(g):
    node, at, image, button = g["node"], g["at"], g["image"], g["button"]
    return g["dialog"]("UITipShareUnlock", [
        node("Mode", at(0, 160, 120, 120), [image("btn_round", "#9b6be0ff", raycast=False)],
             [node("Padlock", at(0, 2, 70, 70), [image("padlock", raycast=False)])]),
        _title(g, "Rotate Mode", 65),
        _note(g, "Note", "Share Tessera on Facebook once to unlock the Rotate Mode!", -30),
        button("BtnShare", at(130, -170, 240, 96), "btn_blue", "Share", size=38, children=[
            node("ShareIcon", at(-80, 2, 44, 44), [image("icon_share", raycast=False)])]),
        button("BtnClose", at(-130, -170, 240, 96), "btn_grey", "Later", size=38),
    ], (600, 500))


def _guide_cells(g, cells, sprite, x, y, step=62, size=58):
    node, at, image = g["node"], g["at"], g["image"]
    return [node(f"Cell{i}", at(x + c * step, y - r * step, size, size), [image(sprite, raycast=False)])
            for i, (c, r) in enumerate(cells)]


def rotate_guide(g):
    node, at, image = g["node"], g["at"], g["image"]
    piece = _guide_cells(g, [(0, 0), (0, 1), (1, 1)], "g_block_purple_medium", -160, 140)
    turned = _guide_cells(g, [(0, 0), (1, 0), (0, 1)], "g_block_purple_medium", 100, 140)
    return g["dialog"]("UITipRotateGuide", [
        _title(g, "Turn a piece", 250),
        node("Picture", at(0, 0, 560, 0), children=piece + turned + [
            node("Arrow", at(0, 110, 90, 90), [image("icon_restart", ICON_INK, raycast=False)])]),
        _note(g, "Note", "Tap a piece in the tray to turn it a quarter turn.", -50),
        g["button"]("BtnNext", at(0, -190, 280, 96), "btn_green", "Next"),
    ], (600, 600), active=False)


def drag_guide(g):
    node, at, image = g["node"], g["at"], g["image"]
    board = _guide_cells(g, [(c, r) for r in range(2) for c in range(3)], "board_cell_dark", 40, 140)
    piece = _guide_cells(g, [(0, 0), (1, 0)], "g_block_orange_medium", -200, 110)
    return g["dialog"]("UITipDragGuide", [
        _title(g, "Drag it onto the board", 250, 42),
        node("Picture", at(0, 0, 560, 0), children=board + piece + [
            node("Arrow", at(-30, 110, 70, 70), [image("icon_play", ICON_INK, raycast=False)])]),
        _note(g, "Note", "Hold a piece, slide it over free cells and let go.", -50),
        g["button"]("BtnNext", at(0, -190, 280, 96), "btn_green", "OK"),
    ], (600, 600), active=False)


def screens(g):
    """The builders make_layouts.py plugs into its scene, by screen class."""
    return {
        "UITipScore": lambda: score(g),
        "UITipScore_Rotate": lambda: score_rotate(g),
        "UIDaily": lambda: daily(g),
        "UIOption": lambda: option(g),
        "UIQuitWindow": lambda: quit_window(g),
        "UITipQuit": lambda: tip_quit(g),
        "UILogin": lambda: login(g),
        "UITipLock": lambda: lock(g),
        "UITipUnlock": lambda: unlock(g),
        "UITipNoDiamond": lambda: no_diamond(g),
        "UITipVideoOpen": lambda: video_open(g),
        "UITipVideoUnavailable": lambda: video_unavailable(g),
        "UITipVideoAddHints": lambda: video_add_hints(g),
        "UITipShareUnlock": lambda: share_unlock(g),
        "UITipRotateGuide": lambda: rotate_guide(g),
        "UITipDragGuide": lambda: drag_guide(g),
    }
