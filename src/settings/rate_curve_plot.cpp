/*
 * Draws two rate curves into a UI element as chains of short line segments. start() looks up the
 * scene's PlayerSettings once; populate() then samples its rateCurve at evenly spaced stick
 * positions on each call and keeps no curve data of its own.
 */
#include "settings/rate_curve_plot.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_line.h"
#include "settings/player_settings.h"

const ComponentType& RateCurvePlot::type() {
    using T = RateCurvePlot;
    static const ComponentType t = ComponentType::define<T, Graphic>("RateCurvePlot")
                                       .field("profile", &T::profile)
                                       .field("maxRate", &T::maxRate)
                                       .field("lineWidth", &T::lineWidth)
                                       .field("shippedColor", &T::shippedColor);
    return t;
}

void RateCurvePlot::start() { m_settings = Ref<PlayerSettings>(scene().findObjectOfType<PlayerSettings>(true)); }

void RateCurvePlot::populate(UiDrawContext& context) const {
    const PlayerSettings* settings = m_settings.get();
    // Written as a negated comparison so that a NaN maxRate is turned away as well as zero and
    // negative ones, none of which point() could divide by usefully.
    if (!settings || !(maxRate > 0)) return;
    constexpr int kPoints = 48;
    const Rect area = context.area;
    // The height is a fraction of maxRate: with maxRate 3, a rate of 1.5 gives 0.5, and a rate of
    // 4 is held at 1.
    auto point = [&](float x, float rate) {
        return area.pointAt({x, std::clamp(rate / maxRate, 0.0f, 1.0f)});
    };
    // The shipped curve goes first so that the player's own curve is drawn over it.
    for (bool isShipped : {true, false}) {
        UiDrawItem& item = context.beginMesh(*this, std::string());
        if (isShipped) item.color = shippedColor * tint();
        Vector2 last = point(0, settings->rateCurve(profile, 0, isShipped));
        for (int i = 1; i <= kPoints; ++i) {
            const float x = static_cast<float>(i) / kPoints;
            const Vector2 next = point(x, settings->rateCurve(profile, x, isShipped));
            addUiLine(context, last, next, lineWidth);
            last = next;
        }
    }
}
