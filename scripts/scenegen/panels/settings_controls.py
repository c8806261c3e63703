"""The controls of the settings pages: a captioned slider or switch bound to one stored setting."""
from ..player_settings import SETTINGS
from ..widgets import DIM, WHITE, call, fill_parent, label, rect, ui

CAPTION_WIDTH = 380
SLIDER_WIDTH = 640
VALUE_WIDTH = 200
ROW_HEIGHT = 64
TRACK = [0.16, 0.22, 0.32, 0.95]
FILL = [0.30, 0.62, 1.0, 0.95]
HANDLE = [0.92, 0.95, 1.0, 1]


def slider_row(at, name, caption, key, pos, pattern="0", unit="", zero_text="", widths=None):
    """A row at `pos` (its top left in the page): caption, slider and the value it holds."""
    caption_w, slider_w, value_w = widths or (CAPTION_WIDTH, SLIDER_WIDTH, VALUE_WIDTH)
    row = at.child(name)
    slider = row.child("Slider")
    binding = {"type": "SettingSlider", "key": key, "valueText": row("Value"), "valuePattern": pattern}
    if unit:
        binding["unit"] = unit
    if zero_text:
        binding["zeroText"] = zero_text
    return ui(name, rect((0, 1), (0, 1), pos, (caption_w + slider_w + value_w, ROW_HEIGHT)), [], [
        label("Caption", caption, rect((0, 0.5), (0, 0.5), (0, 0), (caption_w - 20, ROW_HEIGHT)), 30, WHITE,
              "MiddleLeft"),
        ui("Slider", rect((0, 0.5), (0, 0.5), (caption_w, 0), (slider_w, 18)),
           [{"type": "Image", "sprite": "rounded", "fields": {"type": "Sliced"}, "color": TRACK},
            {"type": "Slider", "fillRect": slider("Fill Area/Fill"), "handleRect": slider("Handle Area/Handle")},
            binding], [
               ui("Fill Area", fill_parent(), [], [
                   ui("Fill", rect((0, 0), (0, 0.5), (0, 0), (0, 0), anchor_max=(0, 1)),
                      [{"type": "Image", "sprite": "rounded", "fields": {"type": "Sliced"}, "color": FILL,
                        "raycastTarget": False}])]),
               ui("Handle Area", fill_parent(), [], [
                   ui("Handle", rect((0, 0), (0.5, 0.5), (0, 0), (30, 30), anchor_max=(0, 1)),
                      [{"type": "Image", "sprite": "rounded", "fields": {"type": "Sliced"}, "color": HANDLE,
                        "raycastTarget": False}])]),
           ]),
        label("Value", "", rect((1, 0.5), (1, 0.5), (0, 0), (value_w - 20, ROW_HEIGHT)), 30, WHITE, "MiddleRight"),
    ])


def toggle_row(at, name, caption, key, pos, on_text="On", off_text="Off"):
    """A row at `pos`: caption and a switch button that shows the setting's state."""
    row = at.child(name)
    return ui(name, rect((0, 1), (0, 1), pos, (CAPTION_WIDTH + SLIDER_WIDTH + VALUE_WIDTH, ROW_HEIGHT)), [], [
        label("Caption", caption, rect((0, 0.5), (0, 0.5), (0, 0), (CAPTION_WIDTH - 20, ROW_HEIGHT)), 30, WHITE,
              "MiddleLeft"),
        ui("Switch", rect((0, 0.5), (0, 0.5), (CAPTION_WIDTH, 0), (180, 52)),
           [{"type": "Image", "sprite": "rounded", "fields": {"type": "Sliced"}, "color": TRACK},
            {"type": "Button", "onClick": [call(row("Switch"), "SettingToggle", "Toggle")]},
            {"type": "SettingToggle", "key": key, "valueText": row("Switch/Label"), "onText": on_text,
             "offText": off_text}],
           [label("Label", off_text, fill_parent(), 28, WHITE, "MiddleCenter", outline=False)]),
    ])


def page(at, title, children):
    """The page: 1600 x 760 reference pixels at the centre of its parent, its title at the top left."""
    return ui(at.name, rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1600, 760)), [],
              [label("Title", title, rect((0, 1), (0, 1), (40, -20), (900, 56)), 40, WHITE, bold=True)] + children)


def note(name, text, pos, width=1500):
    return label(name, text, rect((0, 1), (0, 1), pos, (width, 40)), 24, DIM)
