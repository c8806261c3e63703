#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/vector4.h"
#include "platform/render/image.h"

// A picture UI images and raw images show. Texture coordinates run from
// (0, 0) at the bottom-left to (1, 1) at the top-right; the pixel rows are
// stored from the top, as in `Image`. The built-in pictures are white shapes
// in the alpha channel (the colour comes from the element), so their colour
// channels stay white even where they are transparent: blending at the edges
// never darkens.
struct Sprite {
    Image pixels;
    // Sliced drawing keeps these margins (pixels; left, bottom, right, top)
    // at their size and stretches the middle.
    Vector4 border;
    // Sampled with wrap-around: UV rectangles reaching outside 0..1 show the
    // picture again (tapes, digit strips). Others are drawn clamped.
    bool repeats = false;
};

// The pictures elements name by text. The built-in ones are generated in code
// on first use:
//   "square"       opaque
//   "rounded"      rounded rectangle, 16 px corners, sliced border 16
//   "circle"       filled disc
//   "ring"         circle outline, about a tenth of the diameter thick
//   "needle"       tapered needle from the bottom centre to the top
//   "arrow"        arrow pointing up
//   "triangle"     triangle pointing up
//   "bar"          bar with slightly rounded corners, sliced border 4
//   "crosshair"    ring with four ticks
//   "tape_ticks"   horizontal scale, repeating: a tick every 1/72, longer
//                  every 1/36, longest every 1/12 of the width
//   "heading_tape" compass tape, repeating: u = heading / 360, with N E S W at
//                  0, 90, 180, 270 and 3 6 12 15 21 24 30 33 between, ticks as tape_ticks
//   "digits"       digit strip, repeating: digit d in the tenth of the height
//                  from v = d / 10 (0 at the bottom)
//   "pointer"      hand turning about the centre: long to the top, short tail
//   "ball"         disc inside a thin ring
//   "dial_360"     dial face: rim, ticks every 10 degrees, longer every 30
//   "dial_180"     the same over the upper half only (-90 to 90 from up)
//   "gear_light"   lamp: disc in a ring
//   "flap_mark"    wedge pointing right
// The instrument pictures are 512 px across (dials, hands), so a dial of a
// quarter of the screen height stays sharp up to 3840 x 2160.
// Code may add its own (a later add replaces a picture of the same name).
class SpriteLibrary {
public:
    SpriteLibrary();
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    bool has(std::string_view name) const;
    // Null when there is no such picture.
    const Sprite* find(std::string_view name) const;
    void add(std::string name, Sprite sprite);
    // Every name, built-in ones included, in name order.
    std::vector<std::string> names() const;
    // Grows with every add, so a back end knows when to upload again.
    std::uint64_t revision() const { return m_revision; }

    static const std::vector<std::string>& builtInNames();
    // Generates a built-in picture (empty pixels for an unknown name).
    static Sprite generateBuiltIn(std::string_view name);

private:
    // Every image looks its picture up by name every frame, so by hash.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // Generated built-ins are cached here too, hence mutable. Never iterated
    // in its own order: names() sorts.
    mutable std::unordered_map<std::string, std::unique_ptr<Sprite>, NameHash, std::equal_to<>> m_sprites;
    std::uint64_t m_revision = 0;
};
