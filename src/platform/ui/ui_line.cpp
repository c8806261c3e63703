/*
 * Draws a straight stroke as a thin quad around its centre line.
 */
#include "platform/ui/ui_line.h"

#include <cmath>

#include "platform/ui/ui_draw_list.h"

void addUiLine(UiDrawContext& context, Vector2 a, Vector2 b, float width) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Also stops NaN, and keeps the divisions below from dividing by zero.
    if (!(length > 0)) return;
    const Vector2 across{-dy / length * width * 0.5f, dx / length * width * 0.5f};
    // All corners share one texture point, so the stroke has a uniform colour.
    const Vector2 uv{0.5f, 0.5f};
    context.quad({Vector2{a.x + across.x, a.y + across.y}, Vector2{b.x + across.x, b.y + across.y},
                  Vector2{b.x - across.x, b.y - across.y}, Vector2{a.x - across.x, a.y - across.y}},
                 {uv, uv, uv, uv});
}
