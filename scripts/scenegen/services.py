"""The scene services every flight scene has."""
from . import roots
from .objects import obj
from .panels import message


def services():
    """Sound player, scene loader and developer keys."""
    return [
        obj(roots.SOUND_PLAYER, components=[
            {"type": "AudioSource", "volume": 0.8, "playOnAwake": False},
            {"type": "SndPlayer", "sounds": ["ui_hover", "ui_click", "gate_chime", "bump", "hit"], "volume": 0.8}]),
        obj(roots.SCENE_LOADER, components=[{"type": "loadscene"}]),
        obj("Debug Tools", components=[{"type": "DebugTools", "awakeFrameRate": 60, "superSize": 1}]),
    ]


def menu_key():
    """Escape (controller Start) back to the menu, for scenes that are not flights (a flight pauses instead)."""
    return {"type": "KeyListener", "keyPressed": ["Escape", "JoystickButton7"],
            "actions": {"sendMsg": True, "stringMsg": "LoadScene", "argument": "menu",
                        "sendMsgTargets": [roots.SCENE_LOADER]}}


def welcome(message_at, text):
    """A first message, a few seconds after the scene starts."""
    return obj("Welcome", components=[
        {"type": "ActionEvents", "modeReceiver": "OnEnable", "actions": message.on_enable(message_at, text)}])
