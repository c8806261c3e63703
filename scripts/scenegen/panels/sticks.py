"""The two stick diagrams and the stick-against-curve bars, and the managers that move them."""
from ..widgets import ACCENT, DIM, WHITE, image, label, panel_image, rect, ui

BAR_HEIGHT = 150   # maxHeight of the bars
BAR_AXES = ("Pitch", "Roll", "Rotate")


def build(at):
    """Stick diagrams (stick positions) and the stick-against-curve bars."""
    def stick(name, x):
        return ui(name, rect((0, 0), (0, 0), (x, 54), (150, 150)),
                  [image([0.0, 0.0, 0.0, 0.45], "rounded", fields={"type": "Sliced"})], [
                      ui("Cross H", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 2)), [image([1, 1, 1, 0.25])]),
                      ui("Cross V", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (2, 150)), [image([1, 1, 1, 0.25])]),
                      ui("Dot", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (24, 24)), [image(ACCENT, "circle")]),
                  ])

    H = BAR_HEIGHT
    base = 54
    bars = []
    groups = [("Throttle", "THR"), ("Pitch", "PIT"), ("Roll", "ROL"), ("Rotate", "YAW")]
    for gi, (key, cap) in enumerate(groups):
        x0 = 366 + gi * 46
        if key == "Throttle":
            bars.append(ui("Stick Throttle", rect((0, 0), (0.5, 0), (x0, base), (12, 0)), [image(WHITE, "bar")]))
            bars.append(ui("Motor Throttle", rect((0, 0), (0.5, 0), (x0 + 16, base), (12, 0)),
                           [image([0.3, 0.85, 1, 1], "bar")]))
        else:
            mid = base + H / 2
            for kind, xx, col in (("Stick", x0, WHITE), ("Motor", x0 + 16, [0.3, 0.85, 1, 1])):
                bars.append(ui("%s %s +" % (kind, key), rect((0, 0), (0.5, 0), (xx, mid), (12, 0)), [image(col, "bar")]))
                bars.append(ui("%s %s -" % (kind, key), rect((0, 0), (0.5, 1), (xx, mid), (12, 0)), [image(col, "bar")]))
        bars.append(label("Caption " + cap, cap, rect((0, 0), (0.5, 0), (x0 + 8, 20), (48, 26)), 18, DIM,
                          "MiddleCenter", outline=False))
    frame = [ui("Bars Frame", rect((0, 0), (0, 0), (348, base), (196, H)),
                [image([0, 0, 0, 0.35], "rounded", fields={"type": "Sliced"})]),
             ui("Bars Mid", rect((0, 0), (0, 0), (392, base + H / 2 - 1), (152, 2)), [image([1, 1, 1, 0.25])])]

    return ui(at.name, rect((0, 0), (0, 0), (24, 24), (570, 260)), [panel_image()],
              [label("Title", "STICKS", rect((0, 1), (0, 1), (18, -12), (200, 30)), 22, DIM, bold=True),
               label("Legend", "stick  /  curve", rect((0, 1), (0, 1), (376, -12), (180, 30)), 18, DIM,
                     outline=False)] +
              [stick("LeftStick", 18), stick("RightStick", 182)] +
              # The stick manager shows the legend of the drone's layout: "left" for a
              # left-handed drone (roll and pitch on the left stick, as the shipped
              # bindings and the help panel have it), "right" otherwise (the
              # controller settings' Mode 2), "mode1" for their Mode 1.
              [label("Joystick_Axis_Info_right", "yaw | throttle        roll | pitch",
                     rect((0, 0), (0, 0), (18, 22), (320, 26)), 18, DIM, outline=False),
               label("Joystick_Axis_Info_left", "roll | pitch        yaw | throttle",
                     rect((0, 0), (0, 0), (18, 22), (320, 26)), 18, DIM, outline=False, active=False),
               label("Joystick_Axis_Info_mode1", "yaw | pitch        roll | throttle",
                     rect((0, 0), (0, 0), (18, 22), (320, 26)), 18, DIM, outline=False, active=False)] +
              frame + bars)


def bar_manager(at, drone):
    """The manager of the stick and motor bars."""
    bars = {"type": "JoystickThrottleManager", "dms": drone, "maxHeight": BAR_HEIGHT,
            "joystickThrottleImage": at("Stick Throttle"), "motorThrottleImage": at("Motor Throttle")}
    for key in BAR_AXES:
        bars["joystick%sImage_positive" % key] = at("Stick %s +" % key)
        bars["joystick%sImage_negative" % key] = at("Stick %s -" % key)
        bars["motor%sImage_positive" % key] = at("Motor %s +" % key)
        bars["motor%sImage_negative" % key] = at("Motor %s -" % key)
    return bars


def stick_manager(at, drone):
    """The manager of the stick dots and the stick layout legend."""
    return {"type": "JoystickMovementDisplayManager", "dms": drone,
            "Left_Analog_Background": at("LeftStick"), "Right_Analog_Background": at("RightStick"),
            "Left_Analog_Dot": at("LeftStick/Dot"), "Right_Analog_Dot": at("RightStick/Dot"),
            "Joystick_Axis_Info_left": at("Joystick_Axis_Info_left"),
            "Joystick_Axis_Info_right": at("Joystick_Axis_Info_right"),
            "Joystick_Axis_Info_mode1": at("Joystick_Axis_Info_mode1")}
