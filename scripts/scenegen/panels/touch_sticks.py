"""The touch sticks of the assisted drone: throttle, pitch and roll, and yaw.

Each stick is a knob over a background that marks its centre; the knobs feed
the drone's shared touch channels. The panel is shown only on a handheld
device (or with --handheld): the drone switches it on detecting the device.
The sticks sit in the lower corners, at most 400 reference units in from the
edges, clear of the display's instruments. At rest the throttle's knob hangs
a little below its back, so the captions keep 12 units under the backs and
the throttle stands clear of the yaw strip's top."""
from ..widgets import DIM, WHITE, image, label, rect, ui

KNOB = [1, 1, 1, 0.85]
BACK = [0, 0, 0, 0.35]
TRAVEL = 60   # maxDelta: the knob's travel is this times its world scale × √3 pixels


def stick(at, name, anchor, pos, size, knob_fields, caption):
    here = at.child(name)
    fields = {"type": "DroneInputMobile", "allowDrag": True, "maxDelta": TRAVEL,
              "centerBackground": here("Back")}
    fields.update(knob_fields)
    return ui(name, rect(anchor, (0.5, 0.5), pos, size), [], [
        ui("Back", rect((0.5, 0.5), (0.5, 0.5), (0, 0), size),
           [image(BACK, "rounded", fields={"type": "Sliced"})]),
        ui("Knob", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (110, 110)),
           [image(KNOB, "circle", raycastTarget=True), fields]),
        label("Caption", caption, rect((0.5, 0), (0.5, 1), (0, -12), (size[0], 26)), 18, DIM, "MiddleCenter",
              outline=False),
    ])


def build(at):
    return ui(at.name, rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(1, 1)), [], [
        # Left: the throttle springs back to the bottom (no lift), the yaw
        # strip under it back to the centre.
        stick(at, "Throttle", (0, 0), (190, 400), (150, 300),
              {"allowX": False, "inputY_Axis": "Throttle", "returnY": "Bottom"}, "THROTTLE"),
        stick(at, "Yaw", (0, 0), (190, 140), (300, 130),
              {"allowY": False, "inputX_Axis": "Yaw", "returnX": "Center"}, "YAW"),
        # Right: pitch and roll, back to the centre on release.
        stick(at, "Pitch Roll", (1, 0), (-220, 250), (300, 300),
              {"inputX_Axis": "Roll", "inputY_Axis": "Pitch"}, "PITCH / ROLL"),
        # Under the yaw strip, short of the display's bottom strip on a 16:9 screen.
        label("Hint", "touch: throttle at the middle hovers", rect((0, 0), (0, 0), (40, 6), (340, 26)),
              18, WHITE, "MiddleLeft", outline=True),
    ])
