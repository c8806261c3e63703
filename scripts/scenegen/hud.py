"""The flight scenes' HUD, the managers that fill it from the drone, and the recorder bound to it."""
from . import roots
from .objects import obj
from .panels import flight, help_panel, lap, message, recorder as recorder_panel, save, status, sticks
from .services import menu_key

LAP = roots.HUD.child("LapPanel")
MESSAGE = roots.HUD.child("Message")
STATUS = roots.HUD.child("StatusPanel")
STICKS = roots.HUD.child("SticksPanel")
FLIGHT = roots.HUD.child("FlightPanel")
RECORDER_PANEL = roots.HUD.child("RecorderPanel")
SAVE = roots.HUD.child("SavePanel")
HELP = roots.HUD.child("Help")


def hud(race):
    children = []
    if race:
        children.append(lap.build(LAP))
    children += [message.build(MESSAGE), status.build(STATUS), sticks.build(STICKS), flight.build(FLIGHT),
                 recorder_panel.build(RECORDER_PANEL, MESSAGE), save.build(SAVE), help_panel.hint()]
    goal = ("Fly through the green gate; the yellow one is next. The clock starts at the first gate "
            "and stops at the last.") if race else \
        "Free flight: no clock, no gates. Fly between the towers, under the bridges, around the slalom."
    children.append(help_panel.build(HELP, goal))
    return obj(roots.HUD.name, components=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
        help_panel.key(HELP), menu_key()], children=children)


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
