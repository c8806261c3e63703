"""assets/scenes/assisted.json: open country for the assisted-flight drone and its full display.

Landing pads to aim for, landmarks to fly round, obstacles to bump, and a red
hazard zone whose trigger volumes break the propellers. Wind and turbulence
are set so that Arcade (height and level held for the pilot) is easy,
FlyByWire (level held, throttle not) needs care, and Manual is a challenge."""
from ..dressing import hangar, landing_pad, radio_mast, tree, water_tower, world_basics
from ..materials import WORLD_MATERIALS, std
from ..objects import mesh, obj, solid
from ..panels import assisted_controls, message, mfd, touch_sticks
from ..places import Place
from ..player_settings import sky_materials
from ..services import menu_key
from ..widgets import fill_parent
from .. import roots

DRONE = "Assisted Drone"
DRONE_LAYOUT = "Assisted Drone Rig"   # the drone's parent: what another assisted drone would hide
DRONE_PATH = DRONE_LAYOUT + "/" + DRONE
HUD = Place("HUD")
MESSAGE = HUD.child("Message")
HELP = HUD.child("Help")
TOUCH = HUD.child("Touch")
FULL = HUD.child(mfd.LAYOUT_FULL)
MINIMAL = HUD.child(mfd.LAYOUT_MINIMAL)
CONTROLS = HUD.child("Controls")
CAMERAS = ("Chase Camera", "Cockpit Camera", "Ground Camera")
# Resting on the ground (the collider's underside is 0.01 below the origin):
# dropped from higher, the drone lands with a "Hit!" and its sound as the
# scene starts.
START = (0, 0.01, 0)


def propeller(name, x, z, turn):
    # The spinners turn the blade about its own up axis; the drone sets the speed.
    return obj(name, [x, 0.088, z], children=[
        obj("Blade", scale=[0.30, 0.006, 0.035], components=[mesh("Box", "Blade")])],
        components=[{"type": "Spinning", "angularSpeed": [0, 1800 * turn, 0]}])


def drone():
    """The quadcopter's body in another colour, pushed by the assisted drone's forces."""
    props = [("Prop FL", -0.32, 0.32, 1), ("Prop FR", 0.32, 0.32, -1), ("Prop RL", -0.32, -0.32, -1),
             ("Prop RR", 0.32, -0.32, 1)]
    here = Place(DRONE_PATH)
    body = obj(DRONE, [START[0], START[1], START[2]], tag="Player", report=True, components=[
        # The drag is what stops a climb once the stick is back at hover:
        # 1.2 settles a full-stick climb within 4 s (0.6 took 8 s), for a
        # top speed of about 60 km/h. The spin limit keeps the propeller
        # damage's kick a tumble (unlimited, it spins the drone thousands
        # of times a second and the ground flings it high up).
        {"type": "Rigidbody", "mass": 1.2, "drag": 1.2, "angularDrag": 2.5, "maxAngularVelocity": 7},
        # Arms and blades included, so the propellers bump what they touch.
        {"type": "BoxCollider", "size": [0.8, 0.12, 0.8], "center": [0, 0.05, 0]},
        mesh("Quadcopter", "AssistedBody"),
        {"type": "AudioSource", "clip": "motor_hum", "loop": True, "playOnAwake": False, "volume": 0.5},
        {"type": "DroneMainScript",
         "mode": "Arcade", "startBattery": 0.95, "batteryMaxTime": 8, "batteryMinTime": 2.5,
         "throttleFactor": 1.5, "turbIntensity": 0.03, "turbVelFactor": 0.1, "useWind": True, "windVel": 0.02,
         "windDir": [1, 0, 0.4], "groundHeight": 0.3,
         # R alone climbs at half a g (a full key would lift 2.25 weights); a stick hovers at its middle.
         "throttleKeyFactor": 0.7, "yawAxis": "Right_X", "throttleAxis": "Right_Y",
         "droneHUD": FULL("MFD"), "mobileInput": TOUCH(), "recoverFlashImgBut": CONTROLS("Recover"),
         "cameras": [CAMERAS[0], DRONE_PATH + "/" + CAMERAS[1], CAMERAS[2]],
         "propellers": [here(p[0]) for p in props],
         "touchSND": "bump", "hitSND": "hit", "damageSND": "damage"}],
        children=[propeller(*p) for p in props] + [
            obj(CAMERAS[1], [0, 0.12, 0.2], [8, 0, 0], tag="MainCamera", active=False, components=[
                {"type": "Camera", "fieldOfView": 80, "nearClipPlane": 0.05, "farClipPlane": 900}]),
        ])
    return obj(DRONE_LAYOUT, children=[body])


def cameras():
    return [
        obj(CAMERAS[0], [0, 2, -5], tag="MainCamera", components=[
            {"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.05, "farClipPlane": 900,
             "clearFlags": "Skybox", "backgroundColor": [0.55, 0.70, 0.88, 1]},
            # Looking above the drone puts it low in the view, clear of the horizon.
            {"type": "ChaseCamera", "target": DRONE_PATH, "distance": 4.5, "height": 1.6, "lookHeight": 0.8}]),
        obj(CAMERAS[2], [8, 1.6, -10], tag="MainCamera", active=False, components=[
            {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.05, "farClipPlane": 900},
            {"type": "LookAt", "target": DRONE_PATH}]),
    ]


def hazard_zone():
    """A red floor with glowing posts; its trigger volumes damage the propellers."""
    x, z = 30, 40
    posts = [solid("Post %d" % i, "Cylinder", "HazardGlow", [dx, 2, dz], [0.5, 2, 0.5])
             for i, (dx, dz) in enumerate([(-8, -8), (8, -8), (8, 8), (-8, 8)])]
    return obj("Hazard Zone", [x, 0, z], children=[
        obj("Floor", [0, 0.01, 0], scale=[1.6, 0.01, 1.6], components=[mesh("Cylinder", "Hazard")]),
        obj("Field", [0, 3, 0], components=[{"type": "BoxCollider", "size": [14, 6, 14], "isTrigger": True}]),
        obj("Sign", [0, 7.5, -8], scale=[6, 1.5, 0.2], components=[mesh("Box", "Hazard")]),
    ] + posts)


def pads():
    spots = [("Pad North", 0, 60), ("Pad East", 55, -10), ("Pad Roof", -40, 30, 12)]
    objects = []
    for spot in spots:
        name, x, z = spot[:3]
        height = spot[3] if len(spot) > 3 else 0
        pad = landing_pad((x, 0, z))
        pad["name"] = name
        if height:
            objects.append(solid(name + " Tower", "Box", "Concrete", [x, height / 2, z], [7, height, 7]))
            pad["position"] = [x, height + 0.002, z]
        objects.append(pad)
    return obj("Pads", children=objects)


def obstacles():
    arch = obj("Arch", [0, 0, 25], children=[
        solid("Left", "Box", "Concrete", [-5, 3, 0], [1, 6, 1]),
        solid("Right", "Box", "Concrete", [5, 3, 0], [1, 6, 1]),
        solid("Beam", "Box", "Stripe", [0, 6.5, 0], [11, 1, 1])])
    poles = [solid("Pole %d" % i, "Cylinder", "MastRed" if i % 2 else "MastWhite", [-25 + i * 6, 4, -20],
                   [0.6, 4, 0.6]) for i in range(6)]
    return obj("Obstacles", children=[arch, obj("Poles", children=poles),
                                      solid("Wall", "Box", "Brick", [-20, 2.5, 55], [16, 5, 1])])


def scenery():
    trees = [tree("Tree %d" % i, x, z, h, i % 3 == 0) for i, (x, z, h) in enumerate(
        [(-12, 14, 8), (16, -26, 9), (-45, -12, 10), (60, 35, 8), (75, -40, 11), (-70, 70, 10), (20, 95, 12),
         (-90, 10, 9), (40, 80, 9), (-30, -50, 8)])]
    return obj("Scenery", children=[radio_mast("Radio Mast", -60, -45, 36), water_tower("Water Tower", 70, 60),
                                    hangar("Hangar", -75, 40, 10)] + trees)


def message_line():
    """The shared message line, higher than in the race: between the styling buttons and the
    heading read-out under it."""
    line = message.build(MESSAGE)
    line["components"][0]["anchoredPosition"] = [0, -72]
    return line


def hud_canvas():
    drone_at = DRONE_PATH
    full_switch = HUD("Layout Switch Full")
    minimal_switch = HUD("Layout Switch Minimal")
    controls = [c for c in assisted_controls.flight_buttons(CONTROLS, drone_at, FULL("MFD"),
                                                            (full_switch, minimal_switch))]
    children = [
        obj(mfd.LAYOUT_FULL, components=[fill_parent()], children=[mfd.full_display(FULL, drone_at, MESSAGE())]),
        # Shown by its button: enabling it takes the readings over from the full layout.
        obj(mfd.LAYOUT_MINIMAL, active=False, components=[fill_parent()],
            children=[mfd.minimal_display(MINIMAL, drone_at, MESSAGE())]),
        obj("Layout Switch Full", components=[
            {"type": "ActionEvents", "modeReceiver": "All", "actions": {"enableObjs": [FULL()]}}]),
        obj("Layout Switch Minimal", components=[
            {"type": "ActionEvents", "modeReceiver": "All", "actions": {"enableObjs": [MINIMAL()]}}]),
        message_line(),
        obj("Controls", components=[fill_parent()],
            children=controls + assisted_controls.styling_buttons(FULL("MFD"))),
        touch_sticks.build(TOUCH),
        assisted_controls.help_panel(HELP),
    ]
    return obj(HUD.name, components=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1},
        {"type": "KeyListener", "keyPressed": ["H", "JoystickButton6"], "actions": {"toggleObjs": [HELP()]}},
        menu_key()], children=children)


def services():
    """The sound player (its list: hover, click, effect, then the display's gear and flap sounds)
    and the scene loader."""
    return [
        obj(roots.SOUND_PLAYER, components=[
            {"type": "AudioSource", "volume": 0.8, "playOnAwake": False},
            {"type": "SndPlayer", "sounds": ["ui_hover", "ui_click", "gate_chime", "bump", "ui_click"],
             "volume": 0.8}]),
        obj(roots.SCENE_LOADER, components=[{"type": "loadscene"}]),
    ]


def build(_quad_test=None):
    mats = dict(WORLD_MATERIALS, **sky_materials())
    mats["AssistedBody"] = std([1.0, 0.55, 0.12, 1], 0.5)
    mats["Hazard"] = std([0.85, 0.12, 0.10, 1], 0.2, [0.35, 0.02, 0.0, 1])
    mats["HazardGlow"] = {"shader": "Unlit", "_Color": [1.0, 0.25, 0.1, 1], "_EmissionColor": [1, 0.2, 0, 1]}
    return {
        "materials": mats,
        "objects": world_basics(60) + [
            landing_pad((0, 0, 0)),
            pads(),
            scenery(),
            obstacles(),
            hazard_zone(),
            drone(),
        ] + cameras() + [hud_canvas()] + services() + [
            obj("Welcome", components=[
                {"type": "ActionEvents", "modeReceiver": "OnEnable",
                 "actions": message.on_enable(MESSAGE, "Assisted flight: hold R to climb, H for help")}])],
    }
