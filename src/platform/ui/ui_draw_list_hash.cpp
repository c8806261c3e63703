#include "platform/ui/ui_draw_list_hash.h"

#include "platform/core/content_hash.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_draw_list.h"

namespace {

void addColor(ContentHash& h, const Color& c) {
    h.add(c.r);
    h.add(c.g);
    h.add(c.b);
    h.add(c.a);
}

void addVector(ContentHash& h, Vector2 v) {
    h.add(v.x);
    h.add(v.y);
}

}  // namespace

std::uint64_t hashDrawList(const UiDrawList& list) {
    ContentHash h;
    addVector(h, list.screenSize);
    h.add(static_cast<std::uint64_t>(list.vertices.size()));
    for (const UiVertex& v : list.vertices) {
        addVector(h, v.position);
        addVector(h, v.uv);
    }
    h.add(static_cast<std::uint64_t>(list.items.size()));
    for (const UiDrawItem& item : list.items) {
        h.add(static_cast<int>(item.kind));
        h.add(item.object ? std::string_view(item.object->name()) : std::string_view("-"));
        addColor(h, item.color);
        h.add(item.isClipped);
        if (item.isClipped) {
            h.add(item.clip.xMin);
            h.add(item.clip.yMin);
            h.add(item.clip.xMax);
            h.add(item.clip.yMax);
        }
        h.add(item.texture);
        h.add(static_cast<std::uint64_t>(item.firstVertex));
        h.add(static_cast<std::uint64_t>(item.vertexCount));
        if (item.kind != UiDrawKind::Text) continue;
        const UiTextDraw& t = item.text;
        h.add(static_cast<std::uint64_t>(t.runs.size()));
        for (const UiTextRun& run : t.runs) {
            h.add(run.text);
            addColor(h, run.color);
        }
        h.add(t.plainText);
        h.add(t.pixelSize);
        addVector(h, t.center);
        addVector(h, t.size);
        h.add(t.rotationDegrees);
        h.add(static_cast<int>(t.alignment));
        h.add(static_cast<int>(t.horizontalOverflow));
        h.add(static_cast<int>(t.verticalOverflow));
        h.add(t.lineSpacing);
        h.add(static_cast<int>(t.fontStyle));
        h.add(t.hasOutline);
        addColor(h, t.outlineColor);
        addVector(h, t.outlineDistance);
        h.add(t.caret);
    }
    return h.value();
}
