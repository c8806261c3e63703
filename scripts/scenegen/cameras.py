"""The follow camera and the intro camera."""
from . import roots
from .objects import obj


def main_camera(chase=(0, 2.4, -4.6), pitch=22):
    return obj(roots.MAIN_CAMERA, [0, chase[1], chase[2]], [pitch, 0, 0], tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.05, "farClipPlane": 900,
         "clearFlags": "Skybox", "backgroundColor": [0.55, 0.70, 0.88, 1]},
        {"type": "DroneCamera", "positionBehindDrone": list(chase), "cameraFollowPositionTime": 0.12,
         "positionInsideDrone": [0, 0.1, 0.24], "rotationInsideDrone": [-10, 0, 0]}])


def showcase_camera(offset, speed):
    """The intro: drawn over the follow camera (higher depth) until it removes itself."""
    return obj("Showcase Camera", list(offset), components=[
        {"type": "Camera", "fieldOfView": 60, "depth": 1, "nearClipPlane": 0.05, "farClipPlane": 900},
        {"type": "ShowoffCamera", "_transformToShow": roots.QUADCOPTER, "_positionInfront": list(offset),
         "_movementSpeed": speed}])
