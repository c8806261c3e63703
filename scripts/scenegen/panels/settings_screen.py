"""The settings screen: a row of page tabs, the current page and Back, over the whole screen."""
from ..widgets import ACCENT, DIM, WHITE, call, image, label, rect, ui
from . import settings_pages
from .focus import focus_button, focus_group

PAGE_SIZE = (1600, 760)
TAB_HEIGHT = 60
TAB_GAP = 16
TAB_MAX_WIDTH = 300
TAB_COLOR = [0.16, 0.22, 0.32, 0.92]
CURRENT_TAB_COLOR = [0.85, 0.62, 0.12, 0.95]


def page_rect():
    """Where a page sits: PAGE_SIZE at the centre of the screen."""
    return rect((0.5, 0.5), (0.5, 0.5), (0, 0), PAGE_SIZE)


def page_place(at, index):
    return at.child("Screen").child("Page %d" % index)


def tab_width(count):
    return min(TAB_MAX_WIDTH, (PAGE_SIZE[0] - (count - 1) * TAB_GAP) / max(count, 1))


def build(at, hide_while_open, pages=None):
    """The screen's holder at `at` (always on, it carries the SettingsScreen) and the screen inside it.

    `hide_while_open`: object paths switched off while the screen shows (where it was opened from)."""
    pages = settings_pages.PAGES if pages is None else pages
    screen = at.child("Screen")
    width = tab_width(len(pages))
    left = -PAGE_SIZE[0] / 2
    top = PAGE_SIZE[1] / 2
    tabs = []
    for i, (title, _module) in enumerate(pages):
        x = left + i * (width + TAB_GAP) + width / 2
        tabs.append(focus_button("Tab %d" % i, title, rect((0.5, 0.5), (0.5, 0), (x, top + 20), (width, TAB_HEIGHT)),
                                 [call(at(), "SettingsScreen", "ShowPage", i)], 28, TAB_COLOR))
    page_objects = [module.build(page_place(at, i)) for i, (_title, module) in enumerate(pages)]
    empty = [] if pages else [
        label("Empty", "No settings yet", page_rect(), 34, DIM, "MiddleCenter", outline=False)]
    back = focus_button("Back", "Back", rect((0.5, 0.5), (0.5, 1), (0, -top - 20), (320, 64)),
                        [call(at(), "SettingsScreen", "Close")], 30)
    children = [
        label("Title", "SETTINGS", rect((0.5, 0.5), (0, 0), (left, top + TAB_HEIGHT + 36), (600, 56)), 44, ACCENT,
              bold=True, outline=False),
        label("Hint", "Escape or controller B: back", rect((0.5, 0.5), (1, 0), (-left, top + TAB_HEIGHT + 40),
                                                           (700, 40)), 24, DIM, "MiddleRight", outline=False),
    ] + tabs + page_objects + empty + [back]
    first = screen("Tab 0") if pages else screen("Back")
    return ui(at.name, rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(1, 1)), [
        {"type": "SettingsScreen", "screen": screen(), "pages": [page_place(at, i)() for i in range(len(pages))],
         "tabs": [screen("Tab %d" % i) for i in range(len(pages))], "hideWhileOpen": list(hide_while_open),
         "tabColor": TAB_COLOR, "currentTabColor": CURRENT_TAB_COLOR}], [
        ui("Screen", rect((0, 0), (0.5, 0.5), (0, 0), (0, 0), anchor_max=(1, 1)),
           [image([0.02, 0.03, 0.06, 0.97], raycastTarget=True), focus_group(first)], children, active=False),
    ])
