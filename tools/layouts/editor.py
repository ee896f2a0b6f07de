"""The level editor's screen, for make_layouts.py. It is loaded over the game's canvas, so that "Play"
has the game screen to open; its grid is the board's size, 10 x 10.
"""

STEP = 50          # between cell centres
CELL = 46          # a cell's picture, leaving a seam
GRID_Y = 320       # centre of the grid
EMPTY = "#11172bff"

# The colour buttons' values -1, 0, 1 ... 12 in the piece colours of the atlas.
COLOURS = ["#000000ff", "#c9ced9ff",
           "#ff6eb6ff", "#ffd624ff", "#243eaaff", "#24a848ff", "#8e582eff", "#288ef6ff",
           "#923ac4ff", "#a0ec5cff", "#ff8c1aff", "#706cecff", "#e0242cff", "#2cdee4ff"]


def _grid(g, name, node, columns, rows):
    first_x = -STEP * (columns - 1) / 2
    first_y = STEP * (rows - 1) / 2
    return g["node"](name, g["STRETCH"], grid={
        "columns": columns, "rows": rows, "step": [STEP, -STEP], "origin": [first_x, GRID_Y + first_y],
        "name": "Block{c}_{r}", "node": node})


def _field(g, name, x, y, w, h, size, wrap=False):
    node, at, image, text = g["node"], g["at"], g["image"], g["text"]
    return node(name, at(x, y, w, h), [image("round_rect", "#0b1022ff", sliced=True, borderScale=0.5),
                                       {"type": "InputField"}], [
        node("Selection", at(0, 0, w - 8, h - 8), [image("white", "#4f6cff80", raycast=False)], active=False),
        node("Text", at(0, 0, w - 20, h - 12), [text("", size, align="upperLeft" if wrap else "middleLeft",
                                                     bold=False, wrap=wrap, shadowColor="#00000000")]),
    ])


def _small_button(g, name, x, y, w, caption, sprite="btn_blue", size=26):
    return g["button"](name, g["at"](x, y, w, 58), sprite, caption, size=size)


def _status(g):
    node, at, label = g["node"], g["at"], g["label"]
    rows = [("Normal", "Normal mode"), ("Rotate", "Rotate mode"), ("Difficulty", "Difficulty"), ("Tray", "Tray"),
            ("Pieces", "Pieces"), ("Shapes", "Shapes"), ("Colours", "Colours")]
    kids = []
    for i, (name, caption) in enumerate(rows):
        kids.append(node(name, at(0, 93 - 31 * i, 680, 31), children=[
            label("Caption", caption, at(-250, 0, 170, 31), 24, "#ffffffb0", align="middleLeft", bold=False),
            label("Value", "-", at(90, 0, 500, 31), 24, align="middleLeft", bold=True),
        ]))
    panel = node("Status", at(0, -470, 700, 220), [g["image"]("panel_dark", "#ffffffd0", sliced=True,
                                                              borderScale=0.5, raycast=False)], kids)
    return panel


def layout(g, columns=10, rows=10):
    node, at, image, label, button = g["node"], g["at"], g["image"], g["label"], g["button"]
    STRETCH = g["STRETCH"]
    cell = node("Cell", at(0, 0, CELL, CELL), [image("white", EMPTY), {"type": "Button"}])
    number = node("Label", at(0, 0, CELL, CELL), [g["text"]("-1", 20, bold=True)])
    colour_buttons = []
    for i, colour in enumerate(COLOURS):
        colour_buttons.append(node(f"Color{i}", at(-325 + 50 * i, 0, 46, 46), [image("white", colour),
                                                                                {"type": "Button"}],
                                   [label("Label", str(i - 1), STRETCH, 20)]))
    kids = [
        node("Background", STRETCH, [image("white", "#243056ff")]),
        label("Title", "Level Editor", at(0, 612, 640, 40), 32),
        node("GridFrame", at(0, GRID_Y, STEP * columns + 14, STEP * rows + 14),
             [image("panel_dark", sliced=True, borderScale=0.5, raycast=False)]),
        _grid(g, "BlockImages", cell, columns, rows),
        _grid(g, "BlockLabels", number, columns, rows),
        node("ColorButtons", at(0, 35, 700, 50), children=colour_buttons),
        _field(g, "TextInput", 0, -75, 700, 120, 22, wrap=True),
        _small_button(g, "BtnClear", -265, -170, 160, "Clear", "btn_grey"),
        _small_button(g, "BtnDraw", -90, -170, 160, "Draw", "btn_blue"),
        _small_button(g, "BtnPlayNormal", 90, -170, 160, "Play", "btn_green"),
        _small_button(g, "BtnPlayRotate", 265, -170, 160, "Play rotate", "btn_orange", 24),
        _small_button(g, "BtnChapterPrev", -325, -240, 50, "<"),
        label("ChapterName", "1.Beginner", at(-205, -240, 180, 58), 26),
        _small_button(g, "BtnChapterNext", -85, -240, 50, ">"),
        label("LevelCaption", "Level", at(5, -240, 80, 58), 24, "#ffffffb0", bold=False),
        _small_button(g, "BtnLevelPrev", 75, -240, 50, "<"),
        _field(g, "LevelField", 150, -240, 90, 58, 26),
        _small_button(g, "BtnLevelNext", 225, -240, 50, ">"),
        _field(g, "FolderField", -105, -310, 490, 58, 20),
        _small_button(g, "BtnLoad", 200, -310, 100, "Load", "btn_blue"),
        _small_button(g, "BtnSave", 310, -310, 100, "Save", "btn_green"),
        _status(g),
        label("Message", "", at(0, -610, 700, 50), 24, align="middleLeft", bold=False, wrap=True,
              shrinkToFit=True),
    ]
    comp = {"type": "UIBlockEditor", "x": columns, "y": rows}
    return node("UIBlockEditor", STRETCH, [comp], kids)
