#pragma once
#include "platform/fields/scene_json.h"

class UiSystem;

// What the player sees of the UI, from the layout snapshot laid out now:
//   {"screen": [w, h], "elements": [{"path": object path, "parent": path of
//    the parent object (null at a canvas), "kinds": ["Text", "Image",
//    "RawImage", "Button", "Slider", ...], "rect": [xMin, yMin, xMax, yMax]
//    in screen pixels (origin bottom-left), "text": label text?}, ...]}
// listing, in drawing order, every element active in the hierarchy that
// draws (an enabled graphic) or takes the player's input (an enabled
// control). Checks read it to find widgets that overlap or leave the screen.
SceneJson uiLayoutJson(UiSystem& ui);
