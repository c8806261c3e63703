#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class Mask;
class UiImage;

// Switches an image's sprite among `sprites`, shows or hides the image, and
// switches a mask and the drawing of the mask's own graphic. Every operation
// does nothing while `isActive` is off or its element (`image` or `mask`) is
// missing. `indexSprite` keeps an out-of-range index it was given, so a
// later setSpriteNext() wraps it back into the list.
class ToogleImg : public Component {
public:
    DRONESIM_COMPONENT(ToogleImg)

    // scene-settable fields, in declared order
    bool isActive = true;
    Ref<UiImage> image;
    int indexSprite = 0;
    // Sprite library names; an empty entry shows nothing new.
    std::vector<std::string> sprites;
    Ref<Mask> mask;

    // Shows entry `index` (-1: the stored entry). The index is stored even
    // out of range; an entry outside the list, or empty, changes nothing.
    void setSprite(int index);
    void setSprite() { setSprite(indexSprite); }
    // Shows `sprite` (a non-empty name) without touching indexSprite.
    void setSprite(const std::string& sprite);
    // Step through the list, wrapping; nothing on an empty list.
    void setSpriteNext();
    void setSpriteBack();

    void toogleImg();
    void enableImg() { setImg(true); }
    void disableImg() { setImg(false); }
    void setImg(bool setTo);

    void toogleMask();
    void enableMask() { setMask(true); }
    void disableMask() { setMask(false); }

    // Whether the mask draws its own graphic (the panel art behind it).
    void toogleMaskGraph();
    void enableMaskGraph() { setMaskGraph(true); }
    void disableMaskGraph() { setMaskGraph(false); }

private:
    void setMask(bool setTo);
    void setMaskGraph(bool setTo);
};
