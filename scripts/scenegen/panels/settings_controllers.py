"""The controller page of the settings screen: joysticks, axis assignment, invert, dead zone,
calibration and the stick layout, driven by the ControllerSettingsPage component."""
from ..slider import slider, value_call
from ..widgets import ACCENT, DIM, WHITE, button, image, label, panel_image, rect, ui

TITLE = "Controllers"
AXES = (("throttle", "Throttle"), ("yaw", "Yaw"), ("pitch", "Pitch"), ("roll", "Roll"))
LAYOUTS = (("Layout Default", "Default"), ("Layout Mode1", "Mode 1"), ("Layout Mode2", "Mode 2"))
BAR_HALF = 150
ROW_TOP = -222
ROW_STEP = 90
NORMAL = (0.16, 0.22, 0.32, 0.92)


def page_call(at, method, arg=None):
    c = {"target": at(), "component": "ControllerSettingsPage", "method": method}
    if arg is not None:
        c.update({"argument": "String", "stringArgument": arg} if isinstance(arg, str)
                 else {"argument": "Int", "intArgument": arg})
    return c


def dead_zone_slider(at, row, name, method, layout):
    """A dead-zone slider in `row`, 0 to 0.9, handing its value to the page at `at`."""
    return slider(name, row, layout, 0, 0.9, 0,
                  [value_call(at(), "ControllerSettingsPage", method)])


def axis_row(at, index, key, caption):
    y = ROW_TOP - index * ROW_STEP
    row = at.child("Rows/" + caption)
    cell = lambda x, w: rect((0, 1), (0, 0.5), (x, y), (w, 64))
    return ui(caption, rect((0, 0), (0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), [], [
        label("Name", caption, cell(60, 200), 30, WHITE, "MiddleLeft", bold=True),
        label("Axis", "-", cell(260, 150), 26, DIM, "MiddleLeft", outline=False),
        ui("BarField", cell(430, 2 * BAR_HALF), [image([0, 0, 0, 0.45], "rounded", fields={"type": "Sliced"})], [
            ui("Centre", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (2, 64)), [image([1, 1, 1, 0.35])]),
            ui("Bar", rect((0.5, 0.5), (0, 0.5), (0, 0), (0, 30)), [image(ACCENT, "bar")])]),
        button("Assign", "Assign", cell(770, 170), [page_call(at, "Assign", key)], 26),
        button("Invert", "Invert", cell(960, 170), [page_call(at, "Invert", key)], 26),
        dead_zone_slider(at, row, "DeadZone", "DeadZone" + caption, cell(1150, 300)),
        label("DeadZoneValue", "5%", cell(1466, 100), 26, DIM, "MiddleLeft", outline=False),
    ])


def build(at):
    """The page, filling 1600 x 760 reference pixels at the centre of its parent."""
    rows = at.child("Rows")
    calls_layout = lambda i: [page_call(at, "Layout", i)]
    page = {"type": "ControllerSettingsPage",
            "deviceText": at("Device/Name"), "statusText": at("Status"),
            "calibrateText": at("Calibrate/Label"),
            "axisTexts": [rows(c + "/Axis") for _, c in AXES],
            "axisBars": [rows(c + "/BarField/Bar") for _, c in AXES],
            "invertTexts": [rows(c + "/Invert/Label") for _, c in AXES],
            "deadZoneSliders": [rows(c + "/DeadZone") for _, c in AXES],
            "deadZoneTexts": [rows(c + "/DeadZoneValue") for _, c in AXES],
            "layoutButtons": [at("Layout/" + name) for name, _ in LAYOUTS],
            "normalColor": list(NORMAL), "barHalfWidth": BAR_HALF}
    top = lambda x, y, w, h: rect((0, 1), (0, 1), (x, y), (w, h))
    layout_buttons = [button(name, caption, rect((0, 0.5), (0, 0.5), (230 + i * 180, 0), (170, 60)),
                             calls_layout(i), 26) for i, (name, caption) in enumerate(LAYOUTS)]
    return ui(at.name, rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1600, 760)), [panel_image(), page], [
        label("Title", "CONTROLLERS", top(40, -24, 400, 40), 30, DIM, bold=True),
        ui("Device", top(40, -76, 1520, 70), [], [
            button("Previous", "<", rect((0, 0.5), (0, 0.5), (0, 0), (70, 60)), [page_call(at, "PreviousDevice")], 30),
            label("Name", "No joystick connected", rect((0, 0.5), (0, 0.5), (90, 0), (1250, 60)), 28, WHITE,
                  "MiddleLeft"),
            button("Next", ">", rect((1, 0.5), (1, 0.5), (0, 0), (70, 60)), [page_call(at, "NextDevice")], 30)]),
        ui("Header", top(0, -156, 1600, 30), [], [
            label(name, text, rect((0, 0.5), (0, 0.5), (x, 0), (width, 30)), 20, DIM, "MiddleLeft", outline=False)
            for name, text, x, width in (("Axis", "raw axis", 260, 150), ("Value", "value", 430, 300),
                                         ("DeadZone", "dead zone", 1150, 300))]),
        ui("Rows", rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(1, 1)), [],
           [axis_row(at, i, key, caption) for i, (key, caption) in enumerate(AXES)]),
        button("Calibrate", "Calibrate", top(40, -600, 220, 60), [page_call(at, "Calibrate")], 26),
        button("Cancel", "Cancel", top(280, -600, 170, 60), [page_call(at, "CancelCapture")], 26),
        label("Status", "", top(480, -600, 1080, 60), 24, ACCENT, "MiddleLeft"),
        ui("Layout", top(40, -680, 1520, 60), [], [
            label("Caption", "Stick layout", rect((0, 0.5), (0, 0.5), (0, 0), (220, 60)), 26, WHITE,
                  "MiddleLeft")] + layout_buttons),
        label("LayoutHint", "Mode 1: pitch + yaw left, throttle + roll right.   "
                            "Mode 2: throttle + yaw left, pitch + roll right.",
              top(840, -680, 720, 60), 20, DIM, "MiddleLeft", outline=False),
    ])
