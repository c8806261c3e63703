"""The flight scenes' HUD, the managers that fill it from the drone, and the recorder bound to it."""
from . import roots
from .objects import obj
from .panels import (flight, help_panel, lap, message, pause, recorder as recorder_panel, save, settings_screen, status,
                     sticks)

LAP = roots.HUD.child("LapPanel")
MESSAGE = roots.HUD.child("Message")
STATUS = roots.HUD.child("StatusPanel")
STICKS = roots.HUD.child("SticksPanel")
FLIGHT = roots.HUD.child("FlightPanel")
RECORDER_PANEL = roots.HUD.child("RecorderPanel")
SAVE = roots.HUD.child("SavePanel")
HELP = roots.HUD.child("Help")
PAUSE = roots.HUD.child("Pause")
SETTINGS = roots.HUD.child("Settings")


def hud(race):
    children = []
    if race:
        children.append(lap.build(LAP))
    children += [message.build(MESSAGE), pause.pause_button(roots.HUD()), status.build(STATUS), sticks.build(STICKS), flight.build(FLIGHT),
                 recorder_panel.build(RECORDER_PANEL, MESSAGE), save.build(SAVE), help_panel.hint()]
    goal = ("Fly through the green gate; the yellow one is next. The clock starts at the first gate "
            "and stops at the last.") if race else \
        "Free flight: no clock, no gates. Fly between the towers, under the bridges, around the slalom."
    children.append(help_panel.build(HELP, goal))
    # Over everything else: the pause panel, and the settings screen it opens.
    children += [pause.build(PAUSE, roots.HUD(), with_laps=race), settings_screen.build(SETTINGS, [PAUSE()])]
    return obj(roots.HUD.name, components=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
        help_panel.key(HELP), pause_menu()], children=children)


def pause_menu():
    """Escape or controller Start pauses the flight and shows the pause panel."""
    return {"type": "PauseMenu", "panel": PAUSE(), "settings": SETTINGS()}


def upright_hint():
    """The message that says how to turn a drone upright that lies on its back."""
    return obj("Upright Hint", components=[{"type": "UprightHint", "drone": roots.QUADCOPTER}])


def telemetry():
    """The managers that fill the HUD from the live drone."""
    drone = roots.QUADCOPTER
    return obj("Telemetry", components=[
        sticks.bar_manager(STICKS, drone),
        flight.motor_manager(FLIGHT, drone),
        sticks.stick_manager(STICKS, drone),
    ] + flight.managers(FLIGHT, drone) + status.managers(STATUS, drone))


def recorder():
    return obj(roots.RECORDER, components=[
        {"type": "FlightRecorder", "PlaybackScript": roots.QUADCOPTER,
         "_loadFlightStructure": save.recorder_fields(SAVE)}])
