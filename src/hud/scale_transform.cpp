/*
 * Keeps one uniform scale for an element and moves it along a grid of steps. awake() reads the
 * element's scale into currentScale and initialScale, so values set there earlier are lost. The
 * zoom and reset calls all end in setScale(), the one place that snaps, limits, stores and applies
 * the result; scaleIn() and scaleOut() only work out a target from the stored currentScale.
 */
#include "hud/scale_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/number_format.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_transform.h"

const ComponentType& ScaleTransform::type() {
    using T = ScaleTransform;
    static const ComponentType t = ComponentType::define<T, Component>("ScaleTransform")
                                       .field("isActive", &T::isActive)
                                       .field("rectTransform", &T::rectTransform)
                                       .field("objTransform", &T::objTransform)
                                       .field("updateOnEnable", &T::updateOnEnable)
                                       .field("currentScale", &T::currentScale)
                                       .field("scaleStep", &T::scaleStep)
                                       .field("scaleMin", &T::scaleMin)
                                       .field("scaleMax", &T::scaleMax)
                                       .field("initialScale", &T::initialScale)
                                       .method("setScale", &T::setScale)
                                       .method("scaleIn", &T::scaleIn)
                                       .method("scaleOut", &T::scaleOut)
                                       .method("scaleReset", &T::scaleReset);
    return t;
}

// Only x is read, while setScale() writes one number to all three axes, so an element at (1, 2, 1)
// becomes uniform at the first applied change.
void ScaleTransform::awake() {
    float s = 1;
    if (RectTransform* rt = rectTransform.get())
        s = rt->localScale().x;
    else if (GameObject* o = objTransform.get())
        s = o->transform().localScale().x;
    currentScale = initialScale = s;
}

void ScaleTransform::onEnable() {
    if (updateOnEnable && gameObject()->activeInHierarchy() && isActive) setScale(currentScale);
}

// With a step of 0.25, a request of 0.9 has a remainder of 0.15 and snaps to 0.75. The limits come
// after snapping and need not lie on the grid: a scaleMax of 0.9 turns a request of 1 into 0.9.
// With scaleMin above scaleMax, scaleMax wins.
void ScaleTransform::setScale(float s) {
    if (!isActive || !std::isfinite(s)) return;
    // fmod by 0 (or by NaN) is NaN, which would reach the element's scale.
    if (!(scaleStep > 0) || !std::isfinite(scaleStep)) {
        if (!m_hasWarnedStep) {
            m_hasWarnedStep = true;
            log().warning("ScaleTransform: scaleStep " + formatNumber(scaleStep, "0.####") +
                              " is not above 0; the scale stays as it is",
                          gameObject());
        }
        return;
    }
    // Not std::clamp: a scene with scaleMin above scaleMax would be undefined there.
    currentScale = std::min(std::max(s - std::fmod(s, scaleStep), scaleMin), scaleMax);
    const Vector3 uniform{currentScale, currentScale, currentScale};
    if (RectTransform* rt = rectTransform.get())
        rt->setLocalScale(uniform);
    else if (GameObject* o = objTransform.get())
        o->transform().setLocalScale(uniform);
}

void ScaleTransform::scaleIn(float value) { setScale(currentScale + (value == 0 ? scaleStep : value)); }

void ScaleTransform::scaleOut(float value) { setScale(currentScale - (value == 0 ? scaleStep : value)); }
