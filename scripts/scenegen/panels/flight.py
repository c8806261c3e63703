"""Speed, spin, tilt and the four motors, and the managers that fill them in."""
from ..widgets import ACCENT, DIM, WHITE, image, label, panel_image, rect, ui

# The quadcopter's motor order: front left, front right, rear right, rear left.
MOTORS = ("Motor FL", "Motor FR", "Motor RR", "Motor RL")


def build(at):
    """Speed, rotation rate, tilt pictograms and the four motor gauges."""
    def motor(name, x, y):
        return ui(name + " Back", rect((0, 0), (0, 0), (x, y), (30, 64)),
                  [image([0, 0, 0, 0.45], "bar", fields={"type": "Sliced"})],
                  [ui(name, rect((0.5, 0.5), (0.5, 0.5), (0, 0), (30, 64)),
                      [image([0.35, 1.0, 0.5, 1], "bar", fields={"type": "Filled"}, fillMethod="Vertical",
                             fillOrigin=0, fillAmount=0.025)])])

    def pictogram(name, x):
        return ui(name, rect((0, 0), (0.5, 0.5), (x, 70), (96, 10)), [image(WHITE, "bar")],
                  [ui("Nose", rect((1, 0.5), (0.5, 0.5), (0, 0), (16, 16)), [image(ACCENT, "circle")])])

    return ui(at.name, rect((1, 0), (1, 0), (-24, 24), (570, 260)), [panel_image()], [
        label("SpeedCaption", "SPEED  km/h", rect((0, 1), (0, 1), (18, -12), (200, 30)), 22, DIM, bold=True),
        label("Speed", "0.00", rect((0, 1), (0, 1), (18, -40), (220, 56)), 46, WHITE, bold=True),
        label("RateCaption", "SPIN  deg/s", rect((0, 1), (0, 1), (246, -12), (300, 30)), 22, DIM, bold=True),
        label("Rate", "(0, 0, 0)", rect((0, 1), (0, 1), (246, -44), (200, 40)), 26, WHITE),
        label("TiltCaption", "PITCH    ROLL", rect((0, 0), (0, 0), (18, 126), (240, 28)), 22, DIM, bold=True),
        pictogram("PitchPicture", 70), pictogram("RollPicture", 190),
        label("Pitch", "0", rect((0, 0), (0.5, 0), (70, 14), (110, 34)), 26, WHITE, "MiddleCenter"),
        label("Roll", "0", rect((0, 0), (0.5, 0), (190, 14), (110, 34)), 26, WHITE, "MiddleCenter"),
        label("MotorsCaption", "MOTORS", rect((0, 0), (0, 0), (430, 180), (120, 28)), 22, DIM, bold=True),
        # The quadcopter's motor order: front left, front right, rear right, rear left.
        motor("Motor FL", 436, 96), motor("Motor FR", 490, 96), motor("Motor RR", 490, 18), motor("Motor RL", 436, 18),
        label("Nose Mark", "front", rect((0, 0), (0, 0), (330, 144), (90, 26)), 18, DIM, "MiddleRight", outline=False),
    ])


def motor_manager(at, drone):
    return {"type": "MotorUIManager", "_droneMovement": drone,
            "_motorImages": [at("%s Back/%s" % (m, m)) for m in MOTORS]}


def managers(at, drone):
    """The tilt, speed and spin managers, in that order."""
    return [
        {"type": "TiltManager", "trackingObject": drone, "frontTilt": at("Pitch"), "sideTilt": at("Roll"),
         "frontTilt_visual": at("PitchPicture"), "sideTilt_visual": at("RollPicture")},
        {"type": "SpeedManager", "trackingObject": drone, "droneVelocity": at("Speed")},
        {"type": "AngularRotationManager", "_drone": drone, "_text": at("Rate")},
    ]
