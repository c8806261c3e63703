#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"
#include "platform/math/color.h"

class Text;

// ColorImg for a text label: restyles `txt` from a palette the scene sets.
class ColorTxt : public Component {
public:
    DRONESIM_COMPONENT(ColorTxt)

    // scene-settable fields, in declared order
    // Master switch of setColor.
    bool isActive = true;
    // The own label when the scene leaves it empty.
    Ref<Text> txt;
    bool updateOnEnable = false;
    // Entry 0 becomes the label's authored colour when the component wakes.
    bool updateIndexZero = false;
    int indexColor = 0;
    std::vector<Color> colors{Color(0, 0, 0, 0), Color(0, 0, 0, 0)};

    // Applies entry `index`; an index past the palette, or below 0, or a
    // missing label changes nothing.
    void setColor(int index);
    // Entry 0 unless 0 is showing, then entry 1; needs two entries.
    void toogleColor();

    void awake() override;
    void onEnable() override;
};
