/*
 * Turns a RawImage's UV rectangle into quads of one mesh. populate looks up the texture, then
 * splits uvRect into patches, repeated or clamped by the sprite's flag. Each patch pairs a part of
 * the element with a part of the texture.
 */
#include "platform/ui/raw_image.h"

#include <array>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_library.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_geometry.h"

const ComponentType& RawImage::type() {
    static const ComponentType t = ComponentType::define<RawImage, Graphic>("RawImage")
        .field("texture", &RawImage::texture)
        .field("uvRect", &RawImage::uvRect);
    return t;
}

void RawImage::populate(UiDrawContext& context) const {
    const Sprite* picture = texture.empty() ? nullptr : context.sprites.find(texture);
    // The flag limits the warning to one per component; an unknown texture draws as plain colour.
    if (!texture.empty() && !picture && !m_hasReportedTexture) {
        m_hasReportedTexture = true;
        log().warning("RawImage on '" + gameObject()->path() + "' names no known texture '" + texture + "'",
                      gameObject());
    }
    const Rect area = context.area;
    context.beginMesh(*this, picture ? texture : std::string());
    // Corners go bottom-left, top-left, top-right, bottom-right for both rectangles, so positions
    // and uvs pair up.
    auto corners = [&](const Rect& unit) {
        Vector2 a{unit.x, unit.y};
        Vector2 b{unit.x + unit.width, unit.y + unit.height};
        return std::array<Vector2, 4>{a, Vector2{a.x, b.y}, b, Vector2{b.x, a.y}};
    };
    auto addPatch = [&](const Rect& unitArea, const Rect& uv) {
        auto p = corners(unitArea);
        auto u = corners(uv);
        // Patch areas are fractions of the element: 0.5 across x = -100, width 200 gives 0.
        context.quad({area.pointAt(p[0]), area.pointAt(p[1]), area.pointAt(p[2]), area.pointAt(p[3])},
                     {u[0], u[1], u[2], u[3]});
    };
    if (picture && picture->repeats) {
        for (const UiPatch& patch : repeatedPatches(uvRect)) addPatch(patch.area, patch.uv);
        return;
    }
    for (const UiPatch& patch : clampedPatches(uvRect)) addPatch(patch.area, patch.uv);
}
