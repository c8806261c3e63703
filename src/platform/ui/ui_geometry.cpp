/*
 * Cuts the unit square of an element into drawable pieces: a fan for filled images, and patches
 * pairing an area with texture coordinates for sliced, repeated and clamped pictures. The
 * repeating and clamping cutters work on one axis at a time, and their results are crossed into a
 * grid. The functions share no state and return fractions, so scaling and flipping are left to the
 * caller.
 */
#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace {

// Where a ray from the centre of the unit square at `degrees`
// (counter-clockwise from +x) leaves the square.
Vector2 squareEdgePoint(float degrees) {
    float radians = degrees * Mathf::kDeg2Rad;
    float c = std::cos(radians);
    float s = std::sin(radians);
    // At 45 degrees c and s are both about 0.707, so reach is about 0.707 and the point is the
    // corner (1, 1). The larger of the two never falls below that, so the divisor cannot reach
    // zero.
    float reach = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * reach, 0.5f + s * reach};
}

// Origin 0, clockwise, with amount 0.25 starts at 270 degrees and sweeps 90, giving the centre,
// (0.5, 0), the corner (0, 0) and (0, 0.5). Without the corner the outline would cut straight
// across.
std::vector<Vector2> radialFan(int origin, bool clockwise, float amount) {
    static constexpr float kStartDegrees[4] = {270, 0, 90, 180};  // bottom, right, top, left
    const float start = kStartDegrees[std::clamp(origin, 0, 3)];
    const float direction = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    std::vector<Vector2> fan{{0.5f, 0.5f}, squareEdgePoint(start)};
    // Square corners passed on the way, in sweep order.
    std::vector<float> passed;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float along = Mathf::repeat(direction * (corner - start), 360.0f);
        // Both bounds are strict because the start and end points are added separately; an amount
        // of 0.125 ends on a corner, which would otherwise be listed twice.
        if (along > 0 && along < sweep) passed.push_back(along);
    }
    std::sort(passed.begin(), passed.end());
    for (float along : passed) fan.push_back(squareEdgePoint(start + direction * along));
    fan.push_back(squareEdgePoint(start + direction * sweep));
    return fan;
}

// Cuts [from, from + span] at whole numbers: pieces as (fraction of the span
// where the piece starts, its length as a fraction, texture start, texture length).
struct Cut {
    float at, length, uv, uvLength;
};
// From 0.5 with span 2 the edges are 0.5, 1, 2 and 2.5, giving lengths 0.25, 0.5 and 0.25 with
// texture starts 0.5, 0 and 0.
std::vector<Cut> cutAtRepeats(float from, float span, int maxPieces) {
    if (span == 0) return {{0, 1, from - std::floor(from), 0}};
    const float lo = std::min(from, from + span);
    const float hi = std::max(from, from + span);
    std::vector<float> edges{from};
    const float firstCut = std::floor(lo) + 1;
    // Tested before the loop so that a huge span cannot build a huge list; the single piece keeps
    // its raw coordinates, which may lie outside 0..1.
    if (hi - firstCut >= static_cast<float>(maxPieces)) return {{0, 1, from, span}};
    std::vector<float> cuts;
    for (float k = firstCut; k < hi; k += 1) cuts.push_back(k);
    // Edges must run from the start towards the end, which is downwards for a negative span; the
    // texture lengths then come out negative and mirror the piece.
    if (span < 0) std::reverse(cuts.begin(), cuts.end());
    edges.insert(edges.end(), cuts.begin(), cuts.end());
    edges.push_back(from + span);
    std::vector<Cut> out;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        float a = edges[i];
        float b = edges[i + 1];
        // The midpoint picks the tile, since an edge on a whole number belongs to two of them.
        float tile = std::floor((a + b) * 0.5f);
        out.push_back({(a - from) / span, (b - a) / span, a - tile, b - a});
    }
    return out;
}

// Cuts [from, from + span] where it crosses 0 and 1, texture coordinates
// limited to 0..1 (a piece outside shows the edge).
std::vector<Cut> cutAtEdges(float from, float span) {
    if (span == 0) return {{0, 1, std::clamp(from, 0.0f, 1.0f), 0}};
    std::vector<float> edges{from};
    std::vector<float> cuts;
    for (float k : {0.0f, 1.0f})
        if (k > std::min(from, from + span) && k < std::max(from, from + span)) cuts.push_back(k);
    if (span < 0) std::reverse(cuts.begin(), cuts.end());
    edges.insert(edges.end(), cuts.begin(), cuts.end());
    edges.push_back(from + span);
    std::vector<Cut> out;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        // From -0.5 with span 2 the outer pieces get texture length 0, at 0 and at 1, while their
        // areas still come from the unclamped edges.
        float a = std::clamp(edges[i], 0.0f, 1.0f);
        float b = std::clamp(edges[i + 1], 0.0f, 1.0f);
        out.push_back({(edges[i] - from) / span, (edges[i + 1] - edges[i]) / span, a, b - a});
    }
    return out;
}

}  // namespace

std::vector<Vector2> fillFan(UiImage::FillMethod method, int origin, bool clockwise, float amount) {
    amount = Mathf::clamp01(amount);
    // The empty list leaves the caller's triangle loop nothing to draw.
    if (amount <= 0) return {};
    switch (method) {
        case UiImage::FillMethod::Horizontal:
            if (origin == 1) return {{1 - amount, 0}, {1, 0}, {1, 1}, {1 - amount, 1}};
            return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
        case UiImage::FillMethod::Vertical:
            if (origin == 1) return {{0, 1 - amount}, {1, 1 - amount}, {1, 1}, {0, 1}};
            return {{0, 0}, {1, 0}, {1, amount}, {0, amount}};
        case UiImage::FillMethod::Radial360:
            return radialFan(origin, clockwise, amount);
    }
    return {};
}

std::vector<UiPatch> slicedPatches(Vector2 size, Vector4 borderUnits, Vector4 borderPixels, Vector2 pixelSize) {
    const float w = std::fabs(size.x);
    const float h = std::fabs(size.y);
    auto fractions = [](float low, float high, float extent) {
        if (extent <= 0) return std::pair{0.0f, 0.0f};
        float a = low / extent;
        float b = high / extent;
        // Margins of 30 and 30 on a width of 40 give 0.75 each, scaled to 0.5 each, which leaves
        // no room for the middle column.
        if (a + b > 1) {
            float shrink = 1 / (a + b);
            a *= shrink;
            b *= shrink;
        }
        return std::pair{a, b};
    };
    auto [left, right] = fractions(borderUnits.x, borderUnits.z, w);
    auto [bottom, top] = fractions(borderUnits.y, borderUnits.w, h);
    const float xs[4] = {0, left, 1 - right, 1};
    const float ys[4] = {0, bottom, 1 - top, 1};
    // Texture margins are not shrunk along with the area, so a squeezed border still shows its
    // full strip of the picture.
    const float us[4] = {0, borderPixels.x / pixelSize.x, 1 - borderPixels.z / pixelSize.x, 1};
    const float vs[4] = {0, borderPixels.y / pixelSize.y, 1 - borderPixels.w / pixelSize.y, 1};
    std::vector<UiPatch> out;
    out.reserve(9);   // sliced images are drawn every frame: one allocation, not five
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Drops rows and columns without extent, such as those of a zero border.
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            out.push_back({{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                           {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}});
        }
    return out;
}

std::vector<UiPatch> repeatedPatches(Rect uvRect, int maxPerAxis) {
    std::vector<UiPatch> out;
    for (const Cut& v : cutAtRepeats(uvRect.y, uvRect.height, maxPerAxis))
        for (const Cut& u : cutAtRepeats(uvRect.x, uvRect.width, maxPerAxis))
            out.push_back({{u.at, v.at, u.length, v.length}, {u.uv, v.uv, u.uvLength, v.uvLength}});
    return out;
}

std::vector<UiPatch> clampedPatches(Rect uvRect) {
    std::vector<UiPatch> out;
    for (const Cut& v : cutAtEdges(uvRect.y, uvRect.height))
        for (const Cut& u : cutAtEdges(uvRect.x, uvRect.width))
            out.push_back({{u.at, v.at, u.length, v.length}, {u.uv, v.uv, u.uvLength, v.uvLength}});
    return out;
}
