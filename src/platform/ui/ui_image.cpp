/*
 * Turns an image's settings into triangles and quads for the draw context. Drawing looks up the
 * sprite, fits the rectangle to the picture's proportions if asked, begins a mesh and then emits a
 * fan, a grid of up to nine patches or a single quad. Shapes arrive in unit-square coordinates and
 * are mapped through the final rectangle, so a flip applies to all of them alike.
 */
#include "platform/ui/ui_image.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fields/field_codec.h"
#include "platform/math/mathf.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_library.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_geometry.h"

const ComponentType& UiImage::type() {
    static const ComponentType t = ComponentType::define<UiImage, Graphic>("Image")
        .field("sprite", &UiImage::sprite)
        .enumField("type", &UiImage::imageType,
                   {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Filled", Type::Filled}})
        .enumField("fillMethod", &UiImage::fillMethod,
                   {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                    {"Radial360", FillMethod::Radial360}})
        .field("fillOrigin", &UiImage::fillOrigin)
        .field("fillClockwise", &UiImage::fillClockwise)
        .field("fillAmount", &UiImage::m_fillAmount)
        .field("preserveAspect", &UiImage::preserveAspect)
        .field("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier);
    return t;
}

void UiImage::setFillAmount(float amount) { m_fillAmount = Mathf::clamp01(amount); }

void UiImage::awake() {
    Graphic::awake();
    // The field table binds m_fillAmount directly, past the setter's clamp, so a loaded value such
    // as 1.5 is limited here.
    setFillAmount(m_fillAmount);
}

namespace {

// The largest rectangle of the picture's proportions inside `r`, placed so
// the pivot keeps its place.
Rect fitAspect(Rect r, Vector2 pivot, float pictureAspect) {
    // The negated test also turns away a NaN aspect, and the zero checks keep the ratio below from
    // dividing by zero.
    if (!(pictureAspect > 0) || r.width == 0 || r.height == 0) return r;
    float w = std::fabs(r.width);
    float h = std::fabs(r.height);
    if (w / h > pictureAspect)
        w = h * pictureAspect;
    else
        h = w / pictureAspect;
    float sw = std::copysign(w, r.width);
    float sh = std::copysign(h, r.height);
    // A 200 by 100 rectangle with aspect 1 and pivot 0.5 becomes 100 by 100, shifted by 50 along
    // x.
    return {r.x + (r.width - sw) * pivot.x, r.y + (r.height - sh) * pivot.y, sw, sh};
}

}  // namespace

void UiImage::populate(UiDrawContext& context) const {
    const Sprite* picture = nullptr;
    if (!sprite.empty()) {
        picture = context.sprites.find(sprite);
        if (!picture && !m_hasReportedSprite) {
            m_hasReportedSprite = true;
            log().warning("Image on '" + gameObject()->path() + "' names no known sprite '" + sprite + "'",
                          gameObject());
        }
    }
    Rect area = context.area;
    if (preserveAspect && picture && imageType != Type::Sliced && picture->pixels.height > 0)
        area = fitAspect(area, context.rect.pivot(),
                         static_cast<float>(picture->pixels.width) / static_cast<float>(picture->pixels.height));

    // Has to come before the triangles and quads, which join the mesh begun last. An unknown
    // sprite passes the empty name, just as plain colour does.
    context.beginMesh(*this, picture ? sprite : std::string());
    auto at = [&](Vector2 unit) { return area.pointAt(unit); };

    if (imageType == Type::Filled) {
        std::vector<Vector2> fan = fillFan(fillMethod, fillOrigin, fillClockwise, m_fillAmount);
        // Writing i + 1 keeps the unsigned count from wrapping on an empty fan; four points give
        // two triangles. Each fan point doubles as its texture coordinate, so filling uncovers the
        // picture instead of squeezing it.
        for (std::size_t i = 1; i + 1 < fan.size(); ++i)
            context.triangle(at(fan[0]), fan[0], at(fan[i]), fan[i], at(fan[i + 1]), fan[i + 1]);
        return;
    }
    if (imageType == Type::Sliced && picture) {
        // A border of 12 pixels with multiplier 2 is kept 6 units wide; zero or a negative
        // multiplier counts as 1.
        const float perUnit = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
        Vector2 pixels{static_cast<float>(picture->pixels.width), static_cast<float>(picture->pixels.height)};
        for (const UiPatch& patch : slicedPatches(area.size(), picture->border * (1 / perUnit), picture->border, pixels)) {
            Vector2 a{patch.area.x, patch.area.y};
            Vector2 b{patch.area.x + patch.area.width, patch.area.y + patch.area.height};
            Vector2 ua{patch.uv.x, patch.uv.y};
            Vector2 ub{patch.uv.x + patch.uv.width, patch.uv.y + patch.uv.height};
            context.quad({at(a), at({a.x, b.y}), at(b), at({b.x, a.y})}, {ua, {ua.x, ub.y}, ub, {ub.x, ua.y}});
        }
        return;
    }
    // Simple images end here, and so do sliced ones without a picture, which have no border to
    // keep.
    context.quad({at({0, 0}), at({0, 1}), at({1, 1}), at({1, 0})}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
}
