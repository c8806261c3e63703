"""The rates page: per flight profile a sensitivity factor and an expo, the curve they make, and a reset."""
from . import settings_controls as c
from ..widgets import DIM, button, call, image, label, rect, ui

PROFILES = [("Advanced", "advanced"), ("Intermediate", "intermediate"), ("Beginner", "beginner")]
WIDTHS = (280, 480, 160)


def profile_block(at, index, caption, key_name):
    block = at.child(caption)
    y = -90 - index * 220
    return ui(caption, rect((0, 1), (0, 1), (40, y), (1520, 200)), [], [
        label("Caption", caption.upper(), rect((0, 1), (0, 1), (0, 0), (400, 36)), 26, DIM, bold=True),
        c.slider_row(block, "Factor", "Sensitivity", "rates.%s.factor" % key_name, (0, -44), "0.00", "x",
                     widths=WIDTHS),
        c.slider_row(block, "Expo", "Expo", "rates.%s.expo" % key_name, (0, -116), "0.00", widths=WIDTHS),
        button("Reset", "Reset profile", rect((0, 1), (0, 1), (960, -54), (230, 56)),
               [call(c.SETTINGS, "PlayerSettings", "ResetProfile", index)], 24),
        # Stick deflection across, rate up: the player's curve over the shipped one (faint).
        ui("Plot", rect((1, 1), (1, 1), (0, 0), (300, 196)),
           [image([0.02, 0.03, 0.06, 0.6], "rounded", fields={"type": "Sliced"})], [
               ui("Curve", rect((0, 0), (0.5, 0.5), (0, 0), (-16, -16), anchor_max=(1, 1)),
                  [{"type": "RateCurvePlot", "profile": index, "color": [0.30, 0.62, 1.0, 1],
                    "raycastTarget": False}])]),
    ])


def build(at):
    return c.page(at, "Rates", [profile_block(at, i, caption, key) for i, (caption, key) in enumerate(PROFILES)])
