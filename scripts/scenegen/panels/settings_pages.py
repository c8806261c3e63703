"""The pages of the settings screen, in tab order.

Each entry is (tab title, module): the module's build(at) returns the ui object
of the page, named at.name, filling a rect of PAGE_SIZE reference pixels at the
centre of the screen (settings_screen.page_rect() gives that rect). The screen
shows one page at a time and switches the others off."""

PAGES = []  # (tab title, module with build(at) -> ui object of the page); the page modules add themselves here
