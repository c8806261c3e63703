#!/usr/bin/env python3
"""Checks a screenshot of the race scene (a PNG written by `dronesim play --screenshot`).

Standard library only (zlib and the five PNG row filters); no imaging package.

    scripts/check_screenshot.py SHOT.png [--scene assets/scenes/race.json]
    scripts/check_screenshot.py SHOT.png --probe X,Y [X,Y ...]   print pixels

What a race screenshot must show (each a count of matching pixels, with the
share of the picture it needs; the colours come from the scene file, so a
recoloured scene keeps passing):

  - the current gate, in the track's activeWaypointColor (green);
  - the next gate, in nextWaypointColor (amber);
  - idle gates, in inactiveWaypointColor (blue-grey), above the horizon;
  - the drone: near-white body pixels in the middle of the view;
  - text: white pixels inside the lap panel (top left) and the speed panel
    (bottom right), where the HUD writes its numbers.

A lit, shaded gate is never exactly its colour: a pixel matches a colour when
its hue is within a few degrees of the colour's and its saturation and
brightness are in a band around it. Exits 1 with the first failed check.
"""
import argparse
import colorsys
import json
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


class Picture:
    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    def pixel(self, x, y):
        line, c = self.rows[y], self.channels
        return line[x * c], line[x * c + 1], line[x * c + 2]

    def pixels(self, box=(0.0, 0.0, 1.0, 1.0), step=2):
        """(x, y, (r, g, b)) over a box given in fractions of the picture (left, top, right, bottom)."""
        x0, y0 = int(box[0] * self.width), int(box[1] * self.height)
        x1, y1 = int(box[2] * self.width), int(box[3] * self.height)
        for y in range(y0, y1, step):
            for x in range(x0, x1, step):
                yield x, y, self.pixel(x, y)


def read_png(path):
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"check_screenshot: {path} is not a PNG file")
    pos, idat, width, height, kind, interlace = 8, bytearray(), 0, 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body[:13])
            if depth != 8 or kind not in (2, 6) or interlace:
                raise SystemExit(f"check_screenshot: {path}: unsupported pixel format "
                                 f"(depth {depth}, colour type {kind}, interlace {interlace})")
        elif tag == b"IDAT":
            idat += body
        elif tag == b"IEND":
            break
        pos += 12 + length
    channels = 4 if kind == 6 else 3
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise SystemExit(f"check_screenshot: {path}: {len(raw)} bytes of pixel data, {height * (stride + 1)} expected")
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        if f == 1:
            for x in range(channels, stride):
                line[x] = (line[x] + line[x - channels]) & 255
        elif f == 2:
            for x in range(stride):
                line[x] = (line[x] + prev[x]) & 255
        elif f == 3:
            for x in range(stride):
                a = line[x - channels] if x >= channels else 0
                line[x] = (line[x] + (a + prev[x]) // 2) & 255
        elif f == 4:
            for x in range(stride):
                a = line[x - channels] if x >= channels else 0
                b = prev[x]
                c = prev[x - channels] if x >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif f != 0:
            raise SystemExit(f"check_screenshot: {path}: unknown row filter {f}")
        rows.append(line)
        prev = line
    return Picture(width, height, channels, rows)


def hsv(rgb):
    h, s, v = colorsys.rgb_to_hsv(*(c / 255 for c in rgb))
    return h * 360, s, v


def hue_distance(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)


# The gates' material has the colour as albedo and as emission, so a lit gate
# shows about this multiple of it, clipped at white: a saturated amber reads
# as yellow on screen. Matching the clipped colour's hue is what the eye sees.
GATE_GAIN = 2.3


def shown_colour(colour, gain=GATE_GAIN):
    return tuple(min(1.0, c * gain) for c in colour[:3])


def colour_matcher(colour, hue_tolerance, saturation=(0.0, 1.0), value=(0.0, 1.0)):
    """Pixels within `hue_tolerance` degrees of the hue `colour` shows as, and in the saturation and value bands."""
    hue = colorsys.rgb_to_hsv(*shown_colour(colour))[0] * 360

    def match(rgb):
        h, s, v = hsv(rgb)
        return (saturation[0] <= s <= saturation[1] and value[0] <= v <= value[1]
                and hue_distance(h, hue) <= hue_tolerance)

    return match


def track_colours(scene_path):
    scene = json.loads(Path(scene_path).read_text())

    def find(objects):
        for o in objects:
            for c in o.get("components", []):
                if c.get("type") == "TrackManager":
                    return c
            found = find(o.get("children", []))
            if found:
                return found
        return None

    track = find(scene["objects"])
    if not track:
        raise SystemExit(f"check_screenshot: {scene_path} has no TrackManager")
    return track["activeWaypointColor"], track["nextWaypointColor"], track["inactiveWaypointColor"]


def count(picture, match, box):
    hits = total = 0
    for _, _, rgb in picture.pixels(box):
        total += 1
        hits += match(rgb)
    return hits, total


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("png")
    parser.add_argument("--scene", default=str(ROOT / "assets" / "scenes" / "race.json"),
                        help="scene file the gate colours are read from (default: the race scene)")
    parser.add_argument("--probe", nargs="+", metavar="X,Y", help="only print these pixels and their hue")
    parser.add_argument("--width", type=int, help="the picture must be this wide")
    parser.add_argument("--height", type=int, help="the picture must be this high")
    args = parser.parse_args()

    picture = read_png(args.png)
    if args.probe:
        for p in args.probe:
            x, y = (int(v) for v in p.split(","))
            rgb = picture.pixel(x, y)
            h, s, v = hsv(rgb)
            print(f"{x},{y}: rgb {rgb} hue {h:.0f} sat {s:.2f} value {v:.2f}")
        return 0
    if (args.width and picture.width != args.width) or (args.height and picture.height != args.height):
        raise SystemExit(f"check_screenshot: {args.png} is {picture.width} x {picture.height}, "
                         f"{args.width} x {args.height} expected")

    active, upcoming, idle = track_colours(args.scene)
    # Gates are looked for above the horizon between the side panels (the lap
    # and status panels top left and right, the recorder panel at the left),
    # where the first gates stand seen from the pad; the landing pad and the
    # cones (yellow and orange like a lit amber gate) stay below it.
    sky = (0.25, 0.0, 0.78, 0.40)
    checks = [
        # (what, matcher, box, share of the box's sampled pixels needed)
        ("the current gate (activeWaypointColor %s)" % active,
         colour_matcher(active, 10, (0.4, 1.0), (0.5, 1.0)), sky, 0.004),
        ("the next gate (nextWaypointColor %s, shown yellow when lit)" % upcoming,
         colour_matcher(upcoming, 8, (0.6, 1.0), (0.6, 1.0)), sky, 0.002),
        # Blue-grey like the sky, but darker and greyer than any of it.
        ("an idle gate (inactiveWaypointColor %s)" % idle,
         colour_matcher(idle, 10, (0.2, 0.5), (0.25, 0.84)), sky, 0.0025),
        ("the drone (near-white body in the middle of the view)",
         lambda rgb: min(rgb) >= 215, (0.35, 0.35, 0.65, 0.75), 0.0008),
        ("text in the lap panel (white pixels, top left)",
         lambda rgb: min(rgb) >= 225, (0.02, 0.03, 0.22, 0.17), 0.01),
        ("text in the speed panel (white pixels, bottom right)",
         lambda rgb: min(rgb) >= 225, (0.70, 0.75, 0.98, 0.97), 0.004),
    ]
    failed = []
    for what, match, box, share in checks:
        hits, total = count(picture, match, box)
        ok = hits >= share * total
        print(f"check_screenshot: {what}: {hits} of {total} sampled pixels "
              f"({100 * hits / total:.2f} %, needs {100 * share:.2f} %): {'ok' if ok else 'MISSING'}")
        if not ok:
            failed.append(what)
    if failed:
        print(f"check_screenshot: {args.png}: not found: " + "; ".join(failed), file=sys.stderr)
        return 1
    print(f"check_screenshot: {args.png} ({picture.width} x {picture.height}): ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
