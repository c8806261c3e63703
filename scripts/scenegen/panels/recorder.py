"""The recorder's buttons: record, stop, and the replay drone's load, play and unload."""
from .. import roots
from ..widgets import DIM, button, call, label, panel_image, rect, ui
from . import message


def build(at, message_at):
    b = lambda name, cap, y, calls: button(name, cap, rect((0, 1), (0, 1), (14, y), (212, 46)), calls, 24)
    replay = roots.REPLAY_DRONE
    say = lambda text: message.say(message_at, text)
    return ui(at.name, rect((0, 0.5), (0, 0.5), (24, 20), (240, 360)), [panel_image()], [
        label("Title", "RECORDER", rect((0, 1), (0, 1), (18, -12), (200, 30)), 22, DIM, bold=True),
        b("Record", "Record", -46, [call(roots.RECORDER, "FlightRecorder", "StartRecording"),
                                    message.say(message_at, "Recording...", seconds_quick=False)]),
        b("Stop", "Stop", -98, [call(roots.RECORDER, "FlightRecorder", "StopRecording"),
                                say("Flight saved: name it at the top")]),
        # The loader says itself what came of the load.
        b("LoadLast", "Load last", -150, [call(replay, "LastFlightLoader", "LoadLastFlight")]),
        b("Play", "Play", -202, [call(replay, "GameObject", "SetActive", True),
                                 call(replay, "FlightRecorderPlayback", "StartPlayback")]),
        b("Unload", "Unload", -254, [call(replay, "FlightRecorderPlayback", "UnloadFlight"),
                                     call(replay, "GameObject", "SetActive", False), say("Flight unloaded")]),
        label("Hint", "replays fly the blue drone", rect((0, 0), (0, 0), (14, 12), (226, 30)), 17, DIM,
              outline=False),
    ])
