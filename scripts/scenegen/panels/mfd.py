"""The assisted drone's multi-function display: the full layout and the minimal one.

Each layout sits under a parent object of its own; enabling a layout hands the
readings over from the one showing and hides it (the display's hand-over).
The instruments keep to the middle of the screen and a strip along its
bottom, within 560 reference units of the centre, so that the touch sticks in
the lower corners of a 19.5:9 phone (and of a 16:9 screen) never cover them."""
from ..objects import obj
from ..widgets import ACCENT, DIM, WHITE, image, label, panel_image, rect, ui

# Light tints: the horizon is drawn over the world, which shows through it.
SKY = [0.20, 0.46, 0.82, 0.28]
EARTH = [0.50, 0.33, 0.17, 0.34]
LINE = [1, 1, 1, 0.9]
FACE = [0.62, 0.72, 0.86, 0.9]
GREEN = [0.35, 1.0, 0.45, 1]
PITCH_UNITS = 8.4   # UI units per degree of pitch: the display's pitchAmplitude, negated

LAYOUT_FULL = "MFD Full"
LAYOUT_MINIMAL = "MFD Minimal"


def centre(x, y, w, h, **kw):
    return rect((0.5, 0.5), (0.5, 0.5), (x, y), (w, h), **kw)


def readout(name, text, layout, size=30, color=ACCENT, align="MiddleCenter"):
    return label(name, text, layout, size, color, align, bold=True)


def caption(name, text, layout, size=18):
    return label(name, text, layout, size, DIM, "MiddleCenter", outline=False)


# The panels' palettes for the display's background switch (entry 0 is the
# authored colour) and the gauges' and labels' palettes for its colour switches.
PANEL_COLORS = [[0.03, 0.05, 0.09, 0.55], [0.05, 0.16, 0.10, 0.6], [0.12, 0.08, 0.02, 0.6]]


def palette(colors):
    return {"type": "ColorImg", "updateIndexZero": True, "colors": colors}


def panel_back():
    """A panel's art, its palette, and the mask whose graphic the background switch hides."""
    return [panel_image(), palette(PANEL_COLORS), {"type": "Mask"}, {"type": "ToogleImg", "mask": "."}]


def box(name, x, y, w, h, children, anchor=(0.5, 0.5)):
    return ui(name, rect(anchor, (0.5, 0.5), (x, y), (w, h)), panel_back(), children)


def colored_face(sprite, color=FACE):
    """A gauge face whose colour the display's gauge-colour switch steps through."""
    return [image(color, sprite), palette([color, [0.35, 1.0, 0.45, 0.9], [1.0, 0.78, 0.18, 0.9]])]


def colored_text(comp_label):
    """A label whose colour the display's text-colour switch steps through."""
    comp_label["components"].append({"type": "ColorTxt", "updateIndexZero": True, "colors": [ACCENT, GREEN, WHITE]})
    return comp_label


def pitch_ladder(at):
    """Sky, earth, the horizon line and a rung every 10 degrees, 84 units apart."""
    rungs = []
    for deg in range(-60, 61, 10):
        if deg == 0:
            continue
        y = deg * PITCH_UNITS
        width = 120 if deg % 20 == 0 else 70
        rungs.append(ui("Rung %+d" % deg, centre(0, y, width, 3), [image(LINE)]))
        if deg % 20 == 0:
            for side in (-1, 1):
                rungs.append(label("Rung Label %+d %s" % (deg, "L" if side < 0 else "R"), str(abs(deg)),
                                   centre(side * (width / 2 + 24), y, 44, 26), 18, WHITE, "MiddleCenter",
                                   outline=False))
    return ui("Pitch", centre(0, 0, 1400, 1400), [], [
        ui("Sky", rect((0.5, 0.5), (0.5, 0), (0, 0), (1400, 700)), [image(SKY)]),
        ui("Earth", rect((0.5, 0.5), (0.5, 1), (0, 0), (1400, 700)), [image(EARTH)]),
        ui("Horizon Line", centre(0, 0, 1400, 3), [image(LINE)]),
    ] + rungs)


def bank_scale():
    """Fixed ticks at 0, 10, 20, 30, 45 and 60 degrees of bank, on an arc above the centre."""
    ticks = []
    for deg in (-60, -45, -30, -20, -10, 0, 10, 20, 30, 45, 60):
        long_tick = deg % 30 == 0
        ticks.append(obj("Tick %+d" % deg, euler=[0, 0, deg], components=[centre(0, 0, 2, 2)], children=[
            ui("Mark", centre(0, 162, 3, 18 if long_tick else 10), [image(WHITE)])]))
    return ui("Bank Scale", centre(0, 0, 2, 2), [], ticks)


def horizon(at):
    """The artificial horizon: the roll element turns the ladder; the aircraft symbol,
    the bank scale and the flight-path marker stay put."""
    here = at.child("Horizon")
    return ui("Horizon", centre(0, 110, 440, 360), [image([0, 0, 0, 0.25], "square"), {"type": "Mask"}], [
        ui("Roll", centre(0, 0, 440, 360), [], [
            pitch_ladder(here.child("Roll")),
            # Turns with the bank, against the fixed scale.
            ui("Bank Pointer", centre(0, 140, 22, 18), [image(ACCENT, "triangle")]),
        ]),
        bank_scale(),
        ui("Wing L", centre(-70, 0, 80, 6), [image(ACCENT)]),
        ui("Wing R", centre(70, 0, 80, 6), [image(ACCENT)]),
        ui("Centre Dot", centre(0, 0, 12, 12), [image(ACCENT, "circle")]),
        ui("Glide Path", centre(0, 0, 34, 34), [image(GREEN, "ring")]),
        colored_text(readout("Pitch Txt", "0", centre(-180, -156, 70, 30), 22)),
        colored_text(readout("Bank Txt", "00", centre(180, -156, 70, 30), 22)),
        caption("Pitch Caption", "PIT", centre(-180, -130, 70, 22), 16),
        caption("Bank Caption", "BNK", centre(180, -130, 70, 22), 16),
    ])


def heading_tape(at):
    """A quarter of the tape (90 degrees) in the window, the heading in its middle."""
    return ui("Heading", centre(0, 340, 560, 96), [], [
        ui("Tape Back", centre(0, -12, 568, 56), [image([0, 0, 0, 0.6], "rounded", fields={"type": "Sliced"})]),
        ui("Tape", centre(0, -12, 560, 52), [
            {"type": "RawImage", "texture": "heading_tape", "color": FACE, "raycastTarget": False,
             "uvRect": [-0.125, 0, 0.25, 1]},
            {"type": "CompassBar", "rawImg": at("Heading/Tape"), "headingOffSet": -45, "autoStart": False}]),
        ui("Lubber", centre(0, -46, 22, 16), [image(ACCENT, "triangle")]),
        ui("Readout Box", centre(0, 32, 84, 34), [image([0, 0, 0, 0.7], "rounded", fields={"type": "Sliced"})]),
        colored_text(readout("Heading Txt", "000", centre(0, 32, 84, 34), 26)),
    ])


def digit_counter(at, name, count, cell=(44, 62)):
    """An odometer of `count` rolling digits; returns (object, path of the units digit)."""
    here = at.child(name)
    cells = []
    for i in range(count):
        place = count - 1 - i   # 0 = units
        fields = {"type": "RollDigitIndicator", "rawImg": here("Digit %d" % place), "factor": 10.0 ** -place,
                  "continuousMode": place == 0, "autoStartXY": False}
        if place + 1 < count:
            fields.update({"sendValueToNext": True, "sendRaw": True, "nextDigit": here("Digit %d" % (place + 1))})
        cells.append(ui("Digit %d" % place, rect((0, 0.5), (0, 0.5), (6 + i * (cell[0] + 4), 0), cell),
                        [{"type": "RawImage", "texture": "digits", "color": [0.92, 0.95, 1.0, 1],
                          "raycastTarget": False, "uvRect": [0, 0, 1, 0.1]}, fields]))
    width = 12 + count * (cell[0] + 4) - 4
    counter = ui(name, centre(0, 0, width, cell[1] + 12),
                 [image([0, 0, 0, 0.7], "rounded", fields={"type": "Sliced"})], cells)
    return counter, here("Digit 0")


def dial(at, name, x, y, size, sprite, pointer_fields, hand="pointer", hand_size=None, color=ACCENT):
    """A round face with one hand; `pointer_fields` is the hand's widget (its element is filled in)."""
    here = at.child(name)
    hand_size = hand_size or (12, size * 0.42)
    widget = dict(pointer_fields)
    widget["needle" if widget["type"] == "NeedleIndicator" else "pointer"] = here("Hand")
    pivot = (0.5, 0) if hand == "needle" else (0.5, 0.5)
    return ui(name, centre(x, y, size, size), colored_face(sprite), [
        ui("Hand", rect((0.5, 0.5), pivot, (0, 0), hand_size), [image(color, hand), widget]),
        ui("Hub", centre(0, 0, 12, 12), [image(WHITE, "circle")]),
    ])


def speed_block(at):
    here = at.child("Speed")
    counter, units = digit_counter(here, "Counter", 3)
    block = box("Speed", -350, 110, 200, 190, [
        caption("Caption", "SPEED  km/h", centre(0, 74, 190, 24)),
        counter,
        colored_text(readout("Speed Txt", "0", centre(0, -54, 180, 30), 24)),
        caption("Ground Caption", "GS", centre(-70, -80, 40, 20), 16),
        colored_text(readout("Abs Speed Txt", "0", centre(10, -80, 120, 24), 20)),
    ])
    return block, units


def altitude_block(at):
    here = at.child("Altitude")
    counter, units = digit_counter(here, "Counter", 4)
    block = box("Altitude", 360, 110, 236, 190, [
        caption("Caption", "ALTITUDE  m", centre(0, 74, 220, 24)),
        counter,
        colored_text(readout("Altitude Txt", "0", centre(0, -56, 200, 30), 24)),
    ])
    return block, units


def gear_lights(at):
    return [ui("Light %d" % i, centre(-34 + i * 34, -28, 26, 26), [image(GREEN, "gear_light")],
               active=False) for i in range(3)]


def systems_strip(at):
    """Engine, battery with its flow, temperature, flaps and gear along the bottom."""
    here = at.child("Systems")
    engine = dial(here, "Engine", -420, 0, 124, "dial_360", {
        "type": "PointerIndicator", "maxValue": 100, "maxAngle": -270, "minAngle": 0})
    battery = dial(here, "Battery", -150, 0, 124, "dial_360", {
        "type": "PointerIndicator", "maxValue": 100, "maxAngle": -270, "minAngle": 0})
    temperature = dial(here, "Temperature", 120, 0, 124, "dial_360", {
        "type": "PointerIndicator", "maxValue": 1, "maxAngle": -270, "minAngle": 0})

    def bar(name, x, y, w, h, color):
        return ui(name, centre(x, y, w, h), [image([0, 0, 0, 0.6], "rounded", fields={"type": "Sliced"})], [
            ui("Fill", rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(1, 1)),
               [image(color, "bar", fields={"type": "Filled"}, fillMethod="Horizontal", fillAmount=0)])])

    return ui("Systems", rect((0.5, 0), (0.5, 0), (0, 20), (1120, 190)), panel_back(), [
        engine, caption("Engine Caption", "ENGINE %", centre(-420, 80, 140, 22), 16),
        colored_text(readout("Engine Txt", "0", centre(-330, -40, 70, 28), 22)),
        bar("Engine Bar", -420, -80, 130, 10, ACCENT),
        battery, caption("Battery Caption", "BATTERY %", centre(-150, 80, 160, 22), 16),
        colored_text(readout("Battery Txt", "0", centre(-60, -40, 70, 28), 22)),
        bar("Battery Bar", -150, -80, 130, 10, GREEN),
        caption("Flow Caption", "USE /s", centre(-40, 20, 80, 20), 14),
        colored_text(readout("Flow Txt", "0.0", centre(-40, 0, 80, 22), 18)),
        bar("Flow Bar", -40, -18, 70, 8, [1.0, 0.5, 0.2, 1]),
        temperature, caption("Temperature Caption", "TEMP  C", centre(120, 80, 140, 22), 16),
        colored_text(readout("Temperature Txt", "0", centre(210, -40, 70, 28), 22)),
        bar("Temperature Bar", 120, -80, 130, 10, [1.0, 0.35, 0.25, 1]),
        caption("Flaps Caption", "FLAPS", centre(330, 60, 100, 22), 16),
        colored_text(readout("Flaps Txt", "0", centre(330, 26, 100, 32), 26)),
        bar("Flaps Bar", 330, -6, 110, 10, WHITE),
        caption("Gear Caption", "GEAR", centre(470, 60, 110, 22), 16),
        ui("Gear Box", centre(470, 22, 110, 40), [
            image([0.16, 0.22, 0.32, 0.92], "rounded", fields={"type": "Sliced"}),
            {"type": "FlashImg", "flashOnEnable": False, "seconds": 1.2, "speed": 4,
             "normalColor": [0.16, 0.22, 0.32, 0.92], "flashColor": [1.0, 0.78, 0.18, 1]}], [
            colored_text(readout("Gear Txt", "UP", fill_rect(), 24, WHITE))]),
    ] + gear_lights(here))


def fill_rect():
    return rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(1, 1))


def navigation(at):
    """Compass rose (left) and turn rate (right), below the side columns: the middle of the
    screen under the horizon stays clear, where the chase view shows the drone."""
    here = at.child("Navigation")
    rose = ui("Rose", centre(0, 8, 170, 170), colored_face("dial_360"), [
        label("N", "N", centre(0, 66, 30, 28), 22, ACCENT, "MiddleCenter", True, outline=False),
        label("E", "E", centre(66, 0, 30, 28), 18, WHITE, "MiddleCenter", outline=False),
        label("S", "S", centre(0, -66, 30, 28), 18, WHITE, "MiddleCenter", outline=False),
        label("W", "W", centre(-66, 0, 30, 28), 18, WHITE, "MiddleCenter", outline=False),
    ])
    turn_at = here.child("Turn Box")
    turn = dial(turn_at, "Turn", 0, 8, 150, "dial_180", {
        "type": "PointerIndicator", "maxValue": 30, "minValue": -30, "maxAngle": -90, "minAngle": 90,
        "valueOffSet": 30}, hand="needle", hand_size=(10, 60))
    return ui("Navigation", fill_rect(), [], [
        box("Rose Box", -470, -185, 220, 220, [
            rose,
            ui("Lubber", centre(0, 104, 18, 14), [image(ACCENT, "triangle")], euler=[0, 0, 180]),
            caption("Caption", "HEADING", centre(0, -96, 160, 20), 16)]),
        box("Turn Box", 470, -185, 220, 220, [
            turn,
            caption("Caption", "TURN deg/s", centre(0, -96, 160, 20), 16),
            colored_text(readout("Turn Txt", "0", centre(0, -56, 80, 26), 22))]),
    ])


def left_column(at):
    """G load with its extremes, angle of attack and sideslip."""
    return box("Loads", -590, 110, 190, 300, [
        caption("G Caption", "G LOAD", centre(0, 126, 170, 22)),
        colored_text(readout("G Txt", "1.0", centre(0, 90, 150, 42), 38)),
        caption("Max Caption", "max", centre(-44, 52, 60, 20), 16),
        colored_text(readout("Max G Txt", "0.0", centre(-44, 30, 80, 26), 20)),
        caption("Min Caption", "min", centre(44, 52, 60, 20), 16),
        colored_text(readout("Min G Txt", "0.0", centre(44, 30, 80, 26), 20)),
        caption("Alpha Caption", "AoA", centre(-44, -12, 70, 20), 16),
        colored_text(readout("Alpha Txt", "0", centre(-44, -36, 80, 26), 22)),
        caption("Beta Caption", "SLIP", centre(44, -12, 70, 20), 16),
        colored_text(readout("Beta Txt", "0", centre(44, -36, 80, 26), 22)),
        ui("Alpha Scale", centre(-44, -92, 70, 8), [image([1, 1, 1, 0.3])], [
            ui("Marker", centre(0, 0, 10, 22), [image(ACCENT, "bar")])]),
        ui("Beta Scale", centre(44, -92, 70, 8), [image([1, 1, 1, 0.3])], [
            ui("Marker", centre(0, 0, 10, 22), [image(ACCENT, "bar")])]),
    ])


def vertical_speed(at):
    here = at.child("Vertical Speed")
    return box("Vertical Speed", 590, 110, 190, 300, [
        caption("Caption", "CLIMB  m/s", centre(0, 126, 170, 22)),
        dial(here, "Dial", 0, 20, 160, "dial_180", {
            "type": "NeedleIndicator", "maxValue": 10, "minValue": -10, "maxAngle": 90, "minAngle": -90,
            "factor": -1}, hand="needle", hand_size=(10, 66)),
        colored_text(readout("VV Txt", "0.0", centre(0, -80, 150, 34), 28)),
        caption("Side Caption", "SIDE m/s", centre(0, -114, 170, 20), 15),
        colored_text(readout("HV Txt", "0.0", centre(0, -136, 150, 24), 20)),
    ])


def full_display(at, drone, message):
    """The full layout: every block of the display on."""
    here = at.child("MFD")
    speed, speed_units = speed_block(here)
    altitude, altitude_units = altitude_block(here)
    systems = here.child("Systems")
    loads = here.child("Loads")
    climb = here.child("Vertical Speed")
    nav = here.child("Navigation")
    rose_at = nav.child("Rose Box")
    turn_at = nav.child("Turn Box")
    horizon_at = here.child("Horizon")
    fields = {
        "type": "DroneHUD", "aircraft": drone, "aircraftRB": drone, "consoleMsg": message,
        "horizonRoll": horizon_at("Roll"), "horizonRollTxt": horizon_at("Bank Txt"),
        "horizonPitch": horizon_at("Roll/Pitch"), "horizonPitchTxt": horizon_at("Pitch Txt"),
        "compassHSI": rose_at("Rose"), "headingTxt": here("Heading/Heading Txt"), "compassBar": here("Heading/Tape"),
        "turnRateTxt": turn_at("Turn Txt"), "turnRatePointer": turn_at("Turn/Hand"),
        "altitudeRollDigit": altitude_units, "altitudeTxt": here("Altitude/Altitude Txt"),
        "speedAmplitude": 3.6, "speedRollDigit": speed_units, "speedTxt": here("Speed/Speed Txt"),
        "absSpeedTxt": here("Speed/Abs Speed Txt"),
        "vvNeedle": climb("Dial/Hand"), "verticalSpeedTxt": climb("VV Txt"),
        "horizontalSpeedTxt": climb("HV Txt"),
        "gForceTxt": loads("G Txt"), "maxGForceTxt": loads("Max G Txt"), "minGForceTxt": loads("Min G Txt"),
        "alphaTxt": loads("Alpha Txt"), "betaTxt": loads("Beta Txt"),
        "alphaArrow": loads("Alpha Scale/Marker"), "betaArrow": loads("Beta Scale/Marker"),
        "glidePath": horizon_at("Glide Path"),
        "enginePointer": systems("Engine/Hand"), "engineTxt": systems("Engine Txt"),
        "engineFillUI": systems("Engine Bar/Fill"),
        "fuelPointer": systems("Battery/Hand"), "fuelTxt": systems("Battery Txt"),
        "fuelFillUI": systems("Battery Bar/Fill"), "fuelFlowFillUI": systems("Flow Bar/Fill"),
        "fuelFlowTxt": systems("Flow Txt"), "fuelFlowAmplitude": 1,
        "useTemperature": True, "autoTemperature": True, "temperaturePointer": systems("Temperature/Hand"),
        "temperatureTxt": systems("Temperature Txt"), "temperatureFillUI": systems("Temperature Bar/Fill"),
        "useFlaps": True, "flapsTxt": systems("Flaps Txt"), "flapsFillUI": systems("Flaps Bar/Fill"),
        "useGear": True, "gearTxt": systems("Gear Box/Gear Txt"),
        "gearLights": [systems("Light %d" % i) for i in range(3)], "gearFlashLights": [systems("Gear Box")],
        "EngineAS": drone,
    }
    # The angle-of-attack and sideslip markers slide 30 units for 30 degrees.
    marker = {"type": "ArrowIndicator", "maxValue": 30, "minValue": -30, "maxX": 30, "minX": -30}
    loads_box = left_column(here)
    for scale in ("Alpha Scale", "Beta Scale"):
        m = next(c for c in loads_box["children"] if c["name"] == scale)["children"][0]
        m["components"].append(dict(marker, arrow=loads(scale + "/Marker")))
    return ui("MFD", fill_rect(), [fields], [
        horizon(here), heading_tape(here), speed, altitude, loads_box, vertical_speed(here), navigation(here),
        systems_strip(here),
    ])


def minimal_display(at, drone, message):
    """The minimal layout: heading, speed, altitude, climb and battery as numbers only."""
    here = at.child("MFD")
    fields = {
        "type": "DroneHUD", "aircraft": drone, "aircraftRB": drone, "consoleMsg": message,
        "activeMsg": "Minimal display", "useRoll": False, "usePitch": False, "useTurnRate": False,
        "useGForce": False, "useAlphaBeta": False, "useGlidePath": False, "useHV": False,
        "headingTxt": here("Strip/Heading Txt"), "speedAmplitude": 3.6, "speedTxt": here("Strip/Speed Txt"),
        "altitudeTxt": here("Strip/Altitude Txt"), "verticalSpeedTxt": here("Strip/VV Txt"),
        "fuelTxt": here("Strip/Battery Txt"), "engineTxt": here("Strip/Engine Txt"),
        "EngineAS": drone,
    }
    cells = [("Heading", "HDG", "000"), ("Speed", "km/h", "0"), ("Altitude", "ALT m", "0"), ("VV", "CLIMB", "0.0"),
             ("Engine", "ENG %", "0"), ("Battery", "BATT %", "0")]
    children = []
    for i, (key, cap, text) in enumerate(cells):
        x = -450 + i * 180
        children.append(caption(key + " Caption", cap, centre(x, 22, 160, 22), 16))
        children.append(colored_text(readout(key + " Txt", text, centre(x, -10, 160, 36), 30)))
    return ui("MFD", fill_rect(), [fields], [
        ui("Strip", rect((0.5, 1), (0.5, 1), (0, -190), (1110, 80)), panel_back(),
           children),
        ui("Cross", centre(0, 0, 40, 4), [image(ACCENT)]),
    ])
