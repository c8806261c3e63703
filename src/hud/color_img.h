#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/color.h"

class RawImage;
class UiImage;

// Restyles an image (and/or a raw image) from a palette the scene sets. The
// head-up display's styling switches call it on every instance under its
// panel; buttons call it directly. `indexColor` remembers the last entry so
// a panel re-enabled with `updateOnEnable` shows it again.
class ColorImg : public Component {
public:
    DRONESIM_COMPONENT(ColorImg)

    // scene-settable fields, in declared order
    // Master switch of setColor.
    bool isActive = true;
    // The own image when the scene leaves it empty.
    Ref<UiImage> image;
    // The own raw image when the scene leaves it empty and there is no image.
    Ref<RawImage> rawImage;
    bool updateOnEnable = false;
    // Entry 0 becomes the element's authored colour when the component
    // wakes, so toggling comes back to the authored look.
    bool updateIndexZero = false;
    int indexColor = 0;
    std::vector<Color> colors{Color(0, 0, 0, 0), Color(0, 0, 0, 0)};

    // Applies entry `index` to both elements present. An index past the
    // palette, or below 0, changes nothing (not even indexColor).
    void setColor(int index);
    // Entry 0 unless 0 is showing, then entry 1; needs two entries.
    void toogleColor();

    void awake() override;
    void onEnable() override;
};
