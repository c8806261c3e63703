"""The styling widgets on show: palettes, sprite stepping, zoom, fill and text
mirrors and a status group, each with the buttons that drive it.

The panel is 560 x 900 canvas units, anchored to the right edge of its
canvas; a gallery scene places it with build(at)."""
from ..objects import obj
from ..widgets import ACCENT, DIM, WHITE, button, call, image, label, panel_image, rect, ui

WIDTH, HEIGHT = 560, 900

GREEN = [0.25, 0.85, 0.35, 1]
AMBER = [1.0, 0.72, 0.15, 1]
RED = [0.95, 0.25, 0.2, 1]
OFF = [0.2, 0.24, 0.3, 1]
SHAPES = ["circle", "triangle", "arrow"]


def picture(color, sprite, kind=None, **fields):
    """An image; `kind` (Sliced, Filled) goes under "fields", beside the entry's own "type"."""
    c = image(color, sprite, **fields)
    if kind:
        c["fields"] = {"type": kind}
    return c


def value_call(target, component, method, value):
    """A call with a float or a 2-/3-vector argument (`call` covers bool, int and text)."""
    c = {"target": target, "component": component, "method": method}
    if isinstance(value, float):
        c.update({"argument": "Float", "floatArgument": value})
    else:
        kind = "Vector2" if len(value) == 2 else "Vector3"
        c.update({"argument": kind, kind[0].lower() + kind[1:] + "Argument": list(value)})
    return c


def row(name, top, caption, children, components=()):
    """A captioned band of the panel, 130 units high, `top` units below the panel's top."""
    return ui(name, rect((0, 1), (0, 1), (0, -top), (WIDTH, 130)), list(components), [
        label("Caption", caption, rect((0, 1), (0, 1), (20, -4), (520, 28)), 20, DIM, bold=True)] + children)


def small_button(name, caption, x, calls, width=76, y=-40):
    return button(name, caption, rect((0, 1), (0, 1), (x, y), (width, 40)), calls, 20)


def text(value, color, align="MiddleLeft"):
    return {"type": "Text", "text": value, "fontSize": 26, "color": color, "alignment": align, "fontStyle": "Bold",
            "raycastTarget": False}


def palettes(at):
    lamp, word = at("Palette/Lamp"), at("Palette/Word")
    buttons = [small_button("Flip", "Flip", 160, [call(lamp, "ColorImg", "toogleColor"),
                                                  call(word, "ColorTxt", "toogleColor")])]
    buttons += [small_button("Entry" + str(i), str(i), 244 + 84 * i, [call(lamp, "ColorImg", "setColor", i)])
                for i in range(3)]
    return row("Palette", 56, "COLOUR  ColorImg / ColorTxt", [
        ui("Lamp", rect((0, 1), (0, 1), (24, -40), (72, 72)),
           [image(GREEN, "circle"), {"type": "ColorImg", "updateOnEnable": True, "colors": [GREEN, AMBER, RED]}]),
        ui("Word", rect((0, 1), (0, 1), (160, -88), (360, 34)),
           [text("GEAR DOWN", WHITE, "UpperLeft"),
            {"type": "ColorTxt", "updateIndexZero": True, "colors": [WHITE, ACCENT]}]),
    ] + buttons)


def sprites(at):
    frame = at("Sprites/Frame")
    steps = [("Back", "<", "setSpriteBack", None), ("Next", ">", "setSpriteNext", None),
             ("Seven", "7", "setSprite", 7), ("Image", "Img", "toogleImg", None),
             ("Graph", "Bg", "toogleMaskGraph", None)]
    return row("Sprites", 196, "SPRITE  ToogleImg (7 is stored; > wraps it)", [
        ui("Frame", rect((0, 1), (0, 1), (24, -40), (80, 80)),
           [picture(OFF, "rounded", "Sliced"), {"type": "Mask"},
            {"type": "ToogleImg", "image": at("Sprites/Frame/Shape"), "sprites": SHAPES, "mask": frame}],
           [ui("Shape", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (96, 96)), [image(ACCENT, SHAPES[0])])]),
    ] + [small_button(name, caption, 160 + 76 * i, [call(frame, "ToogleImg", method, arg)], 70)
         for i, (name, caption, method, arg) in enumerate(steps)])


def zoom(at):
    here = at("Zoom")
    return row("Zoom", 336, "SCALE  ScaleTransform (steps of 0.25)", [
        ui("Target", rect((0, 1), (0.5, 0.5), (64, -84), (80, 80)), [image(WHITE, "ring")]),
        small_button("Out", "-", 160, [value_call(here, "ScaleTransform", "scaleOut", 0.0)]),
        small_button("In", "+", 244, [value_call(here, "ScaleTransform", "scaleIn", 0.0)]),
        small_button("Snap", "0.6", 328, [value_call(here, "ScaleTransform", "setScale", 0.6)]),
        small_button("Reset", "Reset", 412, [call(here, "ScaleTransform", "scaleReset")], 100),
    ], [{"type": "ScaleTransform", "rectTransform": at("Zoom/Target"), "scaleMin": 0.25, "scaleMax": 1.5}])


def slider(name, layout, value):
    """A draggable slider with a fill bar and a handle."""
    return ui(name, layout, [picture(OFF, "rounded", "Sliced"),
                             {"type": "Slider", "fillRect": "./FillArea/Fill", "handleRect": "./HandleArea/Handle",
                              "value": value}], [
        ui("FillArea", rect((0, 0), (0.5, 0.5), (0, 0), (-16, 0), anchor_max=(1, 1)), [], [
            ui("Fill", rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(1, 1)), [image(GREEN, "rounded")])]),
        ui("HandleArea", rect((0, 0), (0.5, 0.5), (0, 0), (-24, 0), anchor_max=(1, 1)), [], [
            ui("Handle", rect((0, 0), (0.5, 0.5), (0, 0), (24, 0), anchor_max=(0, 1)), [image(WHITE, "circle")])]),
    ])


def fills(at):
    here = at("Fill")
    return row("Fill", 476, "FILL  UpdateFill (drag the slider)", [
        slider("Source", rect((0, 1), (0, 1), (24, -44), (300, 28)), 0.6),
        ui("Bar", rect((0, 1), (0, 1), (24, -88), (300, 24)), [picture(AMBER, "square", "Filled", fillAmount=0.6)]),
        ui("Dial", rect((0, 1), (0, 1), (350, -38), (80, 80)),
           [picture(ACCENT, "circle", "Filled", fillMethod="Radial360", fillAmount=0.6)]),
        slider("Copy", rect((0, 1), (0, 1), (450, -64), (90, 28)), 0.6),
    ], [{"type": "UpdateFill", "fromSlider": here + "/Source", "toSliders": [here + "/Copy"],
         "toFills": [here + "/Bar", here + "/Dial"]}])


def strings(at):
    here = at("Text")
    target = here + "/Target"
    return row("Text", 616, "STRING  UpdateString", [
        ui("Source", rect((0, 1), (0, 1), (24, -40), (200, 36)), [text("FLAPS 20", ACCENT)]),
        ui("Target", rect((0, 1), (0, 1), (24, -82), (200, 36)), [text("--", WHITE)]),
        obj("Copier", components=[{"type": "UpdateString", "update": False, "toString": target,
                                   "fromString": here + "/Source"}]),
        obj("Clearer", components=[{"type": "UpdateString", "update": False, "toString": target,
                                    "useCustomString": True}]),
        small_button("Copy", "Copy", 244, [call(here + "/Copier", "UpdateString", "updateString")], 100),
        small_button("Clear", "Clear", 352, [call(here + "/Clearer", "UpdateString", "updateString")], 100),
    ])


def status_group(at):
    here = at("Group")
    lamps = [ui("Lamp" + name, rect((0, 1), (0, 1), (28 + 56 * i, -44), (44, 44)),
                [image(GREEN if index == 1 else AMBER, "circle"), {"type": "SynchStatus", "index": index}],
                active=False)
             for i, (name, index) in enumerate([("A", 1), ("B", 1), ("C", 1), ("D", 2)])]
    switches = [("AOn", "A on", "LampA", True), ("COff", "C off", "LampC", False),
                ("DOn", "D on", "LampD", True), ("DOff", "D off", "LampD", False)]
    return row("Group", 756, "STATUS  SynchStatus (A, B, C move together)", [
        ui("Sockets", rect((0, 1), (0, 1), (20, -38), (232, 56)), [picture(OFF, "rounded", "Sliced")]),
    ] + lamps + [small_button(name, caption, 270 + 68 * i, [call(here + "/" + lamp, "GameObject", "SetActive", on)], 64)
                 for i, (name, caption, lamp, on) in enumerate(switches)],
        [{"type": "SynchStatus", "isMaster": True}])


def build(at):
    return ui(at.name, rect((1, 0.5), (1, 0.5), (-24, 0), (WIDTH, HEIGHT)), [panel_image()], [
        label("Title", "STYLING WIDGETS", rect((0, 1), (0, 1), (20, -14), (520, 34)), 26, WHITE, bold=True),
        palettes(at), sprites(at), zoom(at), fills(at), strings(at), status_group(at),
    ])
