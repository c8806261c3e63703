#pragma once
#include "platform/core/component.h"

// While enabled, clips its object's children (and everything below them) to
// the element's rectangle on screen, for drawing and for pointers alike. A
// rotated mask clips to the screen-aligned box around its rectangle. The
// element's own graphic draws only with `showMaskGraphic` (hidden, it still
// takes pointers).
class Mask : public Component {
public:
    DRONESIM_COMPONENT(Mask)

    bool showMaskGraphic = true;
};
