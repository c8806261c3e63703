#!/usr/bin/env python3
"""Checks one window of the assisted-flight scene: the UI layout of its last
frame (`dronesim play --ui-layout`) and its screenshot (`--screenshot`).

    scripts/check_assisted_screen.py LAYOUT.json SHOT.png --handheld|--desktop
                                     [--scene assets/scenes/assisted.json]

From the layout:
  - the artificial horizon (HUD/MFD Full/MFD/Horizon) and the heading tape
    (HUD/MFD Full/MFD/Heading/Tape) show, inside the screen, where the
    scene's rect transforms put them at this screen size (within a pixel);
  - handheld: the three touch sticks (HUD/Touch/Throttle, Yaw, Pitch Roll)
    show, each stick's back where the scene puts it, its back, knob and
    caption inside the screen; desktop: nothing of HUD/Touch shows;
  - no part of the display (under HUD/MFD Full, each part clipped by the
    masks above it, as it is drawn) overlaps a part of a stick or anything
    under HUD/Controls (the buttons and the battery slider), and no stick
    overlaps another stick, the controls or the touch hint.
From the picture:
  - the horizon's upper band shows its sky tint and its lower band its earth
    tint (colours from the scene): both are see-through, so each band must
    look like the world beside the box at the same height with the box's
    dark square and the tint over it, more than with the square alone;
  - handheld: each stick's knob is drawn (near-white) and its back darkens
    the world behind it.

Standard library only (the PNG reader of check_screenshot.py). Exits 1
naming every fault found."""
import argparse
import json
import math
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_screenshot import read_png  # noqa: E402
from check_ui_layout import SLACK, fmt, overlap, under  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
DISPLAY = "HUD/MFD Full"
HORIZON = DISPLAY + "/MFD/Horizon"
TAPE = DISPLAY + "/MFD/Heading/Tape"
TOUCH = "HUD/Touch"
STICKS = ("Throttle", "Yaw", "Pitch Roll")
CONTROLS = "HUD/Controls"
HINT = TOUCH + "/Hint"
# The engine lays out in floats; a pixel off the scene's own arithmetic is a misplacement.
PLACE_TOLERANCE = 1.0


def intersect(a, b):
    r = (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))
    return r if r[2] > r[0] and r[3] > r[1] else None


def on_screen(r, screen):
    return r[0] >= -SLACK and r[1] >= -SLACK and r[2] <= screen[0] + SLACK and r[3] <= screen[1] + SLACK


class Scene:
    """The scene file's objects by path, for where its rect transforms put an element."""

    def __init__(self, path):
        self.objects = {}

        def walk(o, prefix):
            here = prefix + o["name"]
            self.objects[here] = o
            for child in o.get("children", []):
                walk(child, here + "/")

        for o in json.loads(Path(path).read_text())["objects"]:
            walk(o, "")

    def component(self, path, kind):
        return next((c for c in self.objects[path].get("components", []) if c["type"] == kind), None)

    def masks(self):
        return [p for p in self.objects if self.component(p, "Mask")]

    def placed(self, path, screen):
        """The screen rectangle (pixels, y up) the rect transforms along `path` give the element,
        from the root canvas's scaler down, as the engine's layout computes it."""
        parts = path.split("/")
        canvas = self.component(parts[0], "Canvas")
        ref = canvas.get("referenceResolution", [800, 600])
        match = min(1.0, max(0.0, canvas.get("matchWidthOrHeight", 0)))
        # The canvas scaler blends the width's and the height's scale in log space.
        scale = (screen[0] / ref[0]) ** (1 - match) * (screen[1] / ref[1]) ** match
        lo, hi = [0.0, 0.0], [screen[0] / scale, screen[1] / scale]
        for i in range(2, len(parts) + 1):
            here = "/".join(parts[:i])
            o = self.objects[here]
            if o.get("euler") or o.get("scale"):
                raise SystemExit(f"check_assisted_screen: {here} is turned or scaled; its place is not computed here")
            t = self.component(here, "RectTransform")
            if not t:
                continue
            a0 = [lo[k] + t["anchorMin"][k] * (hi[k] - lo[k]) for k in range(2)]
            a1 = [lo[k] + t["anchorMax"][k] * (hi[k] - lo[k]) for k in range(2)]
            size = [a1[k] - a0[k] + t["sizeDelta"][k] for k in range(2)]
            pivot = [a0[k] + (a1[k] - a0[k]) * t["pivot"][k] + t["anchoredPosition"][k] for k in range(2)]
            lo = [pivot[k] - t["pivot"][k] * size[k] for k in range(2)]
            hi = [lo[k] + size[k] for k in range(2)]
        return tuple(v * scale for v in (lo[0], lo[1], hi[0], hi[1]))


class Layout:
    def __init__(self, path, scene):
        doc = json.loads(Path(path).read_text())
        self.screen = doc["screen"]
        self.rects = {e["path"]: tuple(e["rect"]) for e in doc["elements"]}
        masks = [(m, self.rects[m]) for m in scene.masks() if m in self.rects]
        # What each element covers once the masks above it have clipped it; None: clipped away.
        self.drawn = {}
        for p, r in self.rects.items():
            for m, box in masks:
                if r and p != m and under(p, m):
                    r = intersect(r, box)
            self.drawn[p] = r

    def parts(self, root):
        return {p: r for p, r in self.drawn.items() if under(p, root) and r}


def check_layout(layout, scene, handheld, faults):
    screen = layout.screen
    placed_ones = [HORIZON, TAPE] + ([f"{TOUCH}/{s}/Back" for s in STICKS] if handheld else [])
    for path in placed_ones:
        got = layout.rects.get(path)
        if not got:
            faults.append(f"{path} does not show")
            continue
        want = scene.placed(path, screen)
        if max(abs(g - w) for g, w in zip(got, want)) > PLACE_TOLERANCE:
            faults.append(f"{path} shows at {fmt(got)}, the scene puts it at {fmt(want)}")

    display = layout.parts(DISPLAY)
    controls = layout.parts(CONTROLS)
    touch = layout.parts(TOUCH)
    if not controls:
        faults.append(f"nothing of {CONTROLS} shows")
    for p, r in display.items():
        if not on_screen(r, screen):
            faults.append(f"{p} {fmt(r)} leaves the {screen[0]:g} x {screen[1]:g} screen")
    if not handheld:
        if touch:
            faults.append(f"the touch sticks show on the desktop: {', '.join(sorted(touch))}")
        return

    sticks = {s: layout.parts(f"{TOUCH}/{s}") for s in STICKS}
    for s, parts in sticks.items():
        for piece in ("Back", "Knob", "Caption"):
            if f"{TOUCH}/{s}/{piece}" not in parts:
                faults.append(f"{TOUCH}/{s}/{piece} does not show")
        for p, r in parts.items():
            if not on_screen(r, screen):
                faults.append(f"{p} {fmt(r)} leaves the {screen[0]:g} x {screen[1]:g} screen")
    hint = {HINT: layout.drawn[HINT]} if layout.drawn.get(HINT) else {}

    def clash(group_a, group_b):
        for pa, ra in group_a.items():
            for pb, rb in group_b.items():
                if overlap(ra, rb):
                    faults.append(f"{pa} {fmt(ra)} overlaps {pb} {fmt(rb)}")

    for i, s in enumerate(STICKS):
        clash(display, sticks[s])
        clash(sticks[s], controls)
        clash(sticks[s], hint)
        for other in STICKS[i + 1:]:
            clash(sticks[s], sticks[other])
    clash(display, hint)


def check_display_buttons(layout, faults):
    for pa, ra in layout.parts(DISPLAY).items():
        for pb, rb in layout.parts(CONTROLS).items():
            if overlap(ra, rb):
                faults.append(f"{pa} {fmt(ra)} overlaps {pb} {fmt(rb)}")


class Shot:
    """The screenshot in the layout's coordinates (pixels, y up), sampled every other pixel."""

    def __init__(self, path, layout):
        self.picture = read_png(path)
        if [self.picture.width, self.picture.height] != [int(v) for v in layout.screen]:
            raise SystemExit(f"check_assisted_screen: {path} is {self.picture.width} x {self.picture.height}, "
                             f"the layout's screen {layout.screen[0]:g} x {layout.screen[1]:g}")
        self.covers = [r for r in layout.drawn.values() if r]

    def rgb(self, x, y):
        return self.picture.pixel(int(x), self.picture.height - 1 - int(y))

    def is_world(self, x, y):
        """Nothing of the UI is drawn over this pixel."""
        return not any(r[0] <= x <= r[2] and r[1] <= y <= r[3] for r in self.covers)

    def world_beside(self, box, y, reach):
        """World pixels of row y within `reach` pixels left and right of the box."""
        found = []
        for x in list(range(int(box[0]) - 2, int(box[0]) - reach, -2)) + list(range(int(box[2]) + 2,
                                                                                      int(box[2]) + reach, 2)):
            if 0 <= x < self.picture.width and self.is_world(x, y):
                found.append(self.rgb(x, y))
        return found


def over(colour, rgb):
    """`rgb` with the see-through `colour` (r, g, b, a in 0..1) drawn over it, as the renderer blends."""
    return [rgb[k] * (1 - colour[3]) + colour[3] * colour[k] * 255 for k in range(3)]


def median_rgb(pixels):
    return [statistics.median(p[k] for p in pixels) for k in range(3)]


def check_horizon(shot, layout, scene, report, faults):
    """Each tint against the world beside the box at the same height: what the box's dark
    square alone would make of that world, and what the square with the tint would."""
    box = layout.rects.get(HORIZON)
    if not box:
        return
    square = scene.component(HORIZON, "Image")["color"]
    w, h = box[2] - box[0], box[3] - box[1]
    # Bands clear of the horizon line for a few degrees of pitch either way,
    # columns clear of the ladder's rungs and labels and the aircraft symbol.
    columns = [x for x in range(int(box[0] + 0.05 * w), int(box[2] - 0.05 * w), 2)
               if not 0.25 * w < x - box[0] < 0.75 * w]
    for part, band, low, high in (("Sky", "upper", 0.60, 0.90), ("Earth", "lower", 0.20, 0.40)):
        tint = scene.component(HORIZON + "/Roll/Pitch/" + part, "Image")["color"]
        inside, beside = [], []
        for y in range(int(box[1] + low * h), int(box[1] + high * h), 2):
            inside += [shot.rgb(x, y) for x in columns]
            beside += shot.world_beside(box, y, int(0.4 * w))
        what = f"{part.lower()} tint {tint} in the {band} band"
        if not beside:
            faults.append(f"the horizon's {what}: no world pixels beside the box to compare with")
            continue
        shown, world = median_rgb(inside), median_rgb(beside)
        plain = over(square, world)
        tinted = over(tint, plain)
        to_tinted, to_plain = math.dist(shown, tinted), math.dist(shown, plain)
        ok = to_tinted < to_plain
        report.append(f"horizon {what}: shows {[round(v) for v in shown]}, {to_tinted:.0f} from the world beside "
                      f"it tinted, {to_plain:.0f} from it untinted: {'ok' if ok else 'MISSING'}")
        if not ok:
            faults.append(f"the horizon shows no {what}")


def check_sticks(shot, layout, report, faults):
    for s in STICKS:
        knob = layout.drawn.get(f"{TOUCH}/{s}/Knob")
        back = layout.drawn.get(f"{TOUCH}/{s}/Back")
        if not knob or not back:
            continue
        # A knob is a circle over its square: about 78 % of the square when drawn whole.
        pixels = [shot.rgb(x, y) for y in range(int(knob[1]) + 1, int(knob[3]) - 1, 2)
                  for x in range(int(knob[0]) + 1, int(knob[2]) - 1, 2)]
        share = sum(min(c) >= 200 for c in pixels) / max(1, len(pixels))
        ok = share >= 0.5
        report.append(f"{s} knob: {100 * share:.0f} % near-white (needs 50 %): {'ok' if ok else 'MISSING'}")
        if not ok:
            faults.append(f"the {s} knob is not drawn")
        # The back is see-through black: just inside its side edges the world
        # shows darker than just outside them.
        inside, outside = [], []
        for y in range(int(back[1] + 0.2 * (back[3] - back[1])), int(back[3] - 0.2 * (back[3] - back[1])), 2):
            for edge, step in ((back[0], -1), (back[2], 1)):
                xin, xout = edge - 8 * step, edge + 8 * step
                if 0 <= xout < shot.picture.width and shot.is_world(xout, y) and not (
                        knob[0] <= xin <= knob[2] and knob[1] <= y <= knob[3]):
                    inside.append(sum(shot.rgb(xin, y)))
                    outside.append(sum(shot.rgb(xout, y)))
        if not inside:
            faults.append(f"the {s} back: no world pixels beside it to compare with")
            continue
        ratio = sum(inside) / max(1, sum(outside))
        ok = ratio <= 0.8
        report.append(f"{s} back: the world behind it at {100 * ratio:.0f} % of its brightness beside it "
                      f"(needs at most 80 %): {'ok' if ok else 'MISSING'}")
        if not ok:
            faults.append(f"the {s} stick's back is not drawn")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("layout")
    parser.add_argument("png")
    size = parser.add_mutually_exclusive_group(required=True)
    size.add_argument("--handheld", action="store_true", help="the run had --handheld: the sticks must show")
    size.add_argument("--desktop", action="store_true", help="a desktop run: the sticks must be hidden")
    parser.add_argument("--scene", default=str(ROOT / "assets" / "scenes" / "assisted.json"),
                        help="scene file the places and masks are read from (default: the assisted scene)")
    args = parser.parse_args()

    scene = Scene(args.scene)
    layout = Layout(args.layout, scene)
    faults, report = [], []
    check_layout(layout, scene, args.handheld, faults)
    check_display_buttons(layout, faults)
    shot = Shot(args.png, layout)
    check_horizon(shot, layout, scene, report, faults)
    if args.handheld:
        check_sticks(shot, layout, report, faults)
    for line in report:
        print("check_assisted_screen: " + line)
    for line in faults:
        print("check_assisted_screen: " + line, file=sys.stderr)
    if faults:
        return 1
    print("check_assisted_screen: %s (%g x %g, %s): horizon and heading tape in place%s, no instrument over "
          "a stick or a button" % (args.png, layout.screen[0], layout.screen[1],
                                   "handheld" if args.handheld else "desktop",
                                   ", the three sticks in place" if args.handheld else ", sticks hidden"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
