/*
 * Draws white shapes into alpha channels and hands them out by name. Shapes are mostly written as
 * signed distances, which a painter evaluates at each pixel centre and turns into soft edges;
 * lettering is stamped as strokes onto a picture that already exists. A lookup tries the stored
 * pictures first, then generates a built-in one and keeps it, so an added picture hides the
 * built-in of the same name. A new built-in needs both a branch in the generator and an entry in
 * the name list, because lookups consult the list before generating.
 */
#include "platform/ui/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/math/vector2.h"

namespace {

using Polyline = std::vector<Vector2>;
using Glyph = std::vector<Polyline>;

// Antialiased coverage of a signed distance (pixels, negative inside).
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// A white picture whose alpha is `alpha(x, y)`, with (x, y) the pixel centre
// measured from the bottom-left corner.
Image paint(int width, int height, const std::function<float(float, float)>& alpha) {
    // Starts as transparent white; the loop then writes just the fourth byte of each pixel.
    Image image = Image::filled(width, height, 255, 255, 255, 0);
    for (int row = 0; row < height; ++row) {
        // Rows are stored from the top while y grows upwards: with height 64, row 0 has y = 63.5
        // and row 63 has y = 0.5.
        float y = static_cast<float>(height - 1 - row) + 0.5f;
        for (int x = 0; x < width; ++x) {
            float a = alpha(static_cast<float>(x) + 0.5f, y);
            image.rgba[(static_cast<std::size_t>(row) * width + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

// Projects p onto the line through a and b and clamps the result to the segment, so beyond an end
// the distance is to that end, which gives strokes round caps. A segment of zero length takes t =
// 0 and measures to a, avoiding a division by zero.
float segmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.sqrLength();
    float t = len2 > 0 ? std::clamp(Vector2::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

// Signed distance to a convex polygon given counter-clockwise (exact inside,
// close enough outside for an antialiased edge).
float convexDistance(Vector2 p, const std::vector<Vector2>& poly) {
    // The largest distance to an edge line wins, so p counts as inside only when it lies behind
    // all the edges.
    float d = -1e9f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i];
        Vector2 b = poly[(i + 1) % poly.size()];
        Vector2 edge = (b - a).normalized();
        // The edge turned clockwise by 90 degrees: a bottom edge (1, 0) gives (0, -1), which
        // points out. Points listed clockwise would make it point inwards, so the order of the
        // list matters.
        Vector2 outward{edge.y, -edge.x};
        d = std::max(d, Vector2::dot(p - a, outward));
    }
    return d;
}

float roundedBoxDistance(Vector2 p, Vector2 centre, Vector2 halfSize, float radius) {
    // Folds p into one quadrant and measures from a box shrunk by the radius; taking the radius
    // off at the end rounds the corners. In the 64 px "rounded" picture, pixel (0.5, 32) gives q =
    // (15.5, -16) and 15.5 - 16 = -0.5, opaque, while the corner pixel (0.5, 0.5) gives about 21.9
    // - 16 = 5.9, transparent.
    Vector2 q{std::fabs(p.x - centre.x) - halfSize.x + radius, std::fabs(p.y - centre.y) - halfSize.y + radius};
    Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Stroke glyphs on a 4 x 6 grid, origin bottom-left.
const Glyph& strokeGlyph(char c) {
    // Built once, on the first call. Each polyline is one unbroken stroke, so a glyph with a
    // separate bar, such as '1' or 'E', lists two.
    static const std::map<char, Glyph> glyphs = {
        {'0', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
        {'1', {{{1, 5}, {2, 6}, {2, 0}}, {{1, 0}, {3, 0}}}},
        {'2', {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {0, 0}, {4, 0}}}},
        {'3', {{{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}},
               {{1, 3}, {3, 3}}}},
        {'4', {{{3, 0}, {3, 6}, {0, 2}, {4, 2}}}},
        {'5', {{{4, 6}, {0, 6}, {0, 3}, {3, 3}, {4, 2}, {4, 1}, {3, 0}, {0, 0}}}},
        {'6', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}}},
        {'7', {{{0, 6}, {4, 6}, {1, 0}}}},
        {'8', {{{1, 3}, {0, 4}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {1, 3},
                {0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}}}},
        {'9', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 4}, {1, 3}, {4, 3}}}},
        {'N', {{{0, 0}, {0, 6}, {4, 0}, {4, 6}}}},
        {'E', {{{4, 6}, {0, 6}, {0, 0}, {4, 0}}, {{0, 3}, {3, 3}}}},
        {'S', {{{4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 4}, {1, 3}, {3, 3}, {4, 2}, {4, 1}, {3, 0}, {1, 0}, {0, 1}}}},
        {'W', {{{0, 6}, {1, 0}, {2, 4}, {3, 0}, {4, 6}}}},
    };
    // Static, so the reference stays valid after the return. A character without a glyph draws
    // nothing but still takes up one advance in drawStrokeText.
    static const Glyph none;
    auto it = glyphs.find(c);
    return it == glyphs.end() ? none : it->second;
}

// Draws `text` in stroke glyphs into `image` (max-blended alpha), centred on
// `centre` (pixels from the bottom-left), `height` pixels tall. With `wrapX`
// the strokes wrap around the left and right edges.
void drawStrokeText(Image& image, const std::string& text, Vector2 centre, float height, bool wrapX) {
    const float unit = height / 6.0f;
    // Strokes never get thinner than 1.5 px, however small the text.
    const float thickness = std::max(1.5f, unit * 0.9f);
    const float advance = unit * 5.5f;
    // A glyph is 4 units wide with 1.5 units after it, and the last gap is taken off: two
    // characters measure 2 * 5.5 - 1.5 = 9.5 units. Leaving the gap in would shift the text left
    // of its centre.
    const float totalWidth = advance * static_cast<float>(text.size()) - unit * 1.5f;
    float left = centre.x - totalWidth * 0.5f;
    const float bottom = centre.y - height * 0.5f;
    const int w = image.width;
    const int h = image.height;
    for (char c : text) {
        std::vector<std::pair<Vector2, Vector2>> segments;
        for (const Polyline& line : strokeGlyph(c))
            for (std::size_t i = 0; i + 1 < line.size(); ++i)
                segments.push_back({{left + line[i].x * unit, bottom + line[i].y * unit},
                                    {left + line[i + 1].x * unit, bottom + line[i + 1].y * unit}});
        // Leaves room around the glyph for half the stroke width and its soft edge.
        const float pad = thickness + 2;
        const int x0 = static_cast<int>(std::floor(left - pad));
        const int x1 = static_cast<int>(std::ceil(left + unit * 4 + pad));
        // Rows are clipped to the picture here, but x0 and x1 may lie outside it, because wrapping
        // needs those columns.
        const int y0 = std::max(0, static_cast<int>(std::floor(bottom - pad)));
        const int y1 = std::min(h, static_cast<int>(std::ceil(bottom + height + pad)));
        for (int yy = y0; yy < y1; ++yy) {
            for (int xx = x0; xx < x1; ++xx) {
                // The % operator keeps the sign, hence the second step: with w = 2048, xx = -3
                // stays -3 and then becomes 2045. The distance below uses the unwrapped xx, so a
                // stroke runs on unbroken across the seam.
                int px = wrapX ? ((xx % w) + w) % w : xx;
                if (px < 0 || px >= w) continue;
                Vector2 p{static_cast<float>(xx) + 0.5f, static_cast<float>(yy) + 0.5f};
                // Far enough that a glyph without segments ends with coverage 0.
                float d = 1e9f;
                for (const auto& [a, b] : segments) d = std::min(d, segmentDistance(p, a, b));
                float a = coverage(d - thickness * 0.5f);
                std::uint8_t& alpha = image.rgba[(static_cast<std::size_t>(h - 1 - yy) * w + px) * 4 + 3];
                // The padded boxes of neighbouring characters can overlap, so a plain store would
                // wipe out the edge of the stroke drawn before.
                alpha = std::max(alpha, static_cast<std::uint8_t>(std::lround(a * 255.0f)));
            }
        }
        left += advance;
    }
}

// Ticks rising from the bottom edge, wrapping around horizontally.
Image tapeTicks(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    return paint(width, height, [&](float x, float y) {
        float best = 0;
        // A whole number of spacings fits the width at each level, so the ticks meet when the
        // picture repeats. The coarser ticks fall on finer ones (12 and 36 both divide 72) and
        // make those taller, or wider too.
        for (int level = 0; level < 3; ++level) {
            const float count = level == 0 ? 72.0f : (level == 1 ? 36.0f : 12.0f);
            const float length = h * (level == 0 ? 0.18f : (level == 1 ? 0.3f : 0.45f));
            const float halfWidth = level == 2 ? 1.5f : 1.0f;
            const float spacing = w / count;
            float offset = std::fmod(x, spacing);
            // The nearer of the ticks on either side: at 1024 px the finest spacing is about 14.2,
            // so x = 13.5 is about 0.7 from the next tick.
            float dx = std::min(offset, spacing - offset);
            // The max of two distances keeps what lies inside both, here the tick's width and its
            // height.
            float d = std::max(dx - halfWidth, y - length);
            best = std::max(best, coverage(d));
        }
        return best;
    });
}

// A dial face: an outer rim and radial ticks, every `minorDegrees` short and
// every `majorDegrees` long, measured from straight up (counter-clockwise
// positive, as a UI rotation turns). Only ticks within `sweepDegrees` either
// side of up are drawn: 180 for a full dial.
Image dialFace(int size, float minorDegrees, float majorDegrees, float sweepDegrees) {
    const float c = static_cast<float>(size) * 0.5f;
    const float rim = c - 2;
    const float unit = static_cast<float>(size) / 256.0f;   // the look at 256 px, scaled
    return paint(size, size, [&](float x, float y) {
        const Vector2 p{x - c, y - c};
        const float r = p.length();
        float best = coverage(std::max(r - rim, (rim - 3.0f * unit) - r));
        const float fromUp = std::atan2(-p.x, p.y) * 57.29578f;   // 0 up, 90 left
        for (int level = 0; level < 2; ++level) {
            const float step = level == 0 ? minorDegrees : majorDegrees;
            const float inner = rim - (level == 0 ? 14.0f : 26.0f) * unit;
            const float halfWidth = (level == 0 ? 1.2f : 2.2f) * unit;
            // For each level just the closest tick is measured. At 47 degrees a step of 10 gives
            // round(4.7) * 10 = 50, and a step of 30 gives round(1.57) * 30 = 60.
            const float nearest = std::round(fromUp / step) * step;
            // The small slack keeps a tick that sits right on the limit, such as 90 with a sweep
            // of 90.
            if (std::fabs(nearest) > sweepDegrees + 0.01f) continue;
            const float a = nearest / 57.29578f;
            // Undoes the angle convention of fromUp: 90 degrees gives (-1, 0), to the left.
            const Vector2 dir{-std::sin(a), std::cos(a)};
            // The tick ends 2 units inside the rim's outer edge, within the 3-unit rim band, so
            // the two join.
            const float d = segmentDistance(p, dir * inner, dir * (rim - 2.0f * unit)) - halfWidth;
            best = std::max(best, coverage(d));
        }
        return best;
    });
}

Sprite makeBuiltIn(std::string_view name) {
    // A name that matches no branch gets this sprite back as it was constructed.
    Sprite s;
    if (name == "square") {
        s.pixels = Image::filled(8, 8, 255, 255, 255, 255);
    } else if (name == "rounded") {
        s.pixels = paint(64, 64, [](float x, float y) { return coverage(roundedBoxDistance({x, y}, {32, 32}, {32, 32}, 16)); });
        // The margins equal the corner radius, so slicing leaves the rounded corners unstretched.
        s.border = {16, 16, 16, 16};
    } else if (name == "circle") {
        s.pixels = paint(256, 256, [](float x, float y) { return coverage((Vector2{x, y} - Vector2{128, 128}).length() - 127); });
    } else if (name == "ring") {
        s.pixels = paint(256, 256, [](float x, float y) {
            float r = (Vector2{x, y} - Vector2{128, 128}).length();
            // Inside the outer circle and outside the inner one, so opaque between radius 101 and
            // 127.
            return coverage(std::max(r - 127, 101 - r));
        });
    } else if (name == "needle") {
        // Listed counter-clockwise, as convexDistance requires; keep that order when changing the
        // points.
        const std::vector<Vector2> shape{{10, 0}, {22, 0}, {17, 255}, {15, 255}};
        s.pixels = paint(32, 256, [&](float x, float y) { return coverage(convexDistance({x, y}, shape)); });
    } else if (name == "arrow") {
        const std::vector<Vector2> head{{8, 64}, {120, 64}, {64, 126}};
        const std::vector<Vector2> shaft{{44, 2}, {84, 2}, {84, 66}, {44, 66}};
        s.pixels = paint(128, 128, [&](float x, float y) {
            // The min of two distances joins the shapes, since a point inside either one has a
            // negative distance.
            return coverage(std::min(convexDistance({x, y}, head), convexDistance({x, y}, shaft)));
        });
    } else if (name == "triangle") {
        const std::vector<Vector2> shape{{2, 2}, {126, 2}, {64, 126}};
        s.pixels = paint(128, 128, [&](float x, float y) { return coverage(convexDistance({x, y}, shape)); });
    } else if (name == "bar") {
        s.pixels = paint(32, 128, [](float x, float y) { return coverage(roundedBoxDistance({x, y}, {16, 64}, {16, 64}, 4)); });
        s.border = {4, 4, 4, 4};
    } else if (name == "crosshair") {
        s.pixels = paint(128, 128, [](float x, float y) {
            Vector2 p{x - 64, y - 64};
            float r = p.length();
            float ring = std::max(r - 40, 34 - r);
            // The absolute values mirror the bar to both sides of the centre: 4 px thick and from
            // 42 to 63 px out, clear of the ring, which ends at 40.
            float horizontal = std::max(std::fabs(p.y) - 2, std::max(std::fabs(p.x) - 63, 42 - std::fabs(p.x)));
            float vertical = std::max(std::fabs(p.x) - 2, std::max(std::fabs(p.y) - 63, 42 - std::fabs(p.y)));
            return coverage(std::min(ring, std::min(horizontal, vertical)));
        });
    } else if (name == "pointer") {
        // Turns about the picture's centre: a long tapered hand up, a short tail down.
        const std::vector<Vector2> hand{{24, 256}, {40, 256}, {34, 500}, {30, 500}};
        const std::vector<Vector2> tail{{26, 186}, {38, 186}, {38, 256}, {26, 256}};
        s.pixels = paint(64, 512, [&](float x, float y) {
            float d = std::min(convexDistance({x, y}, hand), convexDistance({x, y}, tail));
            d = std::min(d, (Vector2{x, y} - Vector2{32, 256}).length() - 14);
            return coverage(d);
        });
    } else if (name == "ball") {
        // A disc inside a thin ring, so it reads against a same-coloured dial.
        s.pixels = paint(128, 128, [](float x, float y) {
            float r = (Vector2{x, y} - Vector2{64, 64}).length();
            return std::max(coverage(r - 48), coverage(std::max(r - 63, 57 - r)));
        });
    } else if (name == "dial_360") {
        s.pixels = dialFace(512, 10, 30, 180);
    } else if (name == "dial_180") {
        s.pixels = dialFace(512, 10, 30, 90);
    } else if (name == "gear_light") {
        // A lamp: a disc in a ring with a gap between.
        s.pixels = paint(128, 128, [](float x, float y) {
            float r = (Vector2{x, y} - Vector2{64, 64}).length();
            return std::max(coverage(r - 44), coverage(std::max(r - 63, 53 - r)));
        });
    } else if (name == "flap_mark") {
        // A wedge pointing right, for flap positions along a scale.
        const std::vector<Vector2> shape{{4, 8}, {124, 28}, {124, 36}, {4, 56}};
        s.pixels = paint(128, 64, [&](float x, float y) { return coverage(convexDistance({x, y}, shape)); });
    } else if (name == "tape_ticks") {
        s.pixels = tapeTicks(1024, 64);
        s.repeats = true;
    } else if (name == "heading_tape") {
        const int width = 2048;
        const int height = 128;
        // Has to come before the labels, because it replaces the whole picture that they are then
        // blended into.
        s.pixels = tapeTicks(width, height);
        static const char* const labels[12] = {"N", "3", "6", "E", "12", "15", "S", "21", "24", "W", "30", "33"};
        // One label every 30 degrees, on the longest ticks: "E" at i = 3 is centred at 2048 * 3 /
        // 12 = 512. "N" is centred on x = 0, so its left half wraps round to the right edge.
        for (int i = 0; i < 12; ++i)
            drawStrokeText(s.pixels, labels[i], {static_cast<float>(width) * static_cast<float>(i) / 12.0f, height * 0.74f},
                           height * 0.32f, true);
        s.repeats = true;
    } else if (name == "digits") {
        // 128 px a digit: about the size a counter digit is drawn at on a 3840 x 2160 screen.
        const int cell = 128;
        s.pixels = Image::filled(cell, cell * 10, 255, 255, 255, 0);
        // Digit d is centred in its own cell, counted from the bottom: 3 lands at 128 * 3.5 = 448,
        // in the middle of 384..512.
        for (int d = 0; d < 10; ++d)
            drawStrokeText(s.pixels, std::string(1, static_cast<char>('0' + d)),
                           {cell * 0.5f, cell * (static_cast<float>(d) + 0.5f)}, cell * 0.7f, false);
        s.repeats = true;
    }
    return s;
}

}  // namespace

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

const std::vector<std::string>& SpriteLibrary::builtInNames() {
    static const std::vector<std::string> names{"square", "rounded", "circle", "ring", "needle",
                                                "arrow", "triangle", "bar", "crosshair", "tape_ticks",
                                                "heading_tape", "digits", "pointer", "ball", "dial_360", "dial_180",
                                                "gear_light", "flap_mark"};
    return names;
}

// Draws afresh on each call and ignores pictures stored in any library, added ones included.
Sprite SpriteLibrary::generateBuiltIn(std::string_view name) { return makeBuiltIn(name); }

bool SpriteLibrary::has(std::string_view name) const {
    if (m_sprites.find(name) != m_sprites.end()) return true;
    const auto& builtIns = builtInNames();
    return std::find(builtIns.begin(), builtIns.end(), name) != builtIns.end();
}

const Sprite* SpriteLibrary::find(std::string_view name) const {
    if (auto it = m_sprites.find(name); it != m_sprites.end()) return it->second.get();
    if (!has(name)) return nullptr;
    // Although find is const, the first request for a built-in fills the cache. The sprite sits
    // behind a unique_ptr, so the returned pointer survives growth of the map, until add replaces
    // that name. m_revision stays as it is, since it counts adds.
    auto made = std::make_unique<Sprite>(makeBuiltIn(name));
    const Sprite* raw = made.get();
    m_sprites.emplace(std::string(name), std::move(made));
    return raw;
}

void SpriteLibrary::add(std::string name, Sprite sprite) {
    // Replacing a name destroys its former Sprite, so a pointer that find gave out for it must not
    // be used any more; the new revision is the sign to look it up again.
    m_sprites[std::move(name)] = std::make_unique<Sprite>(std::move(sprite));
    ++m_revision;
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out = builtInNames();
    for (const auto& [name, sprite] : m_sprites) out.push_back(name);
    std::sort(out.begin(), out.end());
    // A built-in that was generated or replaced appears in both sources. unique drops only
    // neighbouring duplicates, so the sort must come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
