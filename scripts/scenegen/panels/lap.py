"""The lap clock and the best lap (race only)."""
from .. import roots
from ..widgets import ACCENT, DIM, WHITE, button, call, label, panel_image, rect, ui


def build(at):
    return ui(at.name, rect((0, 1), (0, 1), (24, -24), (420, 176)), [panel_image()], [
        label("LapCaption", "LAP", rect((0, 1), (0, 1), (20, -12), (200, 30)), 24, DIM, bold=True),
        label("Lap", "0.00 sec", rect((0, 1), (0, 1), (20, -40), (380, 64)), 52, WHITE, bold=True),
        label("BestCaption", "BEST", rect((0, 1), (0, 1), (20, -112), (90, 40)), 24, DIM, "MiddleLeft", True),
        label("Best", "--", rect((0, 1), (0, 1), (102, -112), (176, 40)), 30, ACCENT, "MiddleLeft", True),
        button("ClearBest", "Clear best", rect((1, 1), (1, 1), (-14, -114), (124, 38)),
               # The track keeps the best lap it loaded until the scene loads again, so
               # the race restarts: the panel shows no best and the next lap sets one.
               [call(roots.TRACK, "TrackManager", "DeleteBestLapTime"),
                call(roots.SCENE_LOADER, "loadscene", "LoadScene", "race")], 20),
    ])


def track_fields(at):
    """The track manager's fields that show the laps on this panel."""
    return {"bestLapTime_UI": at("Best"), "lapTime_UI": at("Lap")}
