"""The race track: the ring of gates, their guide-line anchors and the lap's end."""
import math

from .jsonfmt import r
from .materials import GATE_ACTIVE, GATE_INACTIVE, GATE_NEXT
from . import roots
from .objects import mesh, obj
from .panels import message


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


def track(points, lap_fields, extra=()):
    """The track manager with its gates; `lap_fields` bind it to the panel that shows the laps."""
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
    manager = {"type": "TrackManager", "GameOver": roots.LAP_COMPLETE,
               "inactiveWaypointColor": GATE_INACTIVE, "nextWaypointColor": GATE_NEXT,
               "activeWaypointColor": GATE_ACTIVE, "lightRange": 8, "waypointSound": 0.5}
    manager.update(lap_fields)
    manager["waypointPrefab"] = {"template": "Gate"}
    return obj(roots.TRACK, components=[
        manager,
        {"type": "LineRenderer", "materials": ["Guide"], "startWidth": 0.22, "endWidth": 0.22},
        {"type": "LineRendererShader"},
        {"type": "WaypointRenderer", "pointsInAPath": 12},
        {"type": "WaypointeRendererBuilder"}] + list(extra), children=gates)


def lap_complete(message_at):
    """Shown by the track at the end of each lap: tells the player, then switches itself off again,
    so the next lap's completion switches it on (and says it) once more."""
    return obj(roots.LAP_COMPLETE, active=False, components=[
        {"type": "ActionEvents", "modeReceiver": "OnEnable",
         "actions": message.on_enable(message_at, "Lap complete!", {"disableObjs": [roots.LAP_COMPLETE]})}])
