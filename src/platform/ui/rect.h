#pragma once
#include "platform/math/vector2.h"

// An axis-aligned rectangle: corner (x, y) and size. A negative width or height
// is kept as given (UI sizes may be negative: the rectangle then runs from x
// towards smaller values); xMin/xMax and the other extents always order the
// edges. Used for rect-transform rectangles and raw-image UV rectangles.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static constexpr Rect fromMinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float xMin() const { return width < 0 ? x + width : x; }
    constexpr float xMax() const { return width < 0 ? x : x + width; }
    constexpr float yMin() const { return height < 0 ? y + height : y; }
    constexpr float yMax() const { return height < 0 ? y : y + height; }
    // Edges included.
    constexpr bool contains(Vector2 p) const {
        return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
    }
    // The point at fractions (u, v) of the way from (x, y) across the size.
    constexpr Vector2 pointAt(Vector2 uv) const { return {x + width * uv.x, y + height * uv.y}; }

    friend constexpr bool operator==(Rect a, Rect b) = default;
};
