"""UI building blocks: rectangles, labels, images, buttons and the calls they make."""
from . import roots
from .jsonfmt import r
from .objects import obj


WHITE = [1, 1, 1, 1]


DIM = [0.78, 0.84, 0.92, 1]


ACCENT = [1.0, 0.78, 0.18, 1]


PANEL = [0.03, 0.05, 0.09, 0.55]


def rect(anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(100, 100), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": r(list(anchor)), "anchorMax": r(list(anchor_max or anchor)),
            "pivot": r(list(pivot if pivot is not None else anchor)), "anchoredPosition": r(list(pos)),
            "sizeDelta": r(list(size))}


def fill_parent():
    return rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(1, 1))


def ui(name, layout, components=(), children=(), **extra):
    return obj(name, components=[layout] + list(components), children=list(children), **extra)


def text_comp(text, size, color=WHITE, align="UpperLeft", bold=False, **fields):
    c = {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    c.update(fields)
    return c


def shadow(distance=1.5):
    return {"type": "Outline", "effectColor": [0, 0, 0, 0.75], "effectDistance": [distance, -distance]}


def label(name, text, layout, size, color=WHITE, align="UpperLeft", bold=False, outline=True, active=None,
          **fields):
    comps = [text_comp(text, size, color, align, bold, **fields)]
    if outline:
        comps.append(shadow())
    if active is None:
        return ui(name, layout, comps)
    return ui(name, layout, comps, active=active)


def panel_image(color=PANEL, sprite="rounded"):
    return {"type": "Image", "sprite": sprite, "fields": {"type": "Sliced"}, "color": color, "raycastTarget": False}


def image(color, sprite="", **fields):
    c = {"type": "Image", "color": color, "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    c.update(fields)
    return c


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if isinstance(arg, bool):
        c.update({"argument": "Bool", "boolArgument": arg})
    elif isinstance(arg, int):
        c.update({"argument": "Int", "intArgument": arg})
    elif isinstance(arg, str):
        c.update({"argument": "String", "stringArgument": arg})
    return c


CLICK = call(roots.SOUND_PLAYER, "SndPlayer", "clickGuiSnd")


def button(name, caption, layout, calls, size=26, color=(0.16, 0.22, 0.32, 0.92)):
    return ui(name, layout,
              [{"type": "Image", "sprite": "rounded", "fields": {"type": "Sliced"}, "color": list(color)},
               {"type": "Button", "onClick": [CLICK] + calls}],
              [label("Label", caption, fill_parent(), size, WHITE, "MiddleCenter", outline=False)])
