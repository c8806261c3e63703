"""Scene objects and the mesh pieces every scene is built of."""
from .jsonfmt import r


def obj(name, position=None, euler=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = r(position)
    if euler is not None:
        o["euler"] = r(euler)
    if scale is not None:
        o["scale"] = r(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, material, **fields):
    c = {"type": "MeshRenderer", "mesh": kind, "materials": [material]}
    c.update(fields)
    return c


def solid(name, kind, material, position, scale, euler=None, collider=True):
    comps = []
    if collider:
        comps.append({"type": "CapsuleCollider"} if kind == "Cylinder" else {"type": "BoxCollider"})
    comps.append(mesh(kind, material))
    return obj(name, position, euler, scale, comps)
