"""The recorder's name panel, where the player names a saved flight."""
from ..widgets import ACCENT, DIM, button, label, panel_image, rect, ui


def build(at):
    """Rests just above the top edge; each save slides it 45 units down into view."""
    name = at.child("Name")
    return ui(at.name, rect((0.5, 1), (0.5, 0), (0, 0), (760, 45)), [panel_image([0.03, 0.05, 0.09, 0.8])], [
        label("Caption", "Name this flight", rect((0, 0.5), (0, 0.5), (14, 0), (190, 40)), 22, DIM, "MiddleLeft"),
        ui(name.name, rect((0, 0.5), (0, 0.5), (204, 0), (380, 36)),
           [{"type": "Image", "sprite": "rounded", "fields": {"type": "Sliced"}, "color": [1, 1, 1, 0.92]},
            {"type": "TextField", "textComponent": name("Text"),
             "placeholder": name("Placeholder"), "characterLimit": 60}], [
               label("Text", "", rect((0, 0), (0.5, 0.5), (0, 0), (-20, 0), anchor_max=(1, 1)), 22,
                     [0.05, 0.05, 0.08, 1], "MiddleLeft", outline=False),
               label("Placeholder", "type a name", rect((0, 0), (0.5, 0.5), (0, 0), (-20, 0), anchor_max=(1, 1)),
                     22, [0.4, 0.4, 0.45, 1], "MiddleLeft", outline=False, fontStyle="Italic"),
           ]),
        button("Save", "Save name", rect((1, 0.5), (1, 0.5), (-10, 0), (150, 36)), [], 22,
               color=(0.15, 0.45, 0.25, 0.95)),
        label("Notice", "", rect((0.5, 0), (0.5, 1), (0, -6), (760, 34)), 22, ACCENT, "UpperCenter"),
    ])


def recorder_fields(at):
    """The flight recorder's record of this panel's widgets."""
    return {"_saveFileContent": at(), "_fileNameInput": at("Name"), "_saveFileNameButton": at("Save"),
            "_saveFileNotice": at("Notice")}
