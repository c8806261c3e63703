"""The camera page: field of view, first-person uptilt and chase distance."""
from . import settings_controls as c


def build(at):
    return c.page(at, "Camera", [
        c.slider_row(at, "FieldOfView", "Field of view", "camera.fov", (40, -120), unit="°"),
        c.slider_row(at, "Uptilt", "First-person uptilt", "camera.uptilt", (40, -220), unit="°"),
        c.slider_row(at, "ChaseDistance", "Chase distance", "camera.chase_distance", (40, -320), "0.0", " m"),
        c.note("Note", "V switches between the first-person and the chase view; the mouse wheel sets the chase "
                       "distance too.", (40, -420)),
    ])
