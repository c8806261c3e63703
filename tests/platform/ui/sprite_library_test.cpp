#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/sprite_library.h"

namespace {

// Alpha of the pixel at (u, v) of the picture (v up).
int alphaAt(const Sprite& s, float u, float v) {
    int x = std::min(s.pixels.width - 1, static_cast<int>(u * static_cast<float>(s.pixels.width)));
    int y = std::min(s.pixels.height - 1, static_cast<int>((1 - v) * static_cast<float>(s.pixels.height)));
    return s.pixels.rgba[(static_cast<std::size_t>(y) * s.pixels.width + x) * 4 + 3];
}

TEST(SpriteLibrary, EveryBuiltInPictureHasAShape) {
    SpriteLibrary library;
    for (const std::string& name : SpriteLibrary::builtInNames()) {
        SCOPED_TRACE(name);
        const Sprite* s = library.find(name);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->pixels.rgba.size(), static_cast<std::size_t>(s->pixels.width * s->pixels.height * 4));
        int opaque = 0;
        int clear = 0;
        for (std::size_t i = 3; i < s->pixels.rgba.size(); i += 4) {
            opaque += s->pixels.rgba[i] == 255;
            clear += s->pixels.rgba[i] == 0;
            EXPECT_EQ(s->pixels.rgba[i - 1], 255);   // colour stays white under any alpha
        }
        EXPECT_GT(opaque, 0);
        if (name != "square") {
            EXPECT_GT(clear, 0);
        }
    }
    EXPECT_EQ(library.find("no such picture"), nullptr);
}

TEST(SpriteLibrary, ShapesPointWhereTheirNamesSay) {
    SpriteLibrary library;
    const Sprite& needle = *library.find("needle");
    EXPECT_GT(alphaAt(needle, 0.5f, 0.02f), 200);   // wide at its base
    EXPECT_EQ(alphaAt(needle, 0.1f, 0.95f), 0);     // thin at the tip
    const Sprite& ring = *library.find("ring");
    EXPECT_EQ(alphaAt(ring, 0.5f, 0.5f), 0);
    EXPECT_GT(alphaAt(ring, 0.5f, 0.985f), 200);
    // Digit d fills the tenth from v = d / 10: across the middle of its cell
    // "1" has its stem in the centre, "0" its two sides and a hole.
    const Sprite& digits = *library.find("digits");
    EXPECT_TRUE(digits.repeats);
    EXPECT_GT(alphaAt(digits, 0.5f, 0.15f), 200);
    EXPECT_EQ(alphaAt(digits, 0.5f, 0.05f), 0);
    EXPECT_GT(alphaAt(digits, 0.27f, 0.05f), 200);
}

TEST(SpriteLibrary, InstrumentArtHasItsScalesAndTurnsAboutItsCentre) {
    SpriteLibrary library;
    // A pointer turns about the picture's centre: its hub is there, the
    // long hand reaches near the top and the tail stops short of the bottom.
    const Sprite& pointer = *library.find("pointer");
    EXPECT_GT(alphaAt(pointer, 0.5f, 0.5f), 200);
    EXPECT_GT(alphaAt(pointer, 0.5f, 0.95f), 200);
    EXPECT_EQ(alphaAt(pointer, 0.5f, 0.2f), 0);
    // Ticks every 10 degrees just inside the rim: on the full dial at the
    // bottom too, on the half dial only from left through up to right.
    auto tickAt = [](const Sprite& dial, float degreesFromUp) {
        const float a = degreesFromUp / 57.29578f;
        const float r = 0.5f - 12.0f / 512.0f;
        return alphaAt(dial, 0.5f - r * std::sin(a), 0.5f + r * std::cos(a));
    };
    const Sprite& full = *library.find("dial_360");
    const Sprite& half = *library.find("dial_180");
    for (float degrees : {0.0f, 10.0f, 30.0f, 90.0f, -90.0f}) {
        EXPECT_GT(tickAt(full, degrees), 200) << degrees;
        EXPECT_GT(tickAt(half, degrees), 200) << degrees;
    }
    EXPECT_GT(tickAt(full, 180), 200);
    EXPECT_EQ(tickAt(half, 180), 0);
    EXPECT_EQ(tickAt(half, 120), 0);
    EXPECT_EQ(tickAt(full, 5), 0);   // between two ticks
    EXPECT_EQ(alphaAt(full, 0.5f, 0.5f), 0);
    // A lamp and a ball show a ring round a disc.
    for (const char* name : {"gear_light", "ball"}) {
        const Sprite& lamp = *library.find(name);
        EXPECT_GT(alphaAt(lamp, 0.5f, 0.5f), 200) << name;
        EXPECT_GT(alphaAt(lamp, 0.5f, 0.99f), 150) << name;
        EXPECT_EQ(alphaAt(lamp, 0.5f, 0.895f), 0) << name;   // the gap between
    }
    const Sprite& flap = *library.find("flap_mark");
    EXPECT_GT(alphaAt(flap, 0.9f, 0.5f), 200);   // the wedge's point, on the right
    EXPECT_EQ(alphaAt(flap, 0.9f, 0.9f), 0);
}

TEST(SpriteLibrary, CodeAddsAndReplacesPictures) {
    SpriteLibrary library;
    const auto before = library.revision();
    library.add("dot", {Image::filled(2, 2, 255, 255, 255, 255), {}, false});
    library.add("circle", {Image::filled(4, 4, 255, 0, 0, 255), {}, false});
    EXPECT_GT(library.revision(), before);
    EXPECT_EQ(library.find("dot")->pixels.width, 2);
    EXPECT_EQ(library.find("circle")->pixels.width, 4);
    EXPECT_TRUE(library.has("dot"));
}

}  // namespace
