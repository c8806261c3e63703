"""A draggable slider: a track, a fill up to the value and a round handle, and the calls it makes."""
from .widgets import ACCENT, image, rect, ui


def value_call(target, component, method):
    """A call that passes the slider's own value."""
    return {"target": target, "component": component, "method": method, "argument": "Value"}


def slider(name, at, layout, low, high, value, calls, whole=False):
    """A horizontal slider named `name` inside the place `at` (its own path is at(name))."""
    here = at.child(name)
    fields = {"type": "Slider", "minValue": low, "maxValue": high, "value": value,
              "fillRect": here("Fill Area/Fill"), "handleRect": here("Handle Area/Handle"),
              "onValueChanged": calls}
    if whole:
        fields["wholeNumbers"] = True
    return ui(name, layout, [image([0.0, 0.0, 0.0, 0.55], "rounded", fields={"type": "Sliced"},
                                   raycastTarget=True), fields], [
        ui("Fill Area", rect((0, 0), (0.5, 0.5), (0, 0), (-16, -12), anchor_max=(1, 1)), [], [
            ui("Fill", rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(0, 1)),
               [image([ACCENT[0], ACCENT[1], ACCENT[2], 0.55], "bar", fields={"type": "Sliced"})])]),
        # Inset by half the handle, so the handle's centre reaches both ends.
        ui("Handle Area", rect((0, 0), (0.5, 0.5), (0, 0), (-28, 0), anchor_max=(1, 1)), [], [
            ui("Handle", rect((0, 0), (0.5, 0.5), (0, 0), (28, 6), anchor_max=(0, 1)),
               [image([1, 1, 1, 1], "circle")])]),
    ])
