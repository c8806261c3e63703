"""Input kind, flight profile and frame rate, and the managers that fill them in."""
from ..objects import obj
from ..widgets import ACCENT, DIM, WHITE, label, panel_image, rect, shadow, text_comp, ui


def build(at):
    # The input and profile labels are drawn at a fixed font size of 60 by
    # their managers; half scale brings them to 30 canvas units.
    half = [0.5, 0.5, 1]
    return ui(at.name, rect((1, 1), (1, 1), (-24, -24), (380, 176)), [panel_image()], [
        label("InputCaption", "INPUT", rect((0, 1), (0, 1), (18, -14), (120, 30)), 22, DIM, bold=True),
        obj("InputKind", scale=half, components=[
            rect((1, 1), (1, 1), (-18, -10), (460, 72)), text_comp("Joystick", 60, WHITE, "UpperRight", True),
            shadow()]),
        label("ProfileCaption", "PROFILE", rect((0, 1), (0, 1), (18, -56), (140, 30)), 22, DIM, bold=True),
        obj("Profile", scale=half, components=[
            rect((1, 1), (1, 1), (-18, -52), (460, 72)), text_comp("Intermediate", 60, ACCENT, "UpperRight", True),
            shadow()]),
        label("Fps", "", rect((0, 1), (0, 1), (18, -98), (160, 30)), 22, DIM),
        label("Keys", "0 input   1 2 3 profile   H help", rect((0, 0), (0, 0), (18, 12), (350, 28)), 20, DIM),
    ])


def managers(at, drone):
    """The frame rate, input kind and profile managers, in that order."""
    return [
        {"type": "FPSManager", "_fpsText": at("Fps")},
        {"type": "InputTypeManager", "dms": drone, "controller": at("InputKind")},
        {"type": "ProfileModManager", "dms": drone, "profileType": at("Profile")},
    ]
