#!/usr/bin/env python3
"""Writes the game's scenes: assets/scenes/race.json, freeflight.json and menu.json.

The committed JSON files are what the game loads; this script is how they are
made, so the gate ring, its guide-line anchors and the HUD stay consistent
between the scenes. The quadcopter (body, colliders, tuning and its three
profiles) is copied from quad_test.json, so there is one place to tune it.

    scripts/make_race_scene.py            # rewrite the three scenes
    scripts/make_race_scene.py --check    # exit 1 if a committed scene is stale
"""
import argparse
import copy
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "assets" / "scenes"

# ---------------------------------------------------------------- formatting


def dump(value, indent=0, width=118):
    """JSON with short containers on one line and long ones broken up, two spaces a level."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + dump(v, indent + 2, width) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def r(x, digits=3):
    """Rounds a number (or the numbers of a list) for stable, short output."""
    if isinstance(x, (list, tuple)):
        return [r(v, digits) for v in x]
    v = round(float(x), digits)
    return int(v) if v == int(v) and abs(v) < 1e6 else v


# ---------------------------------------------------------------- scene pieces


def obj(name, position=None, euler=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = r(position)
    if euler is not None:
        o["euler"] = r(euler)
    if scale is not None:
        o["scale"] = r(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, material, **fields):
    c = {"type": "MeshRenderer", "mesh": kind, "materials": [material]}
    c.update(fields)
    return c


def solid(name, kind, material, position, scale, euler=None, collider=True):
    comps = []
    if collider:
        comps.append({"type": "CapsuleCollider"} if kind == "Cylinder" else {"type": "BoxCollider"})
    comps.append(mesh(kind, material))
    return obj(name, position, euler, scale, comps)


# ---- UI

WHITE = [1, 1, 1, 1]
DIM = [0.78, 0.84, 0.92, 1]
ACCENT = [1.0, 0.78, 0.18, 1]
PANEL = [0.03, 0.05, 0.09, 0.55]


def rect(anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(100, 100), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": r(list(anchor)), "anchorMax": r(list(anchor_max or anchor)),
            "pivot": r(list(pivot if pivot is not None else anchor)), "anchoredPosition": r(list(pos)),
            "sizeDelta": r(list(size))}


def fill_parent():
    return rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(1, 1))


def ui(name, layout, components=(), children=(), **extra):
    return obj(name, components=[layout] + list(components), children=list(children), **extra)


def text_comp(text, size, color=WHITE, align="UpperLeft", bold=False, **fields):
    c = {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    c.update(fields)
    return c


def shadow(distance=1.5):
    return {"type": "Outline", "effectColor": [0, 0, 0, 0.75], "effectDistance": [distance, -distance]}


def label(name, text, layout, size, color=WHITE, align="UpperLeft", bold=False, outline=True, active=None,
          **fields):
    comps = [text_comp(text, size, color, align, bold, **fields)]
    if outline:
        comps.append(shadow())
    if active is None:
        return ui(name, layout, comps)
    return ui(name, layout, comps, active=active)


def panel_image(color=PANEL, sprite="rounded"):
    return {"type": "Image", "sprite": sprite, "fields": {"type": "Sliced"}, "color": color, "raycastTarget": False}


def image(color, sprite="", **fields):
    c = {"type": "Image", "color": color, "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    c.update(fields)
    return c


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if isinstance(arg, bool):
        c.update({"argument": "Bool", "boolArgument": arg})
    elif isinstance(arg, int):
        c.update({"argument": "Int", "intArgument": arg})
    elif isinstance(arg, str):
        c.update({"argument": "String", "stringArgument": arg})
    return c


CLICK = call("Sound Player", "SndPlayer", "clickGuiSnd")


def say(text, seconds_quick=True):
    return call("HUD/Message", "DisplayMsg", "displayQuickMsg" if seconds_quick else "displayMsg", text)


def button(name, caption, layout, calls, size=26, color=(0.16, 0.22, 0.32, 0.92)):
    return ui(name, layout,
              [{"type": "Image", "sprite": "rounded", "fields": {"type": "Sliced"}, "color": list(color)},
               {"type": "Button", "onClick": [CLICK] + calls}],
              [label("Label", caption, fill_parent(), size, WHITE, "MiddleCenter", outline=False)])


# ---------------------------------------------------------------- materials

SKY_DAY = {"shader": "SkyGradient", "_TopColor": [0.22, 0.44, 0.82, 1], "_HorizonColor": [0.78, 0.86, 0.94, 1],
           "_BottomColor": [0.40, 0.44, 0.40, 1], "_Exponent": 0.7, "_SunColor": [1, 0.95, 0.82, 1],
           "_SunSize": 3}


def std(color, gloss=0.3, emission=None):
    m = {"shader": "Standard", "_Color": color, "_Glossiness": gloss}
    if emission:
        m["_EmissionColor"] = emission
    return m


GATE_INACTIVE = [0.30, 0.33, 0.40, 1]
GATE_NEXT = [1.0, 0.62, 0.05, 1]
GATE_ACTIVE = [0.10, 1.0, 0.32, 1]

WORLD_MATERIALS = {
    "Sky": SKY_DAY,
    "Grass": {"shader": "Grid", "_Color": [0.38, 0.53, 0.31, 1], "_LineColor": [0.10, 0.18, 0.08, 0.38],
              "_GridSpacing": 1, "_MajorEvery": 10, "_Glossiness": 0.05},
    "Pad": std([0.22, 0.23, 0.26, 1], 0.2),
    "PadMark": {"shader": "Unlit", "_Color": [0.95, 0.78, 0.15, 1]},
    "DroneBody": std([0.95, 0.95, 0.98, 1], 0.6),
    "Blade": std([0.12, 0.12, 0.14, 1], 0.4),
    "Ghost": {"shader": "Unlit", "_Color": [0.35, 0.75, 1.0, 0.45], "_EmissionColor": [0.05, 0.15, 0.3, 1]},
    "Crate": std([0.72, 0.50, 0.28, 1], 0.15),
    "Concrete": std([0.70, 0.70, 0.72, 1], 0.1),
    "Brick": std([0.66, 0.32, 0.24, 1], 0.1),
    "Roof": std([0.28, 0.30, 0.36, 1], 0.3),
    "Wall": std([0.90, 0.87, 0.80, 1], 0.1),
    "Glass": std([0.45, 0.65, 0.85, 1], 0.9),
    "Trunk": std([0.42, 0.30, 0.20, 1], 0.05),
    "Leaves": std([0.20, 0.45, 0.20, 1], 0.05),
    "LeavesDark": std([0.14, 0.34, 0.18, 1], 0.05),
    "MastRed": std([0.86, 0.16, 0.12, 1], 0.3),
    "MastWhite": std([0.94, 0.94, 0.94, 1], 0.3),
    "Beacon": {"shader": "Unlit", "_Color": [1, 0.2, 0.1, 1], "_EmissionColor": [1, 0.1, 0, 1]},
    "Tank": std([0.62, 0.74, 0.80, 1], 0.5),
    "Steel": std([0.45, 0.47, 0.50, 1], 0.6),
    "Stripe": std([0.95, 0.80, 0.10, 1], 0.3),
    "Hay": std([0.86, 0.74, 0.40, 1], 0.05),
    "Cone": std([1.0, 0.45, 0.05, 1], 0.3),
    "GateNeon": std(GATE_INACTIVE, 0.6, GATE_INACTIVE),
    "Guide": {"shader": "Line", "_Color": [0.35, 0.85, 1.0, 0.85], "_FadeNear": 4},
}

# ---------------------------------------------------------------- the quadcopter


def load_quad_test():
    return json.loads((SCENES / "quad_test.json").read_text())


def quadcopter(quad_test, position, yaw=0):
    """The tuned drone of quad_test.json, with spinning blades and the recorder's capture."""
    q = copy.deepcopy(next(o for o in quad_test["objects"] if o["name"] == "Quadcopter"))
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
    live = next(o for o in quad_test["objects"] if o["name"] == "Quadcopter")
    movement = copy.deepcopy(next(c for c in live["components"] if c["type"] == "DroneMovement"))
    movement.update({"mainCamera": "Main Camera", "customFeed": True, "joystick_turned_on": False,
                     "inputEditorSelection": 0})
    props = [obj(c["name"], c["position"]) for c in live["children"]
             if c["name"] in ("FrontLeft", "FrontRight", "RearRight", "RearLeft")]
    return obj("Replay Drone", [-3, 0.02, 0], active=False, components=[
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


def main_camera(chase=(0, 2.4, -4.6), pitch=22):
    return obj("Main Camera", [0, chase[1], chase[2]], [pitch, 0, 0], tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.05, "farClipPlane": 900,
         "clearFlags": "Skybox", "backgroundColor": [0.55, 0.70, 0.88, 1]},
        {"type": "DroneCamera", "positionBehindDrone": list(chase), "cameraFollowPositionTime": 0.12,
         "positionInsideDrone": [0, 0.1, 0.24], "rotationInsideDrone": [-10, 0, 0]}])


def showcase_camera(offset, speed):
    """The intro: drawn over the follow camera (higher depth) until it removes itself."""
    return obj("Showcase Camera", list(offset), components=[
        {"type": "Camera", "fieldOfView": 60, "depth": 1, "nearClipPlane": 0.05, "farClipPlane": 900},
        {"type": "ShowoffCamera", "_transformToShow": "Quadcopter", "_positionInfront": list(offset),
         "_movementSpeed": speed}])


def services():
    """Sound player, scene loader, developer keys and the menu key."""
    return [
        obj("Sound Player", components=[
            {"type": "AudioSource", "volume": 0.8, "playOnAwake": False},
            {"type": "SndPlayer", "sounds": ["ui_hover", "ui_click", "gate_chime", "bump", "hit"], "volume": 0.8}]),
        obj("Scene Loader", components=[{"type": "loadscene"}]),
        obj("Debug Tools", components=[{"type": "DebugTools", "awakeFrameRate": 60, "superSize": 1}]),
    ]


def menu_key():
    return {"type": "KeyListener", "keyPressed": ["Escape", "JoystickButton7"],
            "actions": {"sendMsg": True, "stringMsg": "LoadScene", "argument": "menu",
                        "sendMsgTargets": ["Scene Loader"]}}


def help_key(panel="HUD/Help", swapped=()):
    """H toggles the help panel, and the objects in `swapped` the other way (they make room for it)."""
    return {"type": "KeyListener", "keyPressed": ["H", "JoystickButton6"],
            "actions": {"toggleObjs": [panel] + list(swapped)}}


# ---------------------------------------------------------------- world dressing


def tree(name, x, z, height, dark=False):
    trunk_h = height * 0.35
    crown = height * 0.42
    return obj(name, [x, 0, z], children=[
        solid("Trunk", "Cylinder", "Trunk", [0, trunk_h / 2, 0], [0.35 * height / 6, trunk_h / 2, 0.35 * height / 6]),
        obj("Crown", [0, trunk_h + crown * 0.55, 0], scale=[crown * 1.1, crown * 1.6, crown * 1.1],
            components=[mesh("Cone", "LeavesDark" if dark else "Leaves")]),
    ])


def house(name, x, z, yaw, w, d, h, wall="Wall"):
    return obj(name, [x, 0, z], [0, yaw, 0], children=[
        solid("Walls", "Box", wall, [0, h / 2, 0], [w, h, d]),
        obj("Roof", [0, h + 0.9, 0], [0, 0, 45], [2.4, 2.4, d * 1.04], [mesh("Box", "Roof")]),
        obj("Window L", [-w * 0.25, h * 0.55, -d / 2 - 0.01], scale=[w * 0.2, h * 0.25, 0.05],
            components=[mesh("Box", "Glass")]),
        obj("Window R", [w * 0.25, h * 0.55, -d / 2 - 0.01], scale=[w * 0.2, h * 0.25, 0.05],
            components=[mesh("Box", "Glass")]),
    ])


def radio_mast(name, x, z, height=42, sections=7):
    seg = height / sections
    kids = [solid("Section %d" % i, "Box", "MastRed" if i % 2 == 0 else "MastWhite",
                  [0, seg * (i + 0.5), 0], [1.4, seg, 1.4]) for i in range(sections)]
    kids.append(obj("Beacon", [0, height + 0.5, 0], scale=[1.2, 1.2, 1.2], components=[mesh("Sphere", "Beacon")]))
    kids.append(obj("Beacon Light", [0, height + 0.5, 0],
                    components=[{"type": "Light", "color": [1, 0.2, 0.1, 1], "intensity": 2, "range": 12}]))
    return obj(name, [x, 0, z], children=kids)


def water_tower(name, x, z):
    legs = [solid("Leg %d" % i, "Box", "Steel", [dx, 6, dz], [0.5, 12, 0.5])
            for i, (dx, dz) in enumerate([(-3, -3), (3, -3), (3, 3), (-3, 3)])]
    return obj(name, [x, 0, z], children=legs + [
        solid("Tank", "Cylinder", "Tank", [0, 15, 0], [9, 3, 9]),
        obj("Cap", [0, 19, 0], scale=[9.5, 3, 9.5], components=[mesh("Cone", "Steel")]),
    ])


def hangar(name, x, z, yaw):
    return obj(name, [x, 0, z], [0, yaw, 0], children=[
        solid("Body", "Box", "Steel", [0, 5, 0], [24, 10, 16]),
        obj("Roof", [0, 10, 0], [0, 0, 90], [6, 12, 16.4], [mesh("Cylinder", "Roof")]),
        obj("Door", [0, 4, -8.05], scale=[14, 8, 0.1], components=[mesh("Box", "Stripe")]),
    ])


def crate_stack(name, x, z, yaw, layout):
    kids = [solid("Crate %d" % i, "Box", "Crate", [dx, dy + 0.5, dz], [1, 1, 1], [0, rot, 0])
            for i, (dx, dy, dz, rot) in enumerate(layout)]
    return obj(name, [x, 0, z], [0, yaw, 0], children=kids)


def hay_bales(name, x, z, yaw, count=3):
    kids = [solid("Bale %d" % i, "Cylinder", "Hay", [i * 1.9 - (count - 1) * 0.95, 0.8, 0], [1.6, 0.9, 1.6],
                  [0, 0, 90]) for i in range(count)]
    return obj(name, [x, 0, z], [0, yaw, 0], children=kids)


def traffic_cones(name, points):
    return obj(name, children=[obj("Cone %d" % i, [x, 0.4, z], scale=[0.5, 0.8, 0.5],
                                   components=[mesh("Cone", "Cone")]) for i, (x, z) in enumerate(points)])


def landing_pad(position):
    return obj("Landing Pad", [position[0], 0.002, position[2]], scale=[2.4, 0.002, 2.4],
               components=[mesh("Cylinder", "Pad")],
               children=[obj("Mark", [0, 2, 0], scale=[0.75, 1, 0.75], components=[mesh("Torus", "PadMark")])])


def world_basics(size=40):
    return [
        obj("RenderSettings", components=[
            {"type": "RenderSettings", "skybox": "Sky", "ambientSkyColor": [0.55, 0.62, 0.72, 1],
             "ambientGroundColor": [0.30, 0.28, 0.24, 1], "fog": True, "fogColor": [0.70, 0.78, 0.88, 1],
             "fogDensity": 0.0035}]),
        obj("Sun", euler=[48, 32, 0], components=[
            {"type": "Light", "fields": {"type": "Directional"}, "color": [1, 0.96, 0.88, 1], "intensity": 0.95}]),
        obj("Ground", scale=[size, 1, size], components=[{"type": "PlaneCollider"}, mesh("Plane", "Grass")]),
    ]


# ---------------------------------------------------------------- the track

# Race order: (x, height, z[, yaw]); the ring runs clockwise seen from above,
# each gate facing along the ring unless its yaw is given. The lap starts at
# gate 0 and ends at gate 9, just before it, so the untimed run back to gate 0
# is short.
GATES = [
    (0, 3.0, 18),
    (7, 6.0, 42),
    (25, 9.0, 58),
    (49, 7.0, 60),
    (66, 5.0, 44),
    (69, 3.0, 20),
    (61, 2.5, -3),
    (42, 5.0, -17),
    (16, 6.0, -20, 270),   # heading west ...
    (3, 4.0, -7, 0),       # ... and 12 m on, north: the tight turn
]
ANCHOR_BEFORE = 5.0   # "p0" of the first gate, behind it
ANCHOR_AFTER = 4.0    # "p1" of every gate, past it


def headings(points):
    """Yaw of each gate in degrees (0 = +z, 90 = +x): along the ring's tangent."""
    out = []
    n = len(points)
    for i in range(n):
        if len(points[i]) > 3:
            out.append(points[i][3])
            continue
        (x0, _, z0), (x1, _, z1) = points[i - 1][:3], points[(i + 1) % n][:3]
        out.append(math.degrees(math.atan2(x1 - x0, z1 - z0)))
    return out


def forward(yaw):
    a = math.radians(yaw)
    return (math.sin(a), math.cos(a))


def to_local(yaw, dx, dz):
    """A world offset (x, z) in the axes of a gate turned by `yaw`."""
    fx, fz = forward(yaw)
    rx, rz = fz, -fx   # right axis
    return (dx * rx + dz * rz, dx * fx + dz * fz)


def control_point(start, start_dir, end, end_dir):
    """Where the exit line of one gate meets the entry line of the next (top view)."""
    sx, sz = start
    ex, ez = end
    ax, az = start_dir
    bx, bz = end_dir
    den = ax * bz - az * bx
    mid = ((sx + ex) / 2, (sz + ez) / 2)
    if abs(den) < 0.15:
        return mid
    t = ((ex - sx) * bz - (ez - sz) * bx) / den
    dist = math.hypot(ex - sx, ez - sz)
    if t <= 0 or t > dist:
        return mid
    return (sx + ax * t, sz + az * t)


def gate_template():
    return obj("Gate", children=[
        obj("NeonPipes", euler=[90, 0, 0], scale=[5.6, 2.8, 5.6], components=[mesh("Torus", "GateNeon")]),
        obj("NeonPole", [0, -15.5, 0], scale=[0.35, 12, 0.35],
            components=[{"type": "BoxCollider", "size": [1, 2, 1]}, mesh("Cylinder", "GateNeon")]),
        obj("Detector", components=[{"type": "BoxCollider", "size": [3.6, 3.6, 1.2]}, {"type": "WaypointDetector"}]),
        obj("lights", children=[
            obj("Left", [-2.2, 0, 0], components=[{"type": "Light", "color": GATE_INACTIVE, "intensity": 1.6,
                                                   "range": 8}]),
            obj("Right", [2.2, 0, 0], components=[{"type": "Light", "color": GATE_INACTIVE, "intensity": 1.6,
                                                    "range": 8}])]),
        obj("sound", components=[{"type": "AudioSource", "clip": "gate_chime", "volume": 0.5, "playOnAwake": False,
                                  "spatialBlend": 0.5, "minDistance": 4, "maxDistance": 60}]),
    ])


def track(points, extra=()):
    yaws = headings(points)
    gates = []
    exits = []
    points = [p[:3] for p in points]
    for (x, y, z), yaw in zip(points, yaws):
        fx, fz = forward(yaw)
        exits.append((x + fx * ANCHOR_AFTER, y, z + fz * ANCHOR_AFTER))
    for i, ((x, y, z), yaw) in enumerate(zip(points, yaws)):
        fx, fz = forward(yaw)
        if i == 0:
            start, start_dir = (x - fx * ANCHOR_BEFORE, z - fz * ANCHOR_BEFORE), (fx, fz)
            start_y = y
        else:
            px, py, pz = exits[i - 1]
            start, start_dir, start_y = (px, pz), forward(yaws[i - 1]), py
        end = (exits[i][0], exits[i][2])
        cx, cz = control_point(start, start_dir, end, (fx, fz))
        lx, lz = to_local(yaw, cx - x, cz - z)
        # Every gate needs a "p0" for the guide line to count its segment;
        # after the first gate the line starts at the previous gate's "p1"
        # instead, and these are switched off.
        anchors = [obj("p0", [0, 0, -ANCHOR_BEFORE])]
        anchors.append(obj("pm0", [lx, (start_y + y) / 2 - y, lz]))
        anchors.append(obj("p1", [0, 0, ANCHOR_AFTER]))
        gates.append({"template": "Gate", "name": "Gate%d" % i, "position": r([x, y, z]),
                      "euler": r([0, yaw, 0]), "children": anchors})
    return obj("TrackManager", components=[
        {"type": "TrackManager", "GameOver": "GameOver",
         "inactiveWaypointColor": GATE_INACTIVE, "nextWaypointColor": GATE_NEXT, "activeWaypointColor": GATE_ACTIVE,
         "lightRange": 8, "waypointSound": 0.5,
         "bestLapTime_UI": "HUD/LapPanel/Best", "lapTime_UI": "HUD/LapPanel/Lap",
         "waypointPrefab": {"template": "Gate"}},
        {"type": "LineRenderer", "materials": ["Guide"], "startWidth": 0.22, "endWidth": 0.22},
        {"type": "LineRendererShader"},
        {"type": "WaypointRenderer", "pointsInAPath": 12},
        {"type": "WaypointeRendererBuilder"}] + list(extra), children=gates)


def lap_complete():
    """Shown by the track at the end of each lap: tells the player, then switches itself off again,
    so the next lap's completion switches it on (and says it) once more."""
    return obj("GameOver", active=False, components=[
        {"type": "ActionEvents", "modeReceiver": "OnEnable",
         "actions": {"disableObjs": ["GameOver"], "sendMsg": True, "stringMsg": "displayQuickMsg",
                     "argument": "Lap complete!", "sendMsgTargets": ["HUD/Message"]}}])


def race_scenery():
    trees = []
    spots = [(-22, 60, 9), (-30, 24, 7), (-18, -30, 8), (-40, -10, 10), (-12, 84, 8), (20, 90, 9),
             (55, 86, 10), (92, 66, 8), (96, 30, 9), (94, -12, 10), (80, -40, 8), (50, -46, 9),
             (22, -50, 7), (-6, -46, 9), (34, 8, 6), (44, 36, 7), (28, 30, 6), (-50, 50, 11),
             (110, 50, 12), (70, 110, 11), (-60, -40, 12), (30, -80, 10)]
    for i, (x, z, h) in enumerate(spots):
        trees.append(tree("Tree %d" % i, x, z, h, dark=i % 3 == 0))
    houses = [house("House 1", -28, 2, 90, 8, 6, 4), house("House 2", -30, 14, 80, 7, 6, 3.5, "Brick"),
              house("House 3", -26, -12, 95, 9, 7, 4.5), house("Barn", 88, 8, -90, 12, 9, 6, "Brick")]
    return obj("Scenery", children=[
        radio_mast("Radio Mast", 36, 24),
        water_tower("Water Tower", -34, 42),
        hangar("Hangar", 78, -28, 35),
        obj("Houses", children=houses),
        obj("Trees", children=trees),
    ])


def race_obstacles():
    return obj("Obstacles", children=[
        # Flown under on the way from the pad to the first gate.
        obj("Start Arch", [0, 0, 10], children=[
            solid("Left Post", "Box", "Concrete", [-8, 4.5, 0], [1, 9, 1]),
            solid("Right Post", "Box", "Concrete", [8, 4.5, 0], [1, 9, 1]),
            solid("Beam", "Box", "Stripe", [0, 9.5, 0], [17, 1, 1]),
        ]),
        # A slot between the fourth and fifth gates.
        solid("Slot Pillar 1", "Box", "Concrete", [54.5, 6, 49.5], [1.5, 12, 1.5]),
        solid("Slot Pillar 2", "Box", "Concrete", [63.5, 7, 58.5], [1.5, 14, 1.5]),
        crate_stack("Crates West", -6, 36, 15, [(0, 0, 0, 0), (1.1, 0, 0.2, 12), (0.5, 1, 0.1, -8)]),
        crate_stack("Crates East", 74, 32, -20, [(0, 0, 0, 5), (0, 1, 0, 20), (1.2, 0, -0.3, -10), (0, 2, 0, 0)]),
        crate_stack("Crates South", 30, -28, 0, [(0, 0, 0, 0), (1.1, 0, 0, 0), (2.2, 0, 0, 0), (0.55, 1, 0, 10),
                                                (1.65, 1, 0, -5)]),
        hay_bales("Hay Bales", 54, 6, 30),
        traffic_cones("Cones", [(-3, 2), (3, 2), (64, -12), (58, -10), (10, -27), (5, -25)]),
        solid("Tower Block", "Box", "Brick", [22, 9, 12], [8, 18, 8]),
        solid("Water Pipe", "Cylinder", "Steel", [38, 1.4, -6], [1.4, 8, 1.4], [0, 0, 90]),
    ])


# ---------------------------------------------------------------- the HUD


def lap_panel():
    return ui("LapPanel", rect((0, 1), (0, 1), (24, -24), (420, 176)), [panel_image()], [
        label("LapCaption", "LAP", rect((0, 1), (0, 1), (20, -12), (200, 30)), 24, DIM, bold=True),
        label("Lap", "0.00 sec", rect((0, 1), (0, 1), (20, -40), (380, 64)), 52, WHITE, bold=True),
        label("BestCaption", "BEST", rect((0, 1), (0, 1), (20, -112), (90, 40)), 24, DIM, "MiddleLeft", True),
        label("Best", "--", rect((0, 1), (0, 1), (102, -112), (176, 40)), 30, ACCENT, "MiddleLeft", True),
        button("ClearBest", "Clear best", rect((1, 1), (1, 1), (-14, -114), (124, 38)),
               # The track keeps the best lap it loaded until the scene loads again, so
               # the race restarts: the panel shows no best and the next lap sets one.
               [call("TrackManager", "TrackManager", "DeleteBestLapTime"),
                call("Scene Loader", "loadscene", "LoadScene", "race")], 20),
    ])


def message():
    return ui("Message", rect((0.5, 1), (0.5, 1), (0, -112), (1100, 64)),
              [text_comp("", 40, WHITE, "MiddleCenter", True), shadow(2.5),
               {"type": "DisplayMsg", "msgTxt": "HUD/Message"}])


def status_panel(show_profile_keys=True):
    # The input and profile labels are drawn at a fixed font size of 60 by
    # their managers; half scale brings them to 30 canvas units.
    half = [0.5, 0.5, 1]
    return ui("StatusPanel", rect((1, 1), (1, 1), (-24, -24), (380, 176)), [panel_image()], [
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


def sticks_panel():
    """Stick diagrams (stick positions) and the stick-against-curve bars."""
    def stick(name, x):
        return ui(name, rect((0, 0), (0, 0), (x, 54), (150, 150)),
                  [image([0.0, 0.0, 0.0, 0.45], "rounded", fields={"type": "Sliced"})], [
                      ui("Cross H", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 2)), [image([1, 1, 1, 0.25])]),
                      ui("Cross V", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (2, 150)), [image([1, 1, 1, 0.25])]),
                      ui("Dot", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (24, 24)), [image(ACCENT, "circle")]),
                  ])

    H = 150   # maxHeight of the bars
    base = 54
    bars = []
    groups = [("Throttle", "THR"), ("Pitch", "PIT"), ("Roll", "ROL"), ("Rotate", "YAW")]
    for gi, (key, cap) in enumerate(groups):
        x0 = 366 + gi * 46
        if key == "Throttle":
            bars.append(ui("Stick Throttle", rect((0, 0), (0.5, 0), (x0, base), (12, 0)), [image(WHITE, "bar")]))
            bars.append(ui("Motor Throttle", rect((0, 0), (0.5, 0), (x0 + 16, base), (12, 0)),
                           [image([0.3, 0.85, 1, 1], "bar")]))
        else:
            mid = base + H / 2
            for kind, xx, col in (("Stick", x0, WHITE), ("Motor", x0 + 16, [0.3, 0.85, 1, 1])):
                bars.append(ui("%s %s +" % (kind, key), rect((0, 0), (0.5, 0), (xx, mid), (12, 0)), [image(col, "bar")]))
                bars.append(ui("%s %s -" % (kind, key), rect((0, 0), (0.5, 1), (xx, mid), (12, 0)), [image(col, "bar")]))
        bars.append(label("Caption " + cap, cap, rect((0, 0), (0.5, 0), (x0 + 8, 20), (48, 26)), 18, DIM,
                          "MiddleCenter", outline=False))
    frame = [ui("Bars Frame", rect((0, 0), (0, 0), (348, base), (196, H)),
                [image([0, 0, 0, 0.35], "rounded", fields={"type": "Sliced"})]),
             ui("Bars Mid", rect((0, 0), (0, 0), (392, base + H / 2 - 1), (152, 2)), [image([1, 1, 1, 0.25])])]

    return ui("SticksPanel", rect((0, 0), (0, 0), (24, 24), (570, 260)), [panel_image()],
              [label("Title", "STICKS", rect((0, 1), (0, 1), (18, -12), (200, 30)), 22, DIM, bold=True),
               label("Legend", "stick  /  curve", rect((0, 1), (0, 1), (376, -12), (180, 30)), 18, DIM,
                     outline=False)] +
              [stick("LeftStick", 18), stick("RightStick", 182)] +
              [label("Joystick_Axis_Info_right", "yaw | throttle        roll | pitch",
                     rect((0, 0), (0, 0), (18, 22), (320, 26)), 18, DIM, outline=False),
               label("Joystick_Axis_Info_left", "roll | pitch        yaw | throttle",
                     rect((0, 0), (0, 0), (18, 22), (320, 26)), 18, DIM, outline=False, active=False)] +
              frame + bars)


def flight_panel():
    """Speed, rotation rate, tilt pictograms and the four motor gauges."""
    def motor(name, x, y):
        return ui(name + " Back", rect((0, 0), (0, 0), (x, y), (30, 64)),
                  [image([0, 0, 0, 0.45], "bar", fields={"type": "Sliced"})],
                  [ui(name, rect((0.5, 0.5), (0.5, 0.5), (0, 0), (30, 64)),
                      [image([0.35, 1.0, 0.5, 1], "bar", fields={"type": "Filled"}, fillMethod="Vertical",
                             fillOrigin=0, fillAmount=0.025)])])

    def pictogram(name, x):
        return ui(name, rect((0, 0), (0.5, 0.5), (x, 70), (96, 10)), [image(WHITE, "bar")],
                  [ui("Nose", rect((1, 0.5), (0.5, 0.5), (0, 0), (16, 16)), [image(ACCENT, "circle")])])

    return ui("FlightPanel", rect((1, 0), (1, 0), (-24, 24), (570, 260)), [panel_image()], [
        label("SpeedCaption", "SPEED  km/h", rect((0, 1), (0, 1), (18, -12), (200, 30)), 22, DIM, bold=True),
        label("Speed", "0.00", rect((0, 1), (0, 1), (18, -40), (220, 56)), 46, WHITE, bold=True),
        label("RateCaption", "SPIN  deg/s", rect((0, 1), (0, 1), (246, -12), (300, 30)), 22, DIM, bold=True),
        label("Rate", "(0, 0, 0)", rect((0, 1), (0, 1), (246, -44), (200, 40)), 26, WHITE),
        label("TiltCaption", "PITCH    ROLL", rect((0, 0), (0, 0), (18, 126), (240, 28)), 22, DIM, bold=True),
        pictogram("PitchPicture", 70), pictogram("RollPicture", 190),
        label("Pitch", "0", rect((0, 0), (0.5, 0), (70, 14), (110, 34)), 26, WHITE, "MiddleCenter"),
        label("Roll", "0", rect((0, 0), (0.5, 0), (190, 14), (110, 34)), 26, WHITE, "MiddleCenter"),
        label("MotorsCaption", "MOTORS", rect((0, 0), (0, 0), (430, 180), (120, 28)), 22, DIM, bold=True),
        # The quadcopter's motor order: front left, front right, rear right, rear left.
        motor("Motor FL", 436, 96), motor("Motor FR", 490, 96), motor("Motor RR", 490, 18), motor("Motor RL", 436, 18),
        label("Nose Mark", "front", rect((0, 0), (0, 0), (330, 144), (90, 26)), 18, DIM, "MiddleRight", outline=False),
    ])


def recorder_panel():
    b = lambda name, cap, y, calls: button(name, cap, rect((0, 1), (0, 1), (14, y), (212, 46)), calls, 24)
    replay = "Replay Drone"
    return ui("RecorderPanel", rect((0, 0.5), (0, 0.5), (24, 20), (240, 360)), [panel_image()], [
        label("Title", "RECORDER", rect((0, 1), (0, 1), (18, -12), (200, 30)), 22, DIM, bold=True),
        b("Record", "Record", -46, [call("Recorder", "FlightRecorder", "StartRecording"),
                                    call("HUD/Message", "DisplayMsg", "displayMsg", "Recording...")]),
        b("Stop", "Stop", -98, [call("Recorder", "FlightRecorder", "StopRecording"),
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


def save_panel():
    """The recorder's name panel: rests just above the top edge; each save slides it 45 units down into view."""
    return ui("SavePanel", rect((0.5, 1), (0.5, 0), (0, 0), (760, 45)), [panel_image([0.03, 0.05, 0.09, 0.8])], [
        label("Caption", "Name this flight", rect((0, 0.5), (0, 0.5), (14, 0), (190, 40)), 22, DIM, "MiddleLeft"),
        ui("Name", rect((0, 0.5), (0, 0.5), (204, 0), (380, 36)),
           [{"type": "Image", "sprite": "rounded", "fields": {"type": "Sliced"}, "color": [1, 1, 1, 0.92]},
            {"type": "TextField", "textComponent": "HUD/SavePanel/Name/Text",
             "placeholder": "HUD/SavePanel/Name/Placeholder", "characterLimit": 60}], [
               label("Text", "", rect((0, 0), (0.5, 0.5), (0, 0), (-20, 0), anchor_max=(1, 1)), 22,
                     [0.05, 0.05, 0.08, 1], "MiddleLeft", outline=False),
               label("Placeholder", "type a name", rect((0, 0), (0.5, 0.5), (0, 0), (-20, 0), anchor_max=(1, 1)),
                     22, [0.4, 0.4, 0.45, 1], "MiddleLeft", outline=False, fontStyle="Italic"),
           ]),
        button("Save", "Save name", rect((1, 0.5), (1, 0.5), (-10, 0), (150, 36)), [], 22,
               color=(0.15, 0.45, 0.25, 0.95)),
        label("Notice", "", rect((0.5, 0), (0.5, 1), (0, -6), (760, 34)), 22, ACCENT, "UpperCenter"),
    ])


HELP_KEYS = [
    ("W / S  or  Up / Down", "pitch: fly forward / back"),
    ("A / D  or  Left / Right", "roll: slide left / right"),
    ("I", "throttle up (let go to sink)"),
    ("J / L", "turn left / right"),
    ("0", "input: joystick (keys work too) / keyboard"),
    ("1  2  3", "profile: advanced / intermediate / beginner"),
    ("V", "first-person / chase view"),
    ("G", "best-lap ghost on / off"),
    ("Mouse: left button", "press the on-screen buttons"),
    ("Mouse wheel", "chase camera distance"),
    ("Space", "turn the drone upright"),
    ("Return", "restart the scene"),
    ("H", "show / hide this help"),
    ("Escape", "back to the menu"),
    ("F11  /  F1", "full screen  /  quit"),
]
HELP_PAD = [
    ("Left stick", "pitch and roll"),
    ("Right stick", "up: throttle, sideways: turn"),
    ("A  /  B  /  Y", "restart  /  upright  /  view"),
    ("Back  /  Start", "help  /  menu"),
]


def help_panel(extra_line, panel_y=42):
    """The controls, one row per key; sized to sit between the top and bottom HUD panels."""
    row = 29
    top = -116
    rows = []
    for i, (keys, action) in enumerate(HELP_KEYS):
        y = top - i * row
        rows.append(label("Key %d" % i, keys, rect((0, 1), (0, 1), (36, y), (300, row)), 21, ACCENT, "MiddleLeft",
                          True, outline=False, horizontalOverflow="Overflow"))
        rows.append(label("Action %d" % i, action, rect((0, 1), (0, 1), (330, y), (440, row)), 21, WHITE,
                          "MiddleLeft", outline=False, horizontalOverflow="Overflow"))
    for i, (keys, action) in enumerate(HELP_PAD):
        y = top - i * row
        rows.append(label("Pad %d" % i, keys, rect((0, 1), (0, 1), (800, y), (170, row)), 21, ACCENT, "MiddleLeft",
                          True, outline=False, horizontalOverflow="Overflow"))
        rows.append(label("Pad Action %d" % i, action, rect((0, 1), (0, 1), (960, y), (300, row)), 21, WHITE,
                          "MiddleLeft", outline=False, horizontalOverflow="Overflow"))
    return ui("Help", rect((0.5, 0.5), (0.5, 0.5), (40, panel_y), (1280, 580)),
              [panel_image([0.02, 0.03, 0.06, 0.9])], [
                  label("Title", "CONTROLS", rect((0, 1), (0, 1), (36, -20), (400, 48)), 34, ACCENT, bold=True,
                        outline=False),
                  label("Close", "H or controller Back closes this", rect((1, 1), (1, 1), (-36, -28), (520, 36)),
                        20, DIM, "UpperRight", outline=False),
                  label("KeyboardCaption", "KEYBOARD", rect((0, 1), (0, 1), (36, -78), (300, 30)), 20, DIM,
                        bold=True, outline=False),
                  label("PadCaption", "CONTROLLER", rect((0, 1), (0, 1), (800, -78), (300, 30)), 20, DIM,
                        bold=True, outline=False),
                  label("Goal", extra_line, rect((0, 0), (0, 0), (800, 30), (440, 250)), 21, WHITE, outline=False),
              ] + rows, active=False)


def hint():
    return label("HelpHint", "H: help and controls", rect((0.5, 0), (0.5, 0), (0, 20), (500, 34)), 22, DIM,
                 "MiddleCenter")


def hud(race):
    children = []
    if race:
        children.append(lap_panel())
    children += [message(), status_panel(), sticks_panel(), flight_panel(), recorder_panel(), save_panel(), hint()]
    goal = ("Fly through the green gate; the yellow one is next. The clock starts at the first gate "
            "and stops at the last.") if race else \
        "Free flight: no clock, no gates. Fly between the towers, under the bridges, around the slalom."
    children.append(help_panel(goal))
    return obj("HUD", components=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
        help_key(), menu_key()], children=children)


def telemetry():
    """The managers that fill the HUD from the live drone."""
    h = "HUD/SticksPanel/"
    f = "HUD/FlightPanel/"
    bars = {"dms": "Quadcopter", "maxHeight": 150,
            "joystickThrottleImage": h + "Stick Throttle", "motorThrottleImage": h + "Motor Throttle"}
    for key in ("Pitch", "Roll", "Rotate"):
        bars["joystick%sImage_positive" % key] = h + "Stick %s +" % key
        bars["joystick%sImage_negative" % key] = h + "Stick %s -" % key
        bars["motor%sImage_positive" % key] = h + "Motor %s +" % key
        bars["motor%sImage_negative" % key] = h + "Motor %s -" % key
    return obj("Telemetry", components=[
        dict({"type": "JoystickThrottleManager"}, **bars),
        {"type": "MotorUIManager", "_droneMovement": "Quadcopter",
         "_motorImages": [f + "Motor FL Back/Motor FL", f + "Motor FR Back/Motor FR",
                          f + "Motor RR Back/Motor RR", f + "Motor RL Back/Motor RL"]},
        {"type": "JoystickMovementDisplayManager", "dms": "Quadcopter",
         "Left_Analog_Background": h + "LeftStick", "Right_Analog_Background": h + "RightStick",
         "Left_Analog_Dot": h + "LeftStick/Dot", "Right_Analog_Dot": h + "RightStick/Dot",
         "Joystick_Axis_Info_left": h + "Joystick_Axis_Info_left",
         "Joystick_Axis_Info_right": h + "Joystick_Axis_Info_right"},
        {"type": "TiltManager", "trackingObject": "Quadcopter", "frontTilt": f + "Pitch", "sideTilt": f + "Roll",
         "frontTilt_visual": f + "PitchPicture", "sideTilt_visual": f + "RollPicture"},
        {"type": "SpeedManager", "trackingObject": "Quadcopter", "droneVelocity": f + "Speed"},
        {"type": "AngularRotationManager", "_drone": "Quadcopter", "_text": f + "Rate"},
        {"type": "FPSManager", "_fpsText": "HUD/StatusPanel/Fps"},
        {"type": "InputTypeManager", "dms": "Quadcopter", "controller": "HUD/StatusPanel/InputKind"},
        {"type": "ProfileModManager", "dms": "Quadcopter", "profileType": "HUD/StatusPanel/Profile"},
    ])


def recorder():
    p = "HUD/SavePanel"
    return obj("Recorder", components=[
        {"type": "FlightRecorder", "PlaybackScript": "Quadcopter",
         "_loadFlightStructure": {"_saveFileContent": p, "_fileNameInput": p + "/Name",
                                  "_saveFileNameButton": p + "/Save", "_saveFileNotice": p + "/Notice"}}])


def welcome(text):
    """A first message, a few seconds after the scene starts."""
    return obj("Welcome", components=[
        {"type": "ActionEvents", "modeReceiver": "OnEnable",
         "actions": {"sendMsg": True, "stringMsg": "displayQuickMsg", "argument": text,
                     "sendMsgTargets": ["HUD/Message"]}}])


# ---------------------------------------------------------------- scenes


def race_scene(quad_test):
    sparks = next(t for t in quad_test["templates"] if t["name"] == "Sparks")
    return {
        "materials": WORLD_MATERIALS,
        "templates": [gate_template(), copy.deepcopy(sparks)],
        "objects": world_basics() + [
            landing_pad((0, 0, 0)),
            race_scenery(),
            race_obstacles(),
            # The best lap's ghost races the track on this object (see best_lap_ghost.h).
            track(GATES, [{"type": "BestLapGhost", "drone": "Quadcopter", "ghostColor": [0.55, 0.85, 1, 0.35]},
                          {"type": "KeyListener", "keyPressed": ["G"],
                           "actions": {"sendMsg": True, "stringMsg": "ToggleGhost", "sendMsgTargets": ["TrackManager"]}}]),
            lap_complete(),
            quadcopter(quad_test, [0, 0.02, 0]),
            replay_drone(quad_test),
            main_camera(),
            showcase_camera([7, 2.2, 9], 0.4),
            hud(race=True),
            telemetry(),
            recorder(),
        ] + services() + [welcome("Fly through the green gates!")],
    }


def freeflight_scene(quad_test):
    sparks = next(t for t in quad_test["templates"] if t["name"] == "Sparks")
    slalom = [solid("Pole %d" % i, "Cylinder", "MastRed" if i % 2 else "MastWhite",
                    [(-4 if i % 2 else 4), 5, 20 + i * 9], [0.8, 5, 0.8]) for i in range(8)]
    city = []
    heights = [14, 22, 10, 30, 18, 12, 26, 16, 20]
    for i, hgt in enumerate(heights):
        gx, gz = i % 3, i // 3
        city.append(solid("Block %d" % i, "Box", ["Brick", "Concrete", "Wall"][i % 3],
                          [-60 + gx * 16, hgt / 2, 30 + gz * 16], [9, hgt, 9]))
    bridges = []
    for i, (x, z, yaw) in enumerate([(30, 10, 0), (40, 40, 60), (20, 70, -30)]):
        bridges.append(obj("Bridge %d" % i, [x, 0, z], [0, yaw, 0], children=[
            solid("Left", "Box", "Concrete", [-6, 3.5, 0], [1.5, 7, 1.5]),
            solid("Right", "Box", "Concrete", [6, 3.5, 0], [1.5, 7, 1.5]),
            solid("Deck", "Box", "Stripe", [0, 7.5, 0], [14, 1, 3])]))
    loose = [obj("Loose Crate %d" % i, [14 + (i % 3) * 1.05, 0.5 + (i // 3) * 1.0, -8],
                 components=[{"type": "Rigidbody", "mass": 0.6}, {"type": "BoxCollider"}, mesh("Box", "Crate")])
             for i in range(6)]
    rings = [obj("Ring %d" % i, [x, y, z], [90, yaw, 0], [5, 2.5, 5], components=[mesh("Torus", "GateNeon")])
             for i, (x, y, z, yaw) in enumerate([(0, 4, 100, 0), (-20, 9, 120, 40), (-50, 14, 110, 90)])]
    mats = dict(WORLD_MATERIALS)
    mats["GateNeon"] = std([0.9, 0.3, 0.9, 1], 0.6, [0.6, 0.15, 0.6, 1])
    return {
        "materials": mats,
        "templates": [copy.deepcopy(sparks)],
        "objects": world_basics(50) + [
            landing_pad((0, 0, 0)),
            obj("Scenery", children=[radio_mast("Radio Mast", 60, 90, 50), water_tower("Water Tower", 70, 20),
                                     hangar("Hangar", -30, -30, 20)] +
                [tree("Tree %d" % i, x, z, h, i % 2 == 0) for i, (x, z, h) in enumerate(
                    [(-15, 10, 8), (20, -20, 9), (-40, -5, 10), (50, -40, 8), (80, 60, 11), (-80, 90, 10),
                     (5, 150, 12), (-100, 20, 9)])]),
            obj("Slalom", children=slalom),
            obj("City", children=city),
            obj("Bridges", children=bridges),
            obj("Rings", children=rings),
            obj("Loose Crates", children=loose),
            quadcopter(quad_test, [0, 0.02, 0]),
            replay_drone(quad_test),
            main_camera(),
            showcase_camera([6, 2, 8], 0.45),
            hud(race=False),
            telemetry(),
            recorder(),
        ] + services() + [welcome("Free flight: fly anywhere")],
    }


SKIES = [
    ("Day", [0.22, 0.44, 0.82], [0.78, 0.86, 0.94], [0.40, 0.44, 0.40], 0.7, [1, 0.95, 0.82, 1]),
    ("Morning", [0.38, 0.56, 0.86], [0.98, 0.86, 0.70], [0.45, 0.42, 0.38], 0.5, [1, 0.85, 0.6, 1]),
    ("Sunset", [0.20, 0.22, 0.48], [1.00, 0.55, 0.28], [0.30, 0.20, 0.18], 0.45, [1, 0.6, 0.3, 1]),
    ("Dusk", [0.08, 0.10, 0.28], [0.62, 0.42, 0.52], [0.16, 0.14, 0.16], 0.5, [1, 0.5, 0.4, 1]),
    ("Night", [0.01, 0.02, 0.07], [0.10, 0.14, 0.24], [0.03, 0.03, 0.05], 0.6, [0.9, 0.92, 1, 1]),
    ("Overcast", [0.52, 0.55, 0.60], [0.78, 0.80, 0.82], [0.42, 0.43, 0.44], 1.2, [1, 1, 1, 0]),
    ("Storm", [0.16, 0.18, 0.22], [0.42, 0.45, 0.48], [0.20, 0.20, 0.22], 0.9, [1, 1, 1, 0]),
    ("Arctic", [0.45, 0.70, 0.92], [0.92, 0.97, 1.00], [0.80, 0.85, 0.90], 0.6, [1, 1, 0.95, 1]),
    ("Desert", [0.30, 0.52, 0.80], [0.96, 0.84, 0.62], [0.72, 0.58, 0.40], 0.55, [1, 0.92, 0.75, 1]),
    ("Alien", [0.30, 0.05, 0.40], [0.20, 0.85, 0.65], [0.10, 0.20, 0.15], 0.6, [0.6, 1, 0.8, 1]),
]


def sky_material(top, horizon, bottom, exponent, sun):
    return {"shader": "SkyGradient", "_TopColor": top + [1], "_HorizonColor": horizon + [1],
            "_BottomColor": bottom + [1], "_Exponent": exponent, "_SunColor": sun, "_SunSize": 3}


def menu_scene(quad_test):
    mats = {k: WORLD_MATERIALS[k] for k in ("Grass", "Pad", "PadMark", "DroneBody", "Blade", "Concrete", "Trunk",
                                            "Leaves", "LeavesDark", "MastRed", "MastWhite", "Beacon", "Stripe",
                                            "Crate")}
    for name, *args in SKIES:
        mats["Sky " + name] = sky_material(*args)
    mats["GateA"] = std(GATE_ACTIVE, 0.6, GATE_ACTIVE)
    mats["GateN"] = std(GATE_NEXT, 0.6, GATE_NEXT)
    mats["GateI"] = std(GATE_INACTIVE, 0.6, GATE_INACTIVE)

    def show_gate(name, pos, yaw, mat):
        return obj(name, pos, [0, yaw, 0], children=[
            obj("Ring", euler=[90, 0, 0], scale=[5.6, 2.8, 5.6], components=[mesh("Torus", mat)]),
            obj("Pole", [0, -15.5, 0], scale=[0.35, 12, 0.35], components=[mesh("Cylinder", mat)])])

    def sky_button(i, name, top, horizon):
        x = 20 + (i % 5) * 96
        y = -58 - (i // 5) * 112
        calls = [CLICK, call("Menu/SkyPicker", "Click", "SetSky", i)]
        calls += [call("Menu/SkyPicker", "Click", "LightOff", k) for k in range(len(SKIES)) if k != i]
        calls.append(call("Menu/SkyPicker", "Click", "LightUp", i))
        return ui("Sky %d" % i, rect((0, 1), (0, 1), (x, y), (86, 76)),
                  [{"type": "Image", "sprite": "rounded", "fields": {"type": "Sliced"},
                    "color": [1, 1, 1, 1 if i == 0 else 0.5]},
                   {"type": "Button", "onClick": calls}], [
                      ui("Swatch Top", rect((0.5, 1), (0.5, 1), (0, -6), (74, 32)), [image(top + [1])]),
                      ui("Swatch Horizon", rect((0.5, 0), (0.5, 0), (0, 6), (74, 32)), [image(horizon + [1])]),
                      label("Name", name, rect((0.5, 0), (0.5, 1), (0, -4), (96, 24)), 16, WHITE, "UpperCenter"),
                  ])

    go = lambda scene: [call("Scene Loader", "loadscene", "LoadScene", scene)]
    canvas = obj("Menu", components=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
        # The help panel covers the buttons and the sky picker's top edge: they step aside while it shows.
        help_key("Menu/Help", ["Menu/Buttons", "Menu/SkyPicker"]),
        {"type": "KeyListener", "keyPressed": ["Return", "JoystickButton0"],
         "actions": {"sendMsg": True, "stringMsg": "LoadScene", "argument": "race",
                     "sendMsgTargets": ["Scene Loader"]}}], children=[
        label("Title", "dronesim", rect((0, 1), (0, 1), (90, -70), (900, 120)), 104, WHITE, bold=True),
        label("Subtitle", "race the gates, fly free, record and replay",
              rect((0, 1), (0, 1), (96, -190), (900, 44)), 32, DIM),
        ui("Buttons", rect((0, 0.5), (0, 0.5), (90, -40), (520, 330)), [panel_image()], [
            button("Race", "Race", rect((0.5, 1), (0.5, 1), (0, -24), (470, 84)), go("race"), 40,
                   (0.10, 0.55, 0.25, 0.95)),
            label("RaceNote", "ten gates, a lap clock and your best lap", rect((0.5, 1), (0.5, 1), (0, -112),
                                                                             (470, 30)), 22, DIM, "UpperCenter"),
            button("FreeFlight", "Free flight", rect((0.5, 1), (0.5, 1), (0, -168), (470, 84)), go("freeflight"),
                   40),
            label("FreeNote", "open ground, towers, bridges, a slalom", rect((0.5, 1), (0.5, 1), (0, -256),
                                                                            (470, 30)), 22, DIM, "UpperCenter"),
        ]),
        ui("SkyPicker", rect((1, 0), (1, 0), (-40, 40), (520, 304)), [panel_image(), {"type": "Click", "skies": ["Sky " + name for name, *_ in SKIES]}],
           [sky_button(i, name, top, hor) for i, (name, top, hor, *_rest) in enumerate(SKIES)] +
           [label("Caption", "SKY", rect((0, 1), (0, 1), (20, -16), (200, 34)), 24, DIM, bold=True)]),
        label("Keys", "Return or controller A: race     H: help and controls     F1: quit",
              rect((0, 0), (0, 0), (96, 40), (1100, 36)), 24, DIM),
        # Below the subtitle, above the keys line.
        help_panel("In a flight, Escape (or controller Start) comes back here.", panel_y=6),
    ])
    return {
        "materials": mats,
        "objects": [
            obj("RenderSettings", components=[
                {"type": "RenderSettings", "skybox": "Sky Day", "ambientSkyColor": [0.55, 0.62, 0.72, 1],
                 "ambientGroundColor": [0.30, 0.28, 0.24, 1], "fog": True, "fogColor": [0.70, 0.78, 0.88, 1],
                 "fogDensity": 0.004}]),
            obj("Sun", euler=[40, -30, 0], components=[
                {"type": "Light", "fields": {"type": "Directional"}, "color": [1, 0.96, 0.88, 1], "intensity": 0.95}]),
            obj("Ground", scale=[40, 1, 40], components=[{"type": "PlaneCollider"}, mesh("Plane", "Grass")]),
            landing_pad((0, 0, 0)),
        # The race's first four gates, where the attract flight passes.
        ] + [show_gate("Gate " + "ABCD"[i], GATES[i][:3], yaw, ("GateA", "GateN", "GateI", "GateI")[i])
             for i, yaw in enumerate(headings(GATES)[:4])] + [
            radio_mast("Radio Mast", 30, 70),
            tree("Tree 1", -12, 20, 9), tree("Tree 2", 14, 12, 7, True), tree("Tree 3", -20, 40, 11),
            tree("Tree 4", 36, 26, 8, True),
            obj("Camera Target", [3, 2.2, 12]),
            obj("Main Camera", [-2.5, 1.6, -5.5], tag="MainCamera", components=[
                {"type": "Camera", "fieldOfView": 55, "farClipPlane": 900},
                {"type": "LookAt", "target": "Camera Target"}]),
            # After the camera, which the drone looks for by its tag as it wakes.
            attract_drone(quad_test),
            # The recorder that plays the attract flight; it never records here.
            obj("Recorder", components=[{"type": "FlightRecorder", "PlaybackScript": "Display Drone"}]),
            canvas,
        ] + services(),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only check that the committed scenes are current")
    args = parser.parse_args()
    quad_test = load_quad_test()
    scenes = {"race.json": race_scene(quad_test), "freeflight.json": freeflight_scene(quad_test),
              "menu.json": menu_scene(quad_test)}
    stale = []
    for name, scene in scenes.items():
        text = dump(scene) + "\n"
        path = SCENES / name
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(name)
        else:
            path.write_text(text)
    if stale:
        print("out of date (run scripts/make_race_scene.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
