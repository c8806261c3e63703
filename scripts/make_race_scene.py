#!/usr/bin/env python3
"""Writes the game's scenes: assets/scenes/race.json, freeflight.json, menu.json, instruments.json and assisted.json.

The committed JSON files are what the game loads; this script is how they are
made, so the gate ring, its guide-line anchors and the HUD stay consistent
between the scenes. The quadcopter (body, colliders, tuning and its three
profiles) is copied from quad_test.json, so there is one place to tune it.
The pieces live in the package scripts/scenegen: one module per scene
(scenegen/scenes) and per HUD panel (scenegen/panels).

    scripts/make_race_scene.py            # rewrite the scenes
    scripts/make_race_scene.py --check    # exit 1 if a committed scene is stale
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from scenegen.cli import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main(__doc__))
