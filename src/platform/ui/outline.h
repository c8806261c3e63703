#pragma once
#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"

// Draws its object's label four more times behind it, shifted by
// (±x, ±y) of `effectDistance` (canvas units), in `effectColor`: an outline
// that keeps text readable over any background. Shown while enabled.
class Outline : public Component {
public:
    DRONESIM_COMPONENT(Outline)

    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    // The outline's alpha is multiplied by the label's.
    bool useGraphicAlpha = true;
};
