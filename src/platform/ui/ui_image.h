#pragma once
#include <string>

#include "platform/ui/graphic.h"

// A UI image: a picture from the sprite library (or plain colour when
// `sprite` is empty) tinted by `color`, stretched over the element's
// rectangle. (Named UiImage: `Image` is the render layer's pixel picture.)
//
// Filled images show `fillAmount` of themselves:
//   Horizontal  origin 0 grows from the left edge, 1 from the right
//   Vertical    origin 0 grows from the bottom edge, 1 from the top
//   Radial360   a pie slice from the centre, starting at origin 0 bottom,
//               1 right, 2 top, 3 left, turning clockwise on screen (or
//               counter-clockwise); the angle grows evenly with the amount
//               measured in the picture's own square, so 0.125 reaches a corner
//               whatever the rectangle's shape.
// A negative size flips the picture and the fill direction with it.
class UiImage : public Graphic {
public:
    DRONESIM_COMPONENT(UiImage)

    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // A name from the sprite library; an unknown name draws plain colour and
    // is logged once.
    std::string sprite;
    // (Not `type`: that is the component's type table.)
    Type imageType = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Simple and filled images keep the picture's proportions, fitted inside
    // the rectangle about its pivot.
    bool preserveAspect = false;
    // Sliced images: picture pixels per canvas unit for the kept margins.
    float pixelsPerUnitMultiplier = 1;

    // 0..1; values outside are limited.
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float amount);

    void awake() override;
    void populate(UiDrawContext& context) const override;

private:
    float m_fillAmount = 1;
    mutable bool m_hasReportedSprite = false;
};
