#pragma once
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

// A texture shown through a UV rectangle: (x, y) is the texture point at the
// element's bottom-left corner and (width, height) how much of the texture
// spans the element. A repeating texture (tapes, digit strips) shows itself
// again outside 0..1, so scrolling the rectangle scrolls the picture without
// end; others show their edge pixels there.
class RawImage : public Graphic {
public:
    DRONESIM_COMPONENT(RawImage)

    // A name from the sprite library; empty draws plain colour.
    std::string texture;
    Rect uvRect{0, 0, 1, 1};

    void populate(UiDrawContext& context) const override;

private:
    mutable bool m_hasReportedTexture = false;
};
