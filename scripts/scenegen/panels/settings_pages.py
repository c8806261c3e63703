"""The pages of the settings screen, in tab order: (tab title, module with build(at))."""
from . import settings_controllers

PAGES = [
    ("Controllers", settings_controllers),
]
