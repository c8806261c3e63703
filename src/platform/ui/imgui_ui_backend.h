#pragma once
#include <memory>

#include "platform/core/result.h"
#include "platform/ui/ui_system.h"

class Window;

// Draws the canvases with Dear ImGui (its SDL2 and OpenGL3 back ends) into
// the window's GL context, over the 3-D view, and shows the inspector (F12):
// the object tree with each component's fields, live. The on-screen keyboard
// opens while a text field is focused (typing reaches it through Input).
//
// Pictures and fonts share one atlas texture: repeating pictures are cut
// into whole repeats by the geometry (see repeatedPatches), and each picture
// is padded with its own edge (or wrapped) pixels so filtering never bleeds.
// Fonts are baked at a few sizes and scaled to the requested one; labels are
// laid out by layoutText on the baked faces' advances, and the back end only
// draws each laid-out glyph's picture (and the caret's bar).
//
// The window must outlive the frames drawn; when it closes first, the back
// end releases its GL objects then and draws nothing afterwards.
Result<std::unique_ptr<UiBackend>> makeImGuiUiBackend(Window& window);
