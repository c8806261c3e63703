#pragma once
#include "platform/core/component.h"
#include "platform/math/vector2.h"

// A screen-space overlay canvas: the root of a tree of UI elements drawn over
// the 3-D view, after it. Its own RectTransform covers the whole screen; one
// canvas unit is `scale()` screen pixels, so a layout authored for the
// reference resolution keeps its proportions on any screen:
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// (0 follows the width, 1 the height, 0.5 — the default — sits between, so
// the layout neither overflows a narrow screen nor shrinks to nothing on a
// wide one). World units of everything below are screen pixels, origin at
// the bottom-left corner, y up.
//
// Only a canvas with no canvas above it lays out and draws; a canvas inside
// another one is an ordinary element. Canvases draw in `sortingOrder`, then
// in scene order; within one, later elements (in hierarchy order) are on top.
class Canvas : public Component {
public:
    DRONESIM_COMPONENT(Canvas)

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    // The scale of ConstantPixelSize.
    float scaleFactor = 1;
    int sortingOrder = 0;

    // Canvas units to screen pixels on a screen of that many pixels.
    float scaleFor(Vector2 screenPixels) const;
    // The scale of the last layout.
    float scale() const { return m_scale; }
    bool isRootCanvas() const;

    // Places the canvas over a screen of that size (pixels) and lays out its
    // elements again. The UI system does it every frame; the canvas also does
    // it when it wakes, so positions are right before the first frame.
    void layout(Vector2 screenPixels);
    // Whether the canvas is placed over a screen of that size as layout()
    // would place it (so only its elements may need a pass).
    bool isPlacedFor(Vector2 screenPixels) const;

    void awake() override;

private:
    float scaleOf(Vector2 screenPixels) const;

    float m_scale = 1;
    // The last answer of scaleFor with what it was worked out from: the UI
    // system asks every frame, and the answer (two logarithms and a power)
    // changes only with the screen or these fields.
    struct ScaleMemo {
        ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
        Vector2 referenceResolution;
        float matchWidthOrHeight = 0;
        float scaleFactor = 0;
        Vector2 screen;
        float scale = 1;
        bool isSet = false;
    };
    mutable ScaleMemo m_scaleMemo;
};
