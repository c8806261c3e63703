"""The quadcopter of quad_test.json and the puppets built from it."""
import copy
import json

from . import roots
from .files import SCENES
from .jsonfmt import r
from .objects import mesh, obj


def load_quad_test():
    return json.loads((SCENES / "quad_test.json").read_text())


def quadcopter(quad_test, position, yaw=0):
    """The tuned drone of quad_test.json, with spinning blades and the recorder's capture."""
    q = copy.deepcopy(next(o for o in quad_test["objects"] if o["name"] == roots.QUADCOPTER))
    q["position"] = r(position)
    if yaw:
        q["euler"] = [0, yaw, 0]
    q["report"] = True
    blades = []
    for child in q["children"]:
        if child["name"] in ("FrontLeft", "FrontRight", "RearRight", "RearLeft"):
            x, y, z = child["position"]
            blades.append(obj("Blade " + child["name"], [x, 0.088, z], scale=[0.30, 0.006, 0.035],
                              components=[mesh("Box", "Blade")]))
    q["children"] += blades
    q["components"].append({"type": "DronePropelers", "elisa": ["./" + b["name"] for b in blades],
                            "idleRotationSpeed": 900, "movingRotationSpeed": 2100})
    q["components"].append({"type": "FlightRecorderPlayback"})
    return q


def replay_drone(quad_test):
    """A see-through puppet that replays a loaded flight beside the live drone.

    Kinematic and in custom-feed mode from the start, so that even before a
    flight is loaded it neither falls nor reads the pilot's sticks; no
    colliders and no "Player" tag, so it never passes gates or hits the
    live drone."""
    live = next(o for o in quad_test["objects"] if o["name"] == roots.QUADCOPTER)
    movement = copy.deepcopy(next(c for c in live["components"] if c["type"] == "DroneMovement"))
    movement.update({"mainCamera": roots.MAIN_CAMERA, "customFeed": True, "joystick_turned_on": False,
                     "inputEditorSelection": 0})
    props = [obj(c["name"], c["position"]) for c in live["children"]
             if c["name"] in ("FrontLeft", "FrontRight", "RearRight", "RearLeft")]
    return obj(roots.REPLAY_DRONE, [-3, 0.02, 0], active=False, components=[
        {"type": "Rigidbody", "mass": 1, "isKinematic": True, "useGravity": False},
        mesh("Quadcopter", "Ghost"),
        movement,
        {"type": "FlightRecorderPlayback"},
        # The recorder panel's "Load last": the newest record of the records folder.
        {"type": "LastFlightLoader"},
    ], children=props)


def attract_drone(quad_test):
    """The menu's drone: the race's first gates flown over and over from a shipped record.

    Built like the replay drone (kinematic, custom feed, no colliders, no
    "Player" tag), but opaque, with spinning blades, and active from the start."""
    drone = replay_drone(quad_test)
    drone.update({"name": "Display Drone", "position": [0, 0.02, 0], "active": True})
    drone["components"] = [c for c in drone["components"] if c["type"] != "LastFlightLoader"]
    next(c for c in drone["components"] if c["type"] == "MeshRenderer")["materials"] = ["DroneBody"]
    # The menu's camera stands still: no chase camera for the drone to drive.
    next(c for c in drone["components"] if c["type"] == "DroneMovement")["mainCamera"] = None
    blades = []
    for child in drone["children"]:
        x, y, z = child["position"]
        blades.append(obj("Blade " + child["name"], [x, 0.088, z], scale=[0.30, 0.006, 0.035],
                          components=[mesh("Box", "Blade")]))
    drone["children"] += blades
    drone["components"] += [
        {"type": "DronePropelers", "elisa": ["./" + b["name"] for b in blades],
         "idleRotationSpeed": 900, "movingRotationSpeed": 2100},
        # Written by a headless race run with the demo pilot: lift-off and the first four gates.
        {"type": "AttractFlight", "record": "records/menu_flight.txt", "pauseSeconds": 1.5}]
    return drone
