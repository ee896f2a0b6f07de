"""The game screen and the templates of its pieces, for make_layouts.py.

Board cells sit 57 units apart: a held piece is drawn at 1.9 times its 30-unit grid, so its cells lie
exactly over board cells. The tray hangs from the screen's top-left corner, 720 wide, under the board.
"""

# The board's geometry; game/rules/BoardGeometry.h holds the same numbers (a test compares them).
SIDE = 10
CELL_STEP = 57
PIECE_GRID = 30

BOARD_Y = 150         # centre of the board
BOARD_CELL = 55       # a cell's picture, leaving a thin seam
PIECE_CELL = 58       # a piece cell's picture at its 0.5 scale: 29 of the piece's 30 units
TRAY_TOP = 640 + 185  # the tray's top edge, measured down from the screen's top edge
TRAY_HEIGHT = 300

BACKDROP = "#1a2344ff"
EMPTY_CELL = "#ffffff2e"  # the empty look of a free board cell


def _grid(g, name, node):
    first = -CELL_STEP * (SIDE - 1) / 2
    return g["node"](name, g["STRETCH"], grid={
        "columns": SIDE, "rows": SIDE, "step": [CELL_STEP, -CELL_STEP], "origin": [first, -first],
        "name": "Block{c}_{r}", "node": node})


def _board(g):
    node, at, image = g["node"], g["at"], g["image"]
    size = CELL_STEP * SIDE
    below = node("Bg", at(0, 0, CELL_STEP, CELL_STEP), [image("board_cell_dark", raycast=False)])
    center = node("Bg", at(0, 0, CELL_STEP - 10, CELL_STEP - 10),
                  [image("board_cell_light", "#ffffff59", raycast=False)])
    cell = node("Cell", at(0, 0, BOARD_CELL, BOARD_CELL), [
        image("g_block_border_medium", EMPTY_CELL, raycast=False),
        {"type": "UIBlock"},
        {"type": "BoxCollider", "size": [2, 2]},
    ])
    return node("Board", at(0, BOARD_Y, size, size), [{"type": "UIBlockBoardControl"}], [
        node("Glow", at(0, 0, size + 220, size + 220), [image("glow", "#6f8cff40", raycast=False)]),
        node("Frame", at(0, -4, size + 34, size + 38), [image("panel_dark", sliced=True, borderScale=0.5,
                                                               raycast=False)]),
        _grid(g, "BlockGroupBgBelow", below),
        _grid(g, "BlockGroupBgCenter", center),
        _grid(g, "BlockGroup", cell),
    ])


def _round_button(g, name, x, y, sprite, icon, children=None, components=None):
    node, at, image = g["node"], g["at"], g["image"]
    kids = [node("Icon", at(0, 3, 66, 66), [image(icon, raycast=False)])] + (children or [])
    comps = [image(sprite, sliced=True, borderScale=0.5), {"type": "Button"}] + (components or [])
    return node(name, at(x, y, 104, 104), comps, kids)


def _hint_button(g):
    node, at, image, label = g["node"], g["at"], g["image"], g["label"]
    badges = [
        node("mTipNumber", at(40, 40, 46, 46), [image("badge_red", raycast=False)],
             [label("uiLevelTipNum", "0", g["STRETCH"], 26)]),
        node("mTipAdd", at(40, 40, 46, 46), [image("badge_red", raycast=False)],
             [label("Plus", "+", g["STRETCH"], 34)], active=False),
    ]
    # A whole swing per play, from rest and back to rest: played backwards it ends upright.
    shake = {"type": "TweenRotation", "from": 0, "to": 12, "duration": 0.24, "style": "pingPong",
             "ease": "swing", "enabled": False}
    return _round_button(g, "BtnHint", 250, -565, "btn_orange", "hint_bulb", badges, [shake])


def layout(g):
    node, at, image, text = g["node"], g["at"], g["image"], g["text"]
    STRETCH = g["STRETCH"]
    tray_width = 720
    kids = [
        node("Background", STRETCH, [image("white", BACKDROP, raycast=False)]),
        node("TopGlow", at(0, 560, 900, 360), [image("glow", "#4f6cff30", raycast=False)]),
        _round_button(g, "BtnBack", -290, 565, "btn_blue", "icon_back"),
        node("Title", at(0, 565, 440, 90), [text("Level", 46, shrinkToFit=True)]),
        _round_button(g, "BtnOption", 290, 565, "btn_blue", "icon_gear"),
        _board(g),
        node("TrayBg", at(0, 640 - TRAY_TOP - TRAY_HEIGHT / 2, 690, TRAY_HEIGHT + 16),
             [image("panel_dark", "#ffffffb0", sliced=True, borderScale=0.5, raycast=False)]),
        node("Tray", {"anchor": [0, 1], "pivot": [0, 1], "pos": [0, -TRAY_TOP], "size": [tray_width, TRAY_HEIGHT]}),
        _round_button(g, "BtnRestart", -250, -565, "btn_green", "icon_restart"),
        _hint_button(g),
    ]
    return g["screen"]("UIGame", kids)


def prefabs(g):
    node, at, image = g["node"], g["at"], g["image"]
    block = node("UIBlock", at(0, 0, PIECE_CELL, PIECE_CELL), [
        image("g_block_border_medium", raycast=False),
        {"type": "UIBlock"},
        {"type": "CircleCollider", "radius": 29},
        {"type": "TweenRotation", "from": 0, "to": 540, "duration": 1.6, "enabled": False},
        {"type": "TweenPath", "points": [[0, 0], [0, 0], [0, 0]], "shape": "curve", "anchored": True,
         "duration": 1.4, "ease": "easeIn", "enabled": False},
    ])
    container = node("UIBlockContainer", {"anchor": [0, 1], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [PIECE_GRID, PIECE_GRID]},
                     [{"type": "UIBlockContainer"}, {"type": "BoxCollider", "size": [35, 35]}])
    return {"UIBlock": block, "UIBlockContainer": container}
