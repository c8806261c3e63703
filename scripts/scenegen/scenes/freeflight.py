"""assets/scenes/freeflight.json: open ground with towers, bridges and a slalom."""
import copy

from ..cameras import main_camera, showcase_camera
from ..dressing import hangar, landing_pad, radio_mast, tree, water_tower, world_basics
from ..drones import quadcopter, replay_drone
from ..hud import MESSAGE, hud, recorder, telemetry, upright_hint
from ..materials import WORLD_MATERIALS, std
from ..objects import mesh, obj, solid
from ..player_settings import first_person_marks, player_settings, sky_materials
from ..services import services, welcome


def build(quad_test):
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
    mats = dict(WORLD_MATERIALS, **sky_materials())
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
            first_person_marks(),
            telemetry(),
            recorder(),
            upright_hint(),
        ] + services() + [player_settings(), welcome(MESSAGE, "Free flight: fly anywhere")],
    }
