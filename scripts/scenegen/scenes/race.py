"""assets/scenes/race.json: the ring of gates, the lap clock and the HUD."""
import copy

from .. import roots
from ..cameras import main_camera, showcase_camera
from ..dressing import (crate_stack, hangar, hay_bales, house, landing_pad, radio_mast, traffic_cones, tree,
                        water_tower, world_basics)
from ..drones import quadcopter, replay_drone
from ..hud import LAP, MESSAGE, PAUSE, hud, recorder, telemetry, upright_hint
from ..materials import WORLD_MATERIALS
from ..objects import obj, solid
from ..panels import lap, pause
from ..player_settings import first_person_marks, player_settings, sky_materials
from ..services import services, welcome
from ..track import GATES, gate_template, lap_complete, track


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


def build(quad_test):
    sparks = next(t for t in quad_test["templates"] if t["name"] == "Sparks")
    return {
        "materials": dict(WORLD_MATERIALS, **sky_materials()),
        "templates": [gate_template(), copy.deepcopy(sparks)],
        "objects": world_basics() + [
            landing_pad((0, 0, 0)),
            race_scenery(),
            race_obstacles(),
            # The best lap's ghost races the track on this object (see best_lap_ghost.h).
            track(GATES, lap.track_fields(LAP), [
                {"type": "BestLapGhost", "drone": roots.QUADCOPTER, "ghostColor": [0.55, 0.85, 1, 0.35]},
                {"type": "KeyListener", "keyPressed": ["G"],
                 "actions": {"sendMsg": True, "stringMsg": "ToggleGhost", "sendMsgTargets": [roots.TRACK]}},
                pause.lap_list(PAUSE, roots.TRACK)]),
            lap_complete(MESSAGE),
            quadcopter(quad_test, [0, 0.02, 0]),
            replay_drone(quad_test),
            main_camera(),
            # Low behind the drone, clear of the last gate: the whole intro looks
            # out along the way to the first (green) gate, and ends where the
            # follow camera takes over.
            showcase_camera([2.5, 1, -4], 0.4),
            hud(race=True),
            first_person_marks(),
            telemetry(),
            recorder(),
            upright_hint(),
        ] + services() + [player_settings(), welcome(MESSAGE, "Fly through the green gates!")],
    }
