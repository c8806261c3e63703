#pragma once
#include "platform/math/vector2.h"

struct UiDrawContext;

// A straight stroke from `a` to `b` (element space), `width` across, as one
// quad of the mesh item begun last (UiDrawContext::beginMesh). A stroke of
// no length draws nothing. Plots and view marks draw their lines with it.
void addUiLine(UiDrawContext& context, Vector2 a, Vector2 b, float width);
