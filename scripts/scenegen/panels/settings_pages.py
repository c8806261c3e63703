"""The pages of the settings screen, in tab order: (tab title, module with build(at))."""
from . import settings_camera, settings_controllers, settings_rates, settings_sound_video

PAGES = [
    ("Camera", settings_camera),
    ("Rates", settings_rates),
    ("Controllers", settings_controllers),
    ("Sound and video", settings_sound_video),
]
