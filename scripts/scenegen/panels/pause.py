"""The pause panel: Resume, Restart, Settings and Menu over the held flight (and, in the race, the laps so far)."""
from .. import roots
from ..widgets import ACCENT, DIM, WHITE, button, call, image, label, panel_image, rect, ui
from .focus import focus_button, focus_group

BOX = (480, 560)


def build(at, pause_menu, with_laps):
    """The panel at `at`, switched on while paused; `pause_menu` is the path of the object with the PauseMenu."""
    box_x = -(BOX[0] / 2 + 20) if with_laps else 0
    menu = lambda method: [call(pause_menu, "PauseMenu", method)]
    rows = [("Resume", "Resume", menu("Resume")),
            ("Restart", "Restart", menu("Restart")),
            ("Settings", "Settings", menu("OpenSettings")),
            ("Menu", "Menu", [call(roots.SCENE_LOADER, "loadscene", "LoadScene", "menu")])]
    buttons = [focus_button(name, caption, rect((0.5, 1), (0.5, 1), (0, -110 - i * 100), (400, 80)), calls, 36)
               for i, (name, caption, calls) in enumerate(rows)]
    box = ui("Box", rect((0.5, 0.5), (0.5, 0.5), (box_x, 0), BOX), [panel_image([0.03, 0.05, 0.09, 0.9])], [
        label("Title", "PAUSED", rect((0.5, 1), (0.5, 1), (0, -24), (400, 64)), 48, ACCENT, "MiddleCenter", True,
              outline=False),
    ] + buttons + [
        label("Hint", "Escape or controller Start: resume", rect((0.5, 0), (0.5, 0), (0, 24), (440, 36)), 22, DIM,
              "MiddleCenter", outline=False),
    ])
    children = [box]
    if with_laps:
        children.append(ui("Laps", rect((0.5, 0.5), (0.5, 0.5), (BOX[0] / 2 + 20, 0), BOX),
                           [panel_image([0.03, 0.05, 0.09, 0.9])], [
            label("Caption", "LAPS THIS SESSION", rect((0.5, 1), (0.5, 1), (0, -30), (420, 44)), 30, ACCENT,
                  "MiddleCenter", True, outline=False),
            label("List", "No laps yet", rect((0.5, 1), (0.5, 1), (0, -100), (400, 400)), 30, WHITE, "UpperLeft",
                  outline=False),
        ]))
    return ui(at.name, rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(1, 1)),
              [image([0, 0, 0, 0.55], raycastTarget=True), focus_group(at("Box/Resume"))], children, active=False)


def pause_button(pause_menu):
    """The button that pauses a flight for a mouse or a finger (keys and controllers have Escape and Start)."""
    return button("PauseButton", "Pause", rect((0.5, 1), (0.5, 1), (0, -24), (160, 56)),
                  [call(pause_menu, "PauseMenu", "Pause")], 26)


def lap_list(at, track):
    """The LapList that fills the panel's list (on an object that is always on, to hear every lap)."""
    return {"type": "LapList", "track": track, "list": at("Laps/List"), "shown": 8}
