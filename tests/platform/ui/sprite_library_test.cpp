#include <algorithm>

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
