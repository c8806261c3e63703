"""The controls, as the help panel shows them, and the key that shows it."""
from ..widgets import ACCENT, DIM, WHITE, label, panel_image, rect, ui


HELP_KEYS = [
    ("W / S  or  Up / Down", "pitch: fly forward / back"),
    ("A / D  or  Left / Right", "roll: slide left / right"),
    ("I", "throttle up (let go to sink)"),
    ("J / L", "turn left / right"),
    ("0", "input: joystick (keys work too) / keyboard"),
    ("1  2  3", "profile: advanced / intermediate / beginner"),
    ("V", "first-person / chase view"),
    ("G", "best-lap ghost on / off"),
    ("Mouse: left button", "press the on-screen buttons"),
    ("Mouse wheel", "chase camera distance"),
    ("Space", "turn the drone upright"),
    ("Return", "restart the scene"),
    ("H", "show / hide this help"),
    ("Escape", "pause: resume, restart, settings, menu"),
    ("F11  /  F1", "full screen  /  quit"),
]


HELP_PAD = [
    ("Left stick", "pitch and roll"),
    ("Right stick", "up: throttle, sideways: turn"),
    ("A  /  B  /  Y", "restart  /  upright  /  view"),
    ("Back  /  Start", "help  /  pause"),
]


def rows(prefix, table, x, key_width, action_x, action_width, top, row=29):
    """One key label and one action label per row of `table`, from `top` down (names prefix + " 3" etc.)."""
    labels = []
    for i, (keys, action) in enumerate(table):
        y = top - i * row
        labels.append(label("%s %d" % (prefix, i), keys, rect((0, 1), (0, 1), (x, y), (key_width, row)), 21, ACCENT,
                            "MiddleLeft", True, outline=False, horizontalOverflow="Overflow"))
        labels.append(label("%s %d" % ("Action" if prefix == "Key" else prefix + " Action", i), action,
                            rect((0, 1), (0, 1), (action_x, y), (action_width, row)), 21, WHITE, "MiddleLeft",
                            outline=False, horizontalOverflow="Overflow"))
    return labels


def build(at, extra_line, panel_y=42):
    """The controls, one row per key; sized to sit between the top and bottom HUD panels."""
    top = -116
    labels = rows("Key", HELP_KEYS, 36, 300, 330, 440, top) + rows("Pad", HELP_PAD, 800, 170, 960, 300, top)
    return ui(at.name, rect((0.5, 0.5), (0.5, 0.5), (40, panel_y), (1280, 580)),
              [panel_image([0.02, 0.03, 0.06, 0.9])], [
                  label("Title", "CONTROLS", rect((0, 1), (0, 1), (36, -20), (400, 48)), 34, ACCENT, bold=True,
                        outline=False),
                  label("Close", "H or controller Back closes this", rect((1, 1), (1, 1), (-36, -28), (520, 36)),
                        20, DIM, "UpperRight", outline=False),
                  label("KeyboardCaption", "KEYBOARD", rect((0, 1), (0, 1), (36, -78), (300, 30)), 20, DIM,
                        bold=True, outline=False),
                  label("PadCaption", "CONTROLLER", rect((0, 1), (0, 1), (800, -78), (300, 30)), 20, DIM,
                        bold=True, outline=False),
                  label("Goal", extra_line, rect((0, 0), (0, 0), (800, 30), (440, 250)), 21, WHITE, outline=False),
              ] + labels, active=False)


def hint():
    return label("HelpHint", "H: help and controls", rect((0.5, 0), (0.5, 0), (0, 20), (500, 34)), 22, DIM,
                 "MiddleCenter")


def key(at, swapped=()):
    """H toggles the help panel, and the objects in `swapped` the other way (they make room for it)."""
    return {"type": "KeyListener", "keyPressed": ["H", "JoystickButton6"],
            "actions": {"toggleObjs": [at()] + list(swapped)}}
