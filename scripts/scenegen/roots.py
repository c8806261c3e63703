"""The root objects of a flight scene that other pieces call or bind to, by name.

Each name is given here once; the piece that builds the object and every
piece that names it read it from here."""
from .places import Place

QUADCOPTER = "Quadcopter"
REPLAY_DRONE = "Replay Drone"
RECORDER = "Recorder"
TRACK = "TrackManager"
LAP_COMPLETE = "GameOver"
MAIN_CAMERA = "Main Camera"
SCENE_LOADER = "Scene Loader"
SOUND_PLAYER = "Sound Player"
HUD = Place("HUD")
