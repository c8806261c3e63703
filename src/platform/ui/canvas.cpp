/*
 * Works out how many screen pixels one canvas unit spans and pins the canvas's own rectangle to
 * the screen at that scale. scaleFor() answers from a memo and falls back to scaleOf(); layout()
 * writes the placement and isPlacedFor() compares the same values without writing, so a change to
 * one needs the same change in the other.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

const ComponentType& Canvas::type() {
    static const ComponentType t = ComponentType::define<Canvas, Component>("Canvas")
        .layoutNode()
        .enumField("scaleMode", &Canvas::scaleMode,
                   {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                    {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}})
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("sortingOrder", &Canvas::sortingOrder)
        .state("scale", &Canvas::scale);
    return t;
}

float Canvas::scaleFor(Vector2 screen) const {
    ScaleMemo& memo = m_scaleMemo;
    // Every input of scaleOf() is compared here; a new one must join both this test and ScaleMemo,
    // or an outdated scale is returned.
    if (!memo.isSet || memo.scaleMode != scaleMode || memo.referenceResolution != referenceResolution ||
        memo.matchWidthOrHeight != matchWidthOrHeight || memo.scaleFactor != scaleFactor || memo.screen != screen)
        memo = {scaleMode, referenceResolution, matchWidthOrHeight, scaleFactor, screen, scaleOf(screen), true};
    return memo.scale;
}

float Canvas::scaleOf(Vector2 screen) const {
    // The scale has to stay above zero because layout() divides the screen size by it.
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) || !(screen.y > 0))
        return 1.0f;
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // Averaging in logarithms treats doubling and halving alike: 3840x1080 against 1920x1080 gives
    // logs 1 and 0, and a match of 0.5 yields 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return gameObject() != nullptr;
}

void Canvas::awake() {
    RectTransform::require(*gameObject());
    // Without a UI system the reference resolution stands in for the screen.
    Vector2 screen = referenceResolution;
    if (auto* ui = engine().service<UiSystem>()) screen = ui->screenSize();
    if (isRootCanvas()) layout(screen);
}

void Canvas::layout(Vector2 screen) {
    auto* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) return;
    const float s = scaleFor(screen);
    rt->relayout([&] {
        m_scale = s;
        rt->m_isCanvasDriven = true;
        rt->m_anchorMin = rt->m_anchorMax = {0, 0};
        rt->m_pivot = {0.5f, 0.5f};
        // Size is in canvas units and the local scale turns it back into pixels: 2560x1440 with a
        // 1920x1080 reference has s = 1.333, so 1920x1080 units centred at (1280, 720).
        rt->m_sizeDelta = {screen.x / s, screen.y / s};
        Transform& t = transform();
        Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
        if (t.position() != centre) t.setPosition(centre);
        if (t.rotation() != Quaternion::identity()) t.setRotation(Quaternion::identity());
        Vector3 scale{s, s, s};
        if (t.localScale() != scale) t.setLocalScale(scale);
    });
}

bool Canvas::isPlacedFor(Vector2 screen) const {
    auto* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) return true;   // layout() places nothing either
    const float s = scaleFor(screen);
    const Transform& t = transform();
    return m_scale == s && rt->m_isCanvasDriven && rt->m_anchorMin == Vector2{0, 0} &&
           rt->m_anchorMax == Vector2{0, 0} && rt->m_pivot == Vector2{0.5f, 0.5f} &&
           rt->m_sizeDelta == Vector2{screen.x / s, screen.y / s} &&
           t.position() == Vector3{screen.x * 0.5f, screen.y * 0.5f, 0} && t.rotation() == Quaternion::identity() &&
           t.localScale() == Vector3{s, s, s};
}
