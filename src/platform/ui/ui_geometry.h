#pragma once
#include <vector>

#include "platform/math/vector2.h"
#include "platform/math/vector4.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_image.h"

// The shapes images are cut into, in the unit square of the element's
// rectangle: (0, 0) is the rectangle's (x, y) corner and (1, 1) the opposite
// one, so a negative size flips them along with the rectangle. Texture
// coordinates of the unit square are the point itself.

// The visible part of a filled image as a fan: the first point is the hub,
// the rest run round the outline (triangles hub, p[i], p[i + 1]). Empty when
// nothing shows.
std::vector<Vector2> fillFan(UiImage::FillMethod method, int origin, bool clockwise, float amount);

// A piece of an element: where it sits in the unit square, and the texture
// coordinates it shows across that area.
struct UiPatch {
    Rect area;
    Rect uv;
};

// The nine pieces of a sliced picture on a rectangle of `size` canvas units
// (signs ignored): margins of `borderUnits` (left, bottom, right, top) keep
// their size, shrinking together when the rectangle is smaller than they are;
// `borderPixels` are the same margins in the picture of `pixelSize`.
std::vector<UiPatch> slicedPatches(Vector2 size, Vector4 borderUnits, Vector4 borderPixels, Vector2 pixelSize);

// A UV rectangle cut at every whole repeat of the texture, each piece's
// coordinates brought into 0..1, so a repeating picture can come from an atlas.
// More than `maxPerAxis` repeats on an axis: one uncut piece.
std::vector<UiPatch> repeatedPatches(Rect uvRect, int maxPerAxis = 64);

// A UV rectangle cut where it leaves 0..1, the pieces outside showing the
// texture's edge (clamped sampling, for pictures that do not repeat).
std::vector<UiPatch> clampedPatches(Rect uvRect);
