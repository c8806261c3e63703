"""Buttons that show the keyboard and controller focus, and the group that moves it."""
from ..widgets import button

# The tint multiplies the button's colour: a dim normal state leaves room for
# a focused one that stands out.
FOCUS_COLORS = {"normalColor": [0.62, 0.62, 0.62, 1], "highlightedColor": [0.8, 0.8, 0.8, 1],
                "selectedColor": [1, 1, 1, 1], "pressedColor": [0.5, 0.5, 0.5, 1]}
FOCUS_BUTTON = (0.30, 0.44, 0.66, 0.96)


def focus_button(name, caption, layout, calls, size=30, color=FOCUS_BUTTON):
    b = button(name, caption, layout, calls, size, color)
    next(c for c in b["components"] if c["type"] == "Button")["colors"] = dict(FOCUS_COLORS)
    return b


def focus_group(first=None, also=()):
    """Arrow keys, Tab, the D-pad and the left stick move the focus among the controls below (and below the
    panels `also`); Return or A presses."""
    c = {"type": "FocusGroup"}
    if first:
        c["firstSelected"] = first
    if also:
        c["alsoControlsBelow"] = list(also)
    return c
