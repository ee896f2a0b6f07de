"""The chapter menus, the level selections, the daily-login dialog and their item templates, for
make_layouts.py.

A menu or level screen is a header (back, title, options), the star and diamond counters, and a pager:
a horizontal scroll view whose content holds one vertical list per page, side by side. The screens'
code places the items in the lists.
"""

BACKDROP = "#202b52ff"
CLEAR = "#00000000"        # invisible, but takes presses: drags between items still scroll
PAGE_WIDTH = 720
PAGER_TOP_BAND = 230       # from the safe area's top edge: the header and the counters above the pager
PAGER_BOTTOM_BAND = 70     # from its bottom edge: the page dots below it
LEVEL_ROWS_HEIGHT = 20 * 2 + 170 * 5


def _header(g, title):
    node, at, image, label, button = g["node"], g["at"], g["image"], g["label"], g["button"]

    def counter(name, x, icon, value_name):
        return node(name, g["at_top"](x, 470, 250, 76), [image("panel_dark", "#ffffffd0", sliced=True, borderScale=0.5,
                                                      raycast=False)], [
            node("Icon", at(-85, 2, 58, 58), [image(icon, raycast=False)]),
            label(value_name, "0", at(30, 0, 150, 60), 40),
        ])
    return [
        g["backdrop"](BACKDROP),
        node("TopGlow", g["at_top"](0, 560, 900, 360), [image("glow", "#4f6cff30", raycast=False)]),
        button("BtnClose", g["at_top"](-290, 565, 104, 104), "btn_blue", icon="icon_back"),
        node("Title", g["at_top"](0, 565, 440, 90), [g["text"](title, 48, shrinkToFit=True)]),
        button("BtnOption", g["at_top"](290, 565, 104, 104), "btn_blue", icon="icon_gear"),
        counter("Stars", -140, "star_on", "StarNum"),
        counter("Diamonds", 140, "diamond", "DiamondNum"),
    ]


def _pager(g, pages, list_height, scroll_type):
    node, image = g["node"], g["image"]
    page_nodes = []
    for n in range(1, pages + 1):
        lst = node("List", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, 0],
                            "size": [0, list_height]})
        page_nodes.append(node(f"Page{n}", {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                            "pos": [PAGE_WIDTH * (n - 1), 0], "size": [PAGE_WIDTH, 0]},
                               [image("white", CLEAR),
                                {"type": "ScrollView", "horizontal": False, "vertical": True, "content": "List"},
                                {"type": "UIScrollEventSystemControl"}], [lst]))
    content = node("Content", {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "pos": [0, 0],
                               "size": [PAGE_WIDTH * pages, 0]}, children=page_nodes)
    control = {"type": "UIScrollControl", "scrollType": scroll_type, "pager": "",
               "pages": [f"Content/Page{n}" for n in range(1, pages + 1)]}
    # As tall as the screen allows: a taller phone shows more of a long list.
    return node("Pager", g["between"](PAGER_TOP_BAND, PAGER_BOTTOM_BAND, PAGE_WIDTH),
                [image("white", CLEAR), {"type": "RectMask"},
                 {"type": "ScrollView", "horizontal": True, "vertical": False, "content": "Content", "inertia": False},
                 control], [content])


def _page_dots(g, pages):
    node, at, image = g["node"], g["at"], g["image"]
    dots = [node(f"Page{n}", at(-60 * (pages - 1) / 2 + 60 * (n - 1), 0, 40, 40),
                 [image("dot_off"), {"type": "Toggle", "checkmark": "On", "isOn": n == 1}],
                 [node("On", g["STRETCH"], [image("dot_on", raycast=False)])]) for n in range(1, pages + 1)]
    return node("Toggles", g["at_bottom"](0, -605, 60 * pages + 40, 60), children=dots)


def menu(g, cls, title):
    # One page: the whole list scrolls up and down, nothing pages.
    kids = _header(g, title) + [_pager(g, 1, 200, "vertical")]
    return g["screen"](cls, kids)


def _notice(g):
    # Shown for a moment over the list when a level cannot be opened; takes no presses.
    node, at, image, label = g["node"], g["at"], g["image"], g["label"]
    return node("Notice", g["at_bottom"](0, -470, 600, 110), [image("panel_dark", "#000000d8", sliced=True, borderScale=0.5,
                                                        raycast=False)],
                [label("Text", "This level cannot be opened", at(0, 0, 560, 80), 36, shrinkToFit=True)],
                active=False)


def level(g, cls):
    kids = _header(g, "Levels") + [_pager(g, 3, LEVEL_ROWS_HEIGHT, "horizontal"), _page_dots(g, 3), _notice(g)]
    return g["screen"](cls, kids)


REWARDS = [("diamond", 10), ("hint_bulb", 5), ("diamond", 50), ("hint_bulb", 10), ("diamond", 100),
           ("hint_bulb", 20), ("diamond", 150)]


def daily_login(g):
    node, at, image, label, button, INK = g["node"], g["at"], g["image"], g["label"], g["button"], g["INK"]

    def day(k, x, y):
        icon, amount = REWARDS[k - 1]
        big = k == 7
        return node(f"Day{k}", at(x, y, 190 if big else 130, 170),
                    [image("round_rect", "#fff4d6ff" if big else "#e8ecf8ff", sliced=True, borderScale=0.5,
                           raycast=False)], [
            label("Label", f"Day {k}", at(0, 58, 130, 40), 26, INK),
            node("Icon", at(0, 2, 70 if big else 60, 70 if big else 60), [image(icon, raycast=False)]),
            label("Reward", f"+{amount}", at(0, -56, 130, 44), 32, "#ff8a00ff"),
            node("Got", g["STRETCH"], [image("round_rect", "#2fbf62ff", sliced=True, borderScale=0.5, raycast=False)],
                 [node("Check", at(0, 0, 78, 78), [image("icon_check", raycast=False)]),
                  label("Day", f"Day {k}", at(0, 58, 130, 40), 26)], active=False),
        ])
    slots = [day(k, -225 + 150 * (k - 1), 90) for k in range(1, 5)]
    slots += [day(5, -170, -100), day(6, -20, -100), day(7, 150, -100)]
    return g["dialog"]("UITipDailyLogin", [
        label("Title", "Daily Login", at(0, 300, 560, 80), 50, INK),
        label("Note", "Come back every day for bigger rewards!", at(0, 240, 580, 50), 28, "#1b2140b0",
              bold=False, shrinkToFit=True),
        node("Days", at(0, 0, 620, 420), children=slots),
        button("BtnClose", at(0, -290, 280, 96), "btn_green", "OK"),
    ], (660, 740))


def screens(g):
    """The builders make_layouts.py plugs into its scene, by screen class."""
    return {
        "UIMenu": lambda: menu(g, "UIMenu", "Chapters"),
        "UIMenu_Rotate": lambda: menu(g, "UIMenu_Rotate", "Rotate Mode"),
        "UILevel": lambda: level(g, "UILevel"),
        "UILevel_Rotate": lambda: level(g, "UILevel_Rotate"),
        "UITipDailyLogin": lambda: daily_login(g),
    }


def _item_rect(w, h):
    # Hung from the list's top edge; the screens' code sets the position.
    return {"anchor": [0.5, 1], "pivot": [0.5, 1], "pos": [0, 0], "size": [w, h]}


def _menu_item(g, cls, tint, rotate):
    node, at, image, label, INK = g["node"], g["at"], g["image"], g["label"], g["INK"]
    badge = node("Badge", at(-240, 0, 96, 96), [image("btn_round", tint, sliced=True, borderScale=0.5, raycast=False)],
                 [label("Chapter", "1", at(0, 4, 90, 80), 48)])
    title = label("Title", "Chapter", at(70, 24, 320, 56), 38, INK, align="middleLeft", shrinkToFit=True)
    if rotate:
        kids = [badge, title,
                label("Num", "0/60", at(70, -28, 320, 40), 28, "#1b2140a0", align="middleLeft", bold=False),
                # The price is in diamonds, as the unlock dialog shows it.
                node("Lock", at(210, 0, 170, 76), [image("panel_dark", sliced=True, borderScale=0.5, raycast=False)], [
                    node("Padlock", at(-56, 2, 44, 44), [image("padlock", raycast=False)]),
                    node("Diamond", at(-14, 0, 36, 36), [image("diamond", raycast=False)]),
                    label("Price", "0", at(46, 0, 84, 56), 32, "#ffd54aff", align="middleLeft",
                          shrinkToFit=True)])]
    else:
        kids = [badge, title,
                label("Num", "0/60", at(245, 0, 90, 50), 30, "#1b2140b0", align="middleRight"),
                node("Lock", at(-240, 0, 96, 96), [image("btn_round", "#a3abbfff", sliced=True, borderScale=0.5,
                                                         raycast=False)],
                     [node("Padlock", at(0, 3, 60, 60), [image("padlock", raycast=False)])]),
                label("LockTxt", "0 to unlock", at(70, -28, 320, 40), 28, "#1b2140a0", align="middleLeft",
                      bold=False)]
    return node(cls, _item_rect(620, 136),
                [image("round_rect", sliced=True, borderScale=0.5), {"type": "Button"}, {"type": cls}], kids)


def _level_item(g, cls):
    node, at, image, label = g["node"], g["at"], g["image"], g["label"]
    return node(cls, _item_rect(140, 140), [image("btn_blue", sliced=True, borderScale=0.5), {"type": "Button"},
                                            {"type": cls}], [
        node("Complete", g["STRETCH"], [image("btn_green", sliced=True, borderScale=0.5, raycast=False)],
             [node("Star", at(0, -44, 40, 40), [image("star_on", raycast=False)])], active=False),
        label("Num", "1", at(0, 6, 130, 90), 56),
        # A locked level still shows its number under the padlock, so pages tell themselves apart.
        node("Lock", g["STRETCH"], [image("btn_grey", sliced=True, borderScale=0.5, raycast=False)],
             [node("LockIcon", at(0, 16, 56, 56), [image("padlock", raycast=False)]),
              label("LockNum", "1", at(0, -40, 120, 44), 30, "#ffffffd8")], active=False),
        # Where the padlock stands, so that a locked tenth level's number shows under it too.
        node("Gift", at(0, 14, 70, 70), [image("gift_box", raycast=False)], active=False),
    ])


def prefabs(g):
    return {
        "UIMenuItem": _menu_item(g, "UIMenuItem", "#2ec4d6ff", False),
        "UIMenuItem_Rotate": _menu_item(g, "UIMenuItem_Rotate", "#9b6be0ff", True),
        "UILevelItem": _level_item(g, "UILevelItem"),
        "UILevelItem_Rotate": _level_item(g, "UILevelItem_Rotate"),
    }
