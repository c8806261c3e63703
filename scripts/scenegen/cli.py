"""Writes or checks the scene files."""
import argparse
import sys

from .drones import load_quad_test
from .files import SCENES
from .jsonfmt import dump
from .scenes import assisted, freeflight, instruments, menu, race


def main(description=__doc__):
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only check that the committed scenes are current")
    args = parser.parse_args()
    quad_test = load_quad_test()
    scenes = {"race.json": race.build(quad_test), "freeflight.json": freeflight.build(quad_test),
              "menu.json": menu.build(quad_test), "instruments.json": instruments.build(),
              "assisted.json": assisted.build()}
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
