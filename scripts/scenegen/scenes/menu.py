"""assets/scenes/menu.json: the title, the buttons, the sky picker and the attract flight."""
from .. import roots
from ..dressing import landing_pad, radio_mast, tree
from ..drones import attract_drone
from ..materials import GATE_ACTIVE, GATE_INACTIVE, GATE_NEXT, SKIES, WORLD_MATERIALS, sky_material, std
from ..objects import mesh, obj
from ..panels import help_panel, settings_screen
from ..panels.focus import focus_group
from ..places import Place
from ..player_settings import SETTINGS, player_settings
from ..services import services
from ..track import GATES, headings
from ..widgets import CLICK, DIM, WHITE, button, call, image, label, panel_image, rect, ui

MENU = Place("Menu")
BUTTONS = MENU.child("Buttons")
SKY_PICKER = MENU.child("SkyPicker")
HELP = MENU.child("Help")
SETTINGS_SCREEN = MENU.child("Settings")
HELP_KEY = MENU.child("HelpKey")


def build(quad_test):
    mats = {k: WORLD_MATERIALS[k] for k in ("Grass", "Pad", "PadMark", "DroneBody", "Blade", "Concrete", "Trunk",
                                            "Leaves", "LeavesDark", "MastRed", "MastWhite", "Beacon", "Stripe",
                                            "Crate")}
    for name, *args in SKIES:
        mats["Sky " + name] = sky_material(*args)
    mats["GateA"] = std(GATE_ACTIVE, 0.6, GATE_ACTIVE)
    mats["GateN"] = std(GATE_NEXT, 0.6, GATE_NEXT)
    mats["GateI"] = std(GATE_INACTIVE, 0.6, GATE_INACTIVE)

    def show_gate(name, pos, yaw, mat):
        return obj(name, pos, [0, yaw, 0], children=[
            obj("Ring", euler=[90, 0, 0], scale=[5.6, 2.8, 5.6], components=[mesh("Torus", mat)]),
            obj("Pole", [0, -15.5, 0], scale=[0.35, 12, 0.35], components=[mesh("Cylinder", mat)])])

    def sky_button(i, name, top, horizon):
        x = 20 + (i % 5) * 96
        y = -58 - (i // 5) * 112
        # The settings keep the choice for the flights and match their light and ground to it.
        calls = [CLICK, call(SKY_PICKER(), "Click", "SetSky", i), call(SETTINGS, "PlayerSettings", "SetSky", i)]
        calls += [call(SKY_PICKER(), "Click", "LightOff", k) for k in range(len(SKIES)) if k != i]
        calls.append(call(SKY_PICKER(), "Click", "LightUp", i))
        return ui("Sky %d" % i, rect((0, 1), (0, 1), (x, y), (86, 76)),
                  [{"type": "Image", "sprite": "rounded", "fields": {"type": "Sliced"},
                    "color": [1, 1, 1, 1 if i == 0 else 0.5]},
                   {"type": "Button", "onClick": calls}], [
                      ui("Swatch Top", rect((0.5, 1), (0.5, 1), (0, -6), (74, 32)), [image(top + [1])]),
                      ui("Swatch Horizon", rect((0.5, 0), (0.5, 0), (0, 6), (74, 32)), [image(horizon + [1])]),
                      label("Name", name, rect((0.5, 0), (0.5, 1), (0, -4), (96, 24)), 16, WHITE, "UpperCenter"),
                  ])

    go = lambda scene: [call(roots.SCENE_LOADER, "loadscene", "LoadScene", scene)]
    canvas = obj(MENU.name, components=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}], children=[
        # The help panel covers the buttons and the sky picker's top edge: they step aside while it shows.
        # Its key is off while the settings screen shows, or it would bring the buttons back behind it.
        ui(HELP_KEY.name, rect(), [help_panel.key(HELP, [BUTTONS(), SKY_PICKER()])]),
        label("Title", "dronesim", rect((0, 1), (0, 1), (90, -70), (900, 120)), 104, WHITE, bold=True),
        label("Subtitle", "race the gates, fly free, record and replay",
              rect((0, 1), (0, 1), (96, -190), (900, 44)), 32, DIM),
        # Race has the focus first, so Return or controller A starts the race; the skies are to its right.
        ui(BUTTONS.name, rect((0, 0.5), (0, 0.5), (90, -60), (520, 556)),
           [panel_image(), focus_group(BUTTONS("Race"), [SKY_PICKER()])], [
            button("Race", "Race", rect((0.5, 1), (0.5, 1), (0, -24), (470, 84)), go("race"), 40,
                   (0.10, 0.55, 0.25, 0.95)),
            label("RaceNote", "ten gates, a lap clock and your best lap", rect((0.5, 1), (0.5, 1), (0, -112),
                                                                             (470, 30)), 22, DIM, "UpperCenter"),
            button("FreeFlight", "Free flight", rect((0.5, 1), (0.5, 1), (0, -168), (470, 84)), go("freeflight"),
                   40),
            label("FreeNote", "open ground, towers, bridges, a slalom", rect((0.5, 1), (0.5, 1), (0, -256),
                                                                            (470, 30)), 22, DIM, "UpperCenter"),
            button("Assisted", "Assisted flight", rect((0.5, 1), (0.5, 1), (0, -308), (470, 66)), go("assisted"),
                   32),
            button("Instruments", "Instruments", rect((0.5, 1), (0.5, 1), (0, -386), (470, 66)), go("instruments"),
                   32),
            button("Settings", "Settings", rect((0.5, 1), (0.5, 1), (0, -464), (470, 66)),
                   [call(SETTINGS_SCREEN(), "SettingsScreen", "Open")], 32),
        ]),
        ui(SKY_PICKER.name, rect((1, 0), (1, 0), (-40, 40), (520, 304)), [panel_image(), {"type": "Click", "skies": ["Sky " + name for name, *_ in SKIES]}],
           [sky_button(i, name, top, hor) for i, (name, top, hor, *_rest) in enumerate(SKIES)] +
           [label("Caption", "SKY", rect((0, 1), (0, 1), (20, -16), (200, 34)), 24, DIM, bold=True)]),
        label("Keys", "Arrows and Return (controller D-pad and A): choose     H: help and controls     F1: quit",
              rect((0, 0), (0, 0), (96, 40), (1100, 36)), 24, DIM),
        # Below the subtitle, above the keys line.
        help_panel.build(HELP, "In a flight, Escape (or controller Start) pauses; the pause panel's Menu comes "
                               "back here.", panel_y=6),
        settings_screen.build(SETTINGS_SCREEN, [BUTTONS(), SKY_PICKER(), HELP_KEY()]),
    ])
    return {
        "materials": mats,
        "objects": [
            obj("RenderSettings", components=[
                {"type": "RenderSettings", "skybox": "Sky Day", "ambientSkyColor": [0.55, 0.62, 0.72, 1],
                 "ambientGroundColor": [0.30, 0.28, 0.24, 1], "fog": True, "fogColor": [0.70, 0.78, 0.88, 1],
                 "fogDensity": 0.004}]),
            obj("Sun", euler=[40, -30, 0], components=[
                {"type": "Light", "fields": {"type": "Directional"}, "color": [1, 0.96, 0.88, 1], "intensity": 0.95}]),
            obj("Ground", scale=[40, 1, 40], components=[{"type": "PlaneCollider"}, mesh("Plane", "Grass")]),
            landing_pad((0, 0, 0)),
        # The race's first four gates, where the attract flight passes.
        ] + [show_gate("Gate " + "ABCD"[i], GATES[i][:3], yaw, ("GateA", "GateN", "GateI", "GateI")[i])
             for i, yaw in enumerate(headings(GATES)[:4])] + [
            radio_mast("Radio Mast", 30, 70),
            tree("Tree 1", -12, 20, 9), tree("Tree 2", 14, 12, 7, True), tree("Tree 3", -20, 40, 11),
            tree("Tree 4", 36, 26, 8, True),
            obj("Camera Target", [3, 2.2, 12]),
            obj(roots.MAIN_CAMERA, [-2.5, 1.6, -5.5], tag="MainCamera", components=[
                {"type": "Camera", "fieldOfView": 55, "farClipPlane": 900},
                {"type": "LookAt", "target": "Camera Target"}]),
            # After the camera, which the drone looks for by its tag as it wakes.
            attract_drone(quad_test),
            # The recorder that plays the attract flight; it never records here.
            obj(roots.RECORDER, components=[{"type": "FlightRecorder", "PlaybackScript": "Display Drone"}]),
            canvas,
        ] + services() + [player_settings(picker=SKY_PICKER())],
    }
