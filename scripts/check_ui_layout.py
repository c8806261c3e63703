#!/usr/bin/env python3
"""Checks a UI layout written by `dronesim play --ui-layout FILE`.

    scripts/check_ui_layout.py LAYOUT.json --root PATH [--root PATH ...]

Under each root object path (the root and everything below it that draws or
takes input), no two widgets with the same parent overlap, and every widget
lies inside the screen. A root that shows nothing is an error too: a check of
nothing would pass. Exits 1 naming every fault found."""
import argparse
import json
import sys

# Half a pixel either way is rounding, not overlap.
SLACK = 0.5


def overlap(a, b):
    return (min(a[2], b[2]) - max(a[0], b[0]) > SLACK) and (min(a[3], b[3]) - max(a[1], b[1]) > SLACK)


def under(path, root):
    return path == root or path.startswith(root + "/")


def faults(layout, roots):
    width, height = layout["screen"]
    found = []
    for root in roots:
        widgets = [e for e in layout["elements"] if under(e["path"], root)]
        if not widgets:
            found.append(f"{root}: nothing of it shows")
            continue
        for w in widgets:
            x0, y0, x1, y1 = w["rect"]
            if x0 < -SLACK or y0 < -SLACK or x1 > width + SLACK or y1 > height + SLACK:
                found.append(f"{w['path']}: {fmt(w['rect'])} leaves the {width:g} x {height:g} screen")
        by_parent = {}
        for w in widgets:
            by_parent.setdefault(w["parent"], []).append(w)
        for siblings in by_parent.values():
            for i, a in enumerate(siblings):
                for b in siblings[i + 1:]:
                    if overlap(a["rect"], b["rect"]):
                        found.append(f"{a['path']} {fmt(a['rect'])} overlaps {b['path']} {fmt(b['rect'])}")
    return found


def fmt(r):
    return "[%g, %g .. %g, %g]" % tuple(round(v, 1) for v in r)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("layout")
    parser.add_argument("--root", action="append", required=True, help="object path whose widgets are checked")
    args = parser.parse_args()
    with open(args.layout) as f:
        layout = json.load(f)
    found = faults(layout, args.root)
    for line in found:
        print("check_ui_layout: " + line, file=sys.stderr)
    if found:
        return 1
    print("check_ui_layout: %s: %d widgets under %s, none overlapping, all on screen" % (
        args.layout, sum(1 for e in layout["elements"] if any(under(e["path"], r) for r in args.root)),
        ", ".join(args.root)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
