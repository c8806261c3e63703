"""World dressing: trees, houses, towers and the ground every outdoor scene stands on."""
from .objects import mesh, obj, solid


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
