"""The materials of the scenes, the gate colours and the skies."""


SKY_DAY = {"shader": "SkyGradient", "_TopColor": [0.22, 0.44, 0.82, 1], "_HorizonColor": [0.78, 0.86, 0.94, 1],
           "_BottomColor": [0.40, 0.44, 0.40, 1], "_Exponent": 0.7, "_SunColor": [1, 0.95, 0.82, 1],
           "_SunSize": 3}


def std(color, gloss=0.3, emission=None):
    m = {"shader": "Standard", "_Color": color, "_Glossiness": gloss}
    if emission:
        m["_EmissionColor"] = emission
    return m


GATE_INACTIVE = [0.30, 0.33, 0.40, 1]


GATE_NEXT = [1.0, 0.62, 0.05, 1]


GATE_ACTIVE = [0.10, 1.0, 0.32, 1]


WORLD_MATERIALS = {
    "Sky": SKY_DAY,
    "Grass": {"shader": "Grid", "_Color": [0.38, 0.53, 0.31, 1], "_LineColor": [0.10, 0.18, 0.08, 0.38],
              "_GridSpacing": 1, "_MajorEvery": 10, "_Glossiness": 0.05},
    "Pad": std([0.22, 0.23, 0.26, 1], 0.2),
    "PadMark": {"shader": "Unlit", "_Color": [0.95, 0.78, 0.15, 1]},
    "DroneBody": std([0.95, 0.95, 0.98, 1], 0.6),
    "Blade": std([0.12, 0.12, 0.14, 1], 0.4),
    "Ghost": {"shader": "Unlit", "_Color": [0.35, 0.75, 1.0, 0.45], "_EmissionColor": [0.05, 0.15, 0.3, 1]},
    "Crate": std([0.72, 0.50, 0.28, 1], 0.15),
    "Concrete": std([0.70, 0.70, 0.72, 1], 0.1),
    "Brick": std([0.66, 0.32, 0.24, 1], 0.1),
    "Roof": std([0.28, 0.30, 0.36, 1], 0.3),
    "Wall": std([0.90, 0.87, 0.80, 1], 0.1),
    "Glass": std([0.45, 0.65, 0.85, 1], 0.9),
    "Trunk": std([0.42, 0.30, 0.20, 1], 0.05),
    "Leaves": std([0.20, 0.45, 0.20, 1], 0.05),
    "LeavesDark": std([0.14, 0.34, 0.18, 1], 0.05),
    "MastRed": std([0.86, 0.16, 0.12, 1], 0.3),
    "MastWhite": std([0.94, 0.94, 0.94, 1], 0.3),
    "Beacon": {"shader": "Unlit", "_Color": [1, 0.2, 0.1, 1], "_EmissionColor": [1, 0.1, 0, 1]},
    "Tank": std([0.62, 0.74, 0.80, 1], 0.5),
    "Steel": std([0.45, 0.47, 0.50, 1], 0.6),
    "Stripe": std([0.95, 0.80, 0.10, 1], 0.3),
    "Hay": std([0.86, 0.74, 0.40, 1], 0.05),
    "Cone": std([1.0, 0.45, 0.05, 1], 0.3),
    "GateNeon": std(GATE_INACTIVE, 0.6, GATE_INACTIVE),
    "Guide": {"shader": "Line", "_Color": [0.35, 0.85, 1.0, 0.85], "_FadeNear": 4},
}


SKIES = [
    ("Day", [0.22, 0.44, 0.82], [0.78, 0.86, 0.94], [0.40, 0.44, 0.40], 0.7, [1, 0.95, 0.82, 1]),
    ("Morning", [0.38, 0.56, 0.86], [0.98, 0.86, 0.70], [0.45, 0.42, 0.38], 0.5, [1, 0.85, 0.6, 1]),
    ("Sunset", [0.20, 0.22, 0.48], [1.00, 0.55, 0.28], [0.30, 0.20, 0.18], 0.45, [1, 0.6, 0.3, 1]),
    ("Dusk", [0.08, 0.10, 0.28], [0.62, 0.42, 0.52], [0.16, 0.14, 0.16], 0.5, [1, 0.5, 0.4, 1]),
    ("Night", [0.01, 0.02, 0.07], [0.10, 0.14, 0.24], [0.03, 0.03, 0.05], 0.6, [0.9, 0.92, 1, 1]),
    ("Overcast", [0.52, 0.55, 0.60], [0.78, 0.80, 0.82], [0.42, 0.43, 0.44], 1.2, [1, 1, 1, 0]),
    ("Storm", [0.16, 0.18, 0.22], [0.42, 0.45, 0.48], [0.20, 0.20, 0.22], 0.9, [1, 1, 1, 0]),
    ("Arctic", [0.45, 0.70, 0.92], [0.92, 0.97, 1.00], [0.80, 0.85, 0.90], 0.6, [1, 1, 0.95, 1]),
    ("Desert", [0.30, 0.52, 0.80], [0.96, 0.84, 0.62], [0.72, 0.58, 0.40], 0.55, [1, 0.92, 0.75, 1]),
    ("Alien", [0.30, 0.05, 0.40], [0.20, 0.85, 0.65], [0.10, 0.20, 0.15], 0.6, [0.6, 1, 0.8, 1]),
]


def sky_material(top, horizon, bottom, exponent, sun):
    return {"shader": "SkyGradient", "_TopColor": top + [1], "_HorizonColor": horizon + [1],
            "_BottomColor": bottom + [1], "_Exponent": exponent, "_SunColor": sun, "_SunSize": 3}
