"""The assisted scene's on-screen buttons, its battery slider and its help panel.

Flight buttons stand in a column at the right edge, above the pitch-and-roll
stick of a phone; the display's styling switches in a row at the top left."""
from .help_panel import rows as help_rows
from ..slider import slider, value_call
from ..widgets import ACCENT, DIM, WHITE, button, call, label, panel_image, rect, ui

DRONE_SCRIPT = "DroneMainScript"
HUD_SCRIPT = "DroneHUD"

# One row per control; the README's controls table has the same rows.
HELP_ROWS = [
    ("W / S", "pitch: nose down (forward) / nose up"),
    ("A / D", "roll left / right"),
    ("Q / E", "turn left / right"),
    ("R  (F cuts)", "throttle: hold R to climb, let go to sink"),
    ("Space", "recover: upright, unblocked"),
    ("Backspace", "mode: Manual, FlyByWire, Arcade"),
    ("C", "next camera: chase, cockpit, ground"),
    ("Tab", "lock the mouse: it then pitches and rolls"),
    ("G  /  PgUp  PgDn", "gear  /  flaps up, down"),
    ("T", "reset the display"),
    ("H", "show / hide this help"),
    ("Escape", "back to the menu"),
]

PAD_ROWS = [
    ("Left stick", "pitch and roll"),
    ("Right stick", "throttle and turn"),
    ("  its centre", "hover (in Arcade)"),
    ("Button 1 / 2 / 3", "recover / mode / camera"),
]


def flight_buttons(at, drone, hud_full, layouts):
    """The right-hand column: recover (it flashes while the drone is blocked), mode, camera,
    display on/off, display layout, flaps and gear, and the battery slider."""
    here = at
    full_switch, minimal_switch = layouts
    w, h, gap = 200, 46, 8
    column = [
        ("Recover", "RECOVER", [call(drone, DRONE_SCRIPT, "recoverAttitude")]),
        ("Mode", "MODE", [call(drone, DRONE_SCRIPT, "toogleArcade")]),
        ("Camera", "CAMERA", [call(drone, DRONE_SCRIPT, "changeCamera")]),
        ("Display", "DISPLAY ON/OFF", [call(hud_full, HUD_SCRIPT, "toogleMFD")]),
        ("Full", "FULL DISPLAY", [call(full_switch, "ActionEvents", "run")]),
        ("Minimal", "MINIMAL DISPLAY", [call(minimal_switch, "ActionEvents", "run")]),
        ("Gear", "GEAR", [call(hud_full, HUD_SCRIPT, "toogleGear")]),
    ]
    # Always on show: the welcome line soon gives way to other messages.
    children = [label("Help Hint", "H: help and controls", rect((1, 1), (1, 1), (-24, -102), (w, 30)), 18, DIM,
                      "MiddleCenter")]
    for i, (name, caption, calls) in enumerate(column):
        b = button(name, caption, rect((1, 1), (1, 1), (-24, -140 - i * (h + gap)), (w, h)), calls, 20)
        if name == "Recover":
            b["components"].append({"type": "FlashImg", "flashOnEnable": False, "speed": 3,
                                    "normalColor": [0.16, 0.22, 0.32, 0.92], "flashColor": [1.0, 0.3, 0.2, 1]})
        children.append(b)
    y = -140 - len(column) * (h + gap)
    children += [
        button("Flaps Up", "FLAPS -", rect((1, 1), (1, 1), (-24 - w / 2 - 4, y), (w / 2 - 4, h)),
               [call(hud_full, HUD_SCRIPT, "flapsUp")], 20),
        button("Flaps Down", "FLAPS +", rect((1, 1), (1, 1), (-24, y), (w / 2 - 4, h)),
               [call(hud_full, HUD_SCRIPT, "flapsDown")], 20),
        label("Battery Caption", "BATTERY", rect((1, 1), (1, 1), (-24, y - h - 6), (w, 24)), 18, DIM,
              "MiddleCenter", outline=False),
        slider("Battery", here, rect((1, 1), (1, 1), (-24, y - h - 34), (w, 30)), 0, 1, 0.95,
               [value_call(drone, DRONE_SCRIPT, "setBattery")]),
    ]
    return children


def styling_buttons(hud_full):
    """The display's styling switches, along the top left."""
    w, h = 150, 40
    row = [
        ("Gauge Colour", "GAUGES", [call(hud_full, HUD_SCRIPT, "setGaugesColor", -1)]),
        ("Text Colour", "TEXT", [call(hud_full, HUD_SCRIPT, "setTextColor", -1)]),
        ("Outline On", "OUTLINE", [call(hud_full, HUD_SCRIPT, "setTextOutline", True)]),
        ("Outline Off", "NO OUTLINE", [call(hud_full, HUD_SCRIPT, "setTextOutline", False)]),
        ("Panels Off", "CLEAR", [call(hud_full, HUD_SCRIPT, "setBackgroundBlack", True)]),
        ("Panels On", "PANELS", [call(hud_full, HUD_SCRIPT, "setBackgroundBlack", False)]),
    ]
    return [button(name, caption, rect((0, 1), (0, 1), (24 + i * (w + 6), -24), (w, h)), calls, 18)
            for i, (name, caption, calls) in enumerate(row)]


def help_panel(at):
    top = -104
    rows = (help_rows("Key", HELP_ROWS, 36, 260, 300, 460, top, 30) +
            help_rows("Pad", PAD_ROWS, 800, 200, 1000, 260, top, 30))
    goal = ("Arcade holds the height at mid throttle and levels itself; FlyByWire levels itself but needs "
            "the throttle; Manual leaves everything to you. Land on the pads, keep out of the red hazard "
            "zone (it breaks the propellers) and watch the battery.")
    return ui(at.name, rect((0.5, 0.5), (0.5, 0.5), (0, 20), (1280, 520)), [panel_image([0.02, 0.03, 0.06, 0.92])], [
        label("Title", "ASSISTED FLIGHT: CONTROLS", rect((0, 1), (0, 1), (36, -18), (700, 48)), 32, ACCENT,
              bold=True, outline=False),
        label("Close", "H closes this", rect((1, 1), (1, 1), (-36, -26), (400, 36)), 20, DIM, "UpperRight",
              outline=False),
        label("Keyboard Caption", "KEYBOARD", rect((0, 1), (0, 1), (36, -70), (300, 30)), 20, DIM, bold=True,
              outline=False),
        label("Pad Caption", "CONTROLLER", rect((0, 1), (0, 1), (800, -70), (300, 30)), 20, DIM, bold=True,
              outline=False),
        label("Goal", goal, rect((0, 1), (0, 1), (800, -236), (440, 260)), 21, WHITE, outline=False),
    ] + rows, active=False)
