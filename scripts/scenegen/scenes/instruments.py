"""assets/scenes/instruments.json: every gauge widget on one canvas, each moved by a slider.

A gallery to see the widgets move: drag a slider and its gauge follows. The
compass tape and the odometer start past the end of their textures, so the
wrap of their pictures shows at once."""
from .. import roots
from ..objects import obj
from ..places import Place
from ..services import menu_key, services
from ..slider import slider, value_call
from ..widgets import ACCENT, DIM, WHITE, button, call, image, label, panel_image, rect, ui

GALLERY = Place("Instruments")
STYLING = GALLERY.child("Styling")

CARD_SIZE = (440, 440)
GAUGE_COLOR = [0.92, 0.95, 1.0, 1]
FACE_COLOR = [0.62, 0.72, 0.86, 0.9]


def styling_panel(at):
    """The buttons for the colour, sprite, scale, fill and string widgets and those widgets,
    in the right-hand column: scenegen/panels/styling_gallery.py builds them where it exists."""
    try:
        from ..panels import styling_gallery
    except ImportError:
        return None
    panel = styling_gallery.build(at)
    # The column right of the cards is 520 reference pixels wide: the panel is
    # drawn a little smaller so that it clears the cards and the Back button.
    panel["scale"] = [0.86, 0.86, 1]
    return panel


def card(at, title, note, column, row, gauge, controls):
    x = 40 + column * (CARD_SIZE[0] + 20)
    y = -120 - row * (CARD_SIZE[1] + 20)
    return ui(at.name, rect((0, 1), (0, 1), (x, y), CARD_SIZE), [panel_image()], [
        label("Title", title, rect((0, 1), (0, 1), (20, -12), (400, 32)), 26, WHITE, bold=True),
        label("Note", note, rect((0, 1), (0, 1), (20, -46), (400, 26)), 18, DIM, outline=False),
    ] + gauge + controls)


def caption(text, y):
    return label("Caption " + text, text, rect((0, 0), (0, 0), (20, y + 30), (400, 24)), 18, DIM,
                 outline=False)


def bottom_slider(at, name, y, low, high, value, calls):
    return slider(name, at, rect((0, 0), (0, 0), (20, y), (400, 30)), low, high, value, calls)


def readout(name, layout, size=30):
    return label(name, "000", layout, size, ACCENT, "MiddleCenter", bold=True)


def arrow_card(at):
    # The arrow sits in the scale, whose centre is value 0.
    gauge = at("Scale/Arrow")
    start = 50
    scale = [
        ui("Scale", rect((0.5, 1), (0.5, 0.5), (0, -170), (260, 48)),
           [{"type": "RawImage", "texture": "tape_ticks", "color": FACE_COLOR, "raycastTarget": False,
             "uvRect": [0, 0.02, 0.25, 0.96]}], [
            ui("Arrow", rect((0.5, 0), (0.5, 1), (0, -4), (30, 30)),
               [image(ACCENT, "triangle"),
                {"type": "ArrowIndicator", "arrow": gauge, "value": start, "valueTxt": at("Reading")}])]),
        readout("Reading", rect((0.5, 1), (0.5, 1), (0, -250), (200, 40))),
    ]
    return card(at, "ArrowIndicator", "slides along the scale, clamped to its travel", 0, 0, scale,
                [caption("value  -150 .. 150", 60),
                 bottom_slider(at, "Slider", 60, -150, 150, start,
                               [value_call(gauge, "ArrowIndicator", "setValue")])])


def circle_card(at):
    feed = at("Feed")
    start = (0.6, 0.4)
    face = [
        ui("Face", rect((0.5, 1), (0.5, 0.5), (0, -174), (188, 188)), [image(FACE_COLOR, "ring")], [
            ui("Cross H", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (172, 2)), [image([1, 1, 1, 0.3])]),
            ui("Cross V", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (2, 172)), [image([1, 1, 1, 0.3])]),
            ui("Ball", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (30, 30)), [image(ACCENT, "ball")]),
        ]),
        obj("Feed", components=[
            {"type": "CircleIndicator", "ball": at("Face/Ball"), "maxDistance": 80, "value": list(start)},
            {"type": "Vector2Feed", "target": feed, "value": list(start)}]),
    ]
    return card(at, "CircleIndicator", "keeps the ball inside its circle", 1, 0, face, [
        caption("x  -1.5 .. 1.5", 110),
        bottom_slider(at, "Slider X", 110, -1.5, 1.5, start[0], [value_call(feed, "Vector2Feed", "setX")]),
        caption("y  -1.5 .. 1.5", 40),
        bottom_slider(at, "Slider Y", 40, -1.5, 1.5, start[1], [value_call(feed, "Vector2Feed", "setY")]),
    ])


def compass_card(at):
    compass = at("Compass")
    # A quarter of the tape (90 degrees) in the window; the offset puts the
    # heading in its middle. The start heading reaches past u = 1.
    heading = 330
    tape = [
        ui("Tape", rect((0.5, 1), (0.5, 0.5), (0, -170), (400, 64)),
           [{"type": "RawImage", "texture": "heading_tape", "color": GAUGE_COLOR, "raycastTarget": False,
             "uvRect": [(heading - 45) / 360.0, 0, 0.25, 1]}]),
        ui("Lubber", rect((0.5, 1), (0.5, 1), (0, -206), (24, 20)), [image(ACCENT, "triangle")]),
        readout("Heading", rect((0.5, 1), (0.5, 1), (0, -250), (200, 40))),
        obj("Compass", components=[
            {"type": "CompassBar", "rawImg": at("Tape"), "headingTxt": at("Heading"), "heading": heading,
             "headingOffSet": -45, "autoStart": False}]),
    ]
    return card(at, "CompassBar", "scrolls the heading tape; past 360 it wraps", 2, 0, tape, [
        caption("heading  -180 .. 540", 60),
        bottom_slider(at, "Slider", 60, -180, 540, heading, [value_call(compass, "CompassBar", "setValue")])])


def needle_card(at):
    start = 45
    face = [
        ui("Face", rect((0.5, 1), (0.5, 0.5), (0, -200), (240, 240)), [image(FACE_COLOR, "dial_180")], [
            ui("Needle", rect((0.5, 0.5), (0.5, 0), (0, 0), (14, 104)),
               [image(ACCENT, "needle"),
                {"type": "NeedleIndicator", "needle": at("Face/Needle"), "maxValue": 100, "minValue": -100,
                 "factor": -1, "value": start, "valueTxt": at("Reading")}]),
            ui("Hub", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (18, 18)), [image(WHITE, "circle")]),
        ]),
        readout("Reading", rect((0.5, 1), (0.5, 1), (0, -246), (200, 40))),
    ]
    return card(at, "NeedleIndicator", "turns the needle, clamped to its half dial", 0, 1, face, [
        caption("value  -120 .. 120", 60),
        bottom_slider(at, "Slider", 60, -120, 120, start,
                      [value_call(at("Face/Needle"), "NeedleIndicator", "setValue")])])


def pointer_card(at):
    start = 2.5
    # Two pointers in a chain: the long one turns once per unit and hands the
    # raw value to the short one, which turns once per ten.
    face = [
        ui("Face", rect((0.5, 1), (0.5, 0.5), (0, -196), (232, 232)), [image(FACE_COLOR, "dial_360")], [
            ui("Short", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (20, 120)),
               [image(WHITE, "pointer"),
                {"type": "PointerIndicator", "pointer": at("Face/Short"), "factorValue": 0.1}]),
            ui("Long", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (16, 200)),
               [image(ACCENT, "pointer"),
                {"type": "PointerIndicator", "pointer": at("Face/Long"), "clampAngle": False,
                 "rawValue": start, "valueTxt": at("Reading"), "sendValueTo": True, "sendRaw": True, "toPointer": at("Face/Short")}]),
        ]),
        readout("Reading", rect((1, 0), (1, 0), (-16, 104), (90, 40)), 26),
    ]
    return card(at, "PointerIndicator", "one turn per unit; the short hand per ten", 1, 1, face, [
        caption("value  0 .. 10", 60),
        bottom_slider(at, "Slider", 60, 0, 10, start, [value_call(at("Face/Long"), "PointerIndicator", "setValue")])])


def digits_card(at):
    # Units roll smoothly, tens and hundreds step and roll over with the last
    # tenth below them; each digit shows a tenth of the strip. At the start
    # the units strip reaches past v = 1 (from the 9 into the 0).
    start = 289.8
    names = ("Hundreds", "Tens", "Units")
    factors = (0.01, 0.1, 1)
    cells = []
    for i, (name, factor) in enumerate(zip(names, factors)):
        fields = {"type": "RollDigitIndicator", "rawImg": at("Counter/" + name), "factor": factor,
                  "continuousMode": name == "Units", "autoStartXY": False, "rawValue": start}
        if name != "Hundreds":
            fields.update({"sendValueToNext": True, "sendRaw": True, "nextDigit": at("Counter/" + names[i - 1])})
        cells.append(ui(name, rect((0, 0.5), (0, 0.5), (14 + i * 74, 0), (66, 80)),
                        [{"type": "RawImage", "texture": "digits", "color": GAUGE_COLOR, "raycastTarget": False,
                          "uvRect": [0, 0, 1, 0.1]}, fields]))
    counter = [ui("Counter", rect((0.5, 1), (0.5, 0.5), (0, -190), (236, 100)),
                  [image([0, 0, 0, 0.6], "rounded", fields={"type": "Sliced"})], cells),
               ui("Window", rect((0.5, 1), (0.5, 0.5), (0, -190), (236, 4)), [image([1, 1, 1, 0.2])])]
    return card(at, "RollDigitIndicator", "an odometer: a digit rolls on after a 9", 2, 1, counter, [
        caption("value  0 .. 999", 60),
        bottom_slider(at, "Slider", 60, 0, 999, start,
                      [value_call(at("Counter/Units"), "RollDigitIndicator", "setValue")])])


def build(_quad_test=None):
    styling = styling_panel(STYLING)
    children = [
        label("Title", "Instruments", rect((0, 1), (0, 1), (40, -24), (700, 70)), 54, WHITE, bold=True),
        label("Subtitle", "drag a slider to move its gauge", rect((0, 1), (0, 1), (420, -44), (600, 40)), 26,
              DIM, outline=False),
        button("Back", "Back", rect((1, 1), (1, 1), (-40, -30), (180, 60)),
               [call(roots.SCENE_LOADER, "loadscene", "LoadScene", "menu")], 30),
        arrow_card(GALLERY.child("Arrow")), circle_card(GALLERY.child("Circle")),
        compass_card(GALLERY.child("Compass")), needle_card(GALLERY.child("Needle")),
        pointer_card(GALLERY.child("Pointer")), digits_card(GALLERY.child("Digits")),
    ]
    if styling is not None:
        children.append(styling)
    canvas = obj(GALLERY.name, components=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}, menu_key()],
        children=children)
    return {
        "objects": [
            obj(roots.MAIN_CAMERA, [0, 1, -10], tag="MainCamera", components=[
                {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.07, 0.09, 0.13, 1]}]),
            canvas,
        ] + services(),
    }
