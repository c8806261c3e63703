"""The player's stored settings in a scene: the PlayerSettings object with the looks of the menu's skies,
and the first-person view's marks."""
from .jsonfmt import r
from .materials import SKIES, sky_material
from .objects import obj
from .widgets import fill_parent, ui

SETTINGS = "Player Settings"

# The day look is the one every scene is built with, so picking "Day" changes nothing.
DAY_LOOK = {"ambientSkyColor": [0.55, 0.62, 0.72, 1], "ambientGroundColor": [0.30, 0.28, 0.24, 1],
            "fogColor": [0.70, 0.78, 0.88, 1], "sunColor": [1, 0.96, 0.88, 1], "sunIntensity": 0.95,
            "groundColor": [0.38, 0.53, 0.31, 1]}

GRASS = [0.38, 0.53, 0.31]

# Per sky after the day: how bright the world is (ambient light and ground), the sun's strength and the
# ground's own colour where it is not grass.
LIGHT = {
    "Morning": (0.85, 0.8, GRASS),
    "Sunset": (0.6, 0.6, GRASS),
    "Dusk": (0.35, 0.3, GRASS),
    "Night": (0.2, 0.1, GRASS),
    "Overcast": (0.75, 0.45, GRASS),
    "Storm": (0.45, 0.25, GRASS),
    "Arctic": (1.05, 1.0, [0.82, 0.87, 0.92]),
    "Desert": (1.0, 1.05, [0.76, 0.64, 0.42]),
    "Alien": (0.6, 0.6, [0.22, 0.36, 0.42]),
}


def _mix(a, b, t):
    return [x + (y - x) * t for x, y in zip(a, b)]


def _scaled(color, factor):
    return [min(1.0, c * factor) for c in color] + [1]


def sky_look(name, top, horizon, bottom, _exponent, sun):
    look = {"sky": "Sky " + name}
    if name == "Day":
        look.update(DAY_LOOK)
        return look
    bright, sun_strength, ground = LIGHT[name]
    look.update({
        "ambientSkyColor": _scaled(_mix(horizon, top, 0.35), bright * 0.8 + 0.05),
        "ambientGroundColor": _scaled(bottom, bright * 0.7),
        # The fog fades the far ground into the sky's horizon, whatever the sky.
        "fogColor": horizon + [1],
        "sunColor": sun[:3] + [1],
        "sunIntensity": sun_strength,
        "groundColor": _scaled(ground, bright),
    })
    return {k: (v if isinstance(v, str) else r(v)) for k, v in look.items()}


def sky_materials():
    return {"Sky " + name: sky_material(*args) for name, *args in SKIES}


def player_settings(sun="Sun", ground="Ground", picker=None):
    fields = {"type": "PlayerSettings", "skies": [sky_look(*s) for s in SKIES], "sun": sun, "ground": ground}
    if picker:
        fields["skyPicker"] = picker
    return obj(SETTINGS, components=[fields])


def first_person_marks():
    """A canvas of its own over the view, drawing only in the first-person view."""
    return obj("First Person Marks", components=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}], children=[
        ui("Marks", fill_parent(), [{"type": "FirstPersonMarks", "color": [1, 1, 1, 0.7],
                                     "raycastTarget": False}])])
