/*
 * Feeds the draw list into one running hash, field by field in a fixed order: the screen size, the
 * vertices, then each item with its text. Changing the order or the set of fields changes the
 * resulting values, so a field added to the draw structures has to be added here to count.
 */
#include "platform/ui/ui_draw_list_hash.h"

#include "platform/core/content_hash.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_draw_list.h"

std::uint64_t hashDrawList(const UiDrawList& list) {
    ContentHash h;
    h.add(list.screenSize);
    // Hashing the count ahead of the elements marks where the list ends; the cast keeps its width
    // the same on every platform.
    h.add(static_cast<std::uint64_t>(list.vertices.size()));
    for (const UiVertex& v : list.vertices) {
        h.add(v.position);
        h.add(v.uv);
    }
    h.add(static_cast<std::uint64_t>(list.items.size()));
    for (const UiDrawItem& item : list.items) {
        h.add(static_cast<int>(item.kind));
        h.add(item.object ? std::string_view(item.object->name()) : std::string_view("-"));
        h.add(item.color);
        h.add(item.isClipped);
        // The rectangle of an unclipped item has no effect on the picture, so its leftover values
        // are ignored.
        if (item.isClipped) {
            h.add(item.clip.xMin);
            h.add(item.clip.yMin);
            h.add(item.clip.xMax);
            h.add(item.clip.yMax);
        }
        h.add(item.texture);
        h.add(static_cast<std::uint64_t>(item.firstVertex));
        h.add(static_cast<std::uint64_t>(item.vertexCount));
        // Meshes stop here, as their text block is not drawn.
        if (item.kind != UiDrawKind::Text) continue;
        const UiTextDraw& t = item.text;
        h.add(static_cast<std::uint64_t>(t.runs.size()));
        for (const UiTextRun& run : t.runs) {
            h.add(run.text);
            h.add(run.color);
        }
        h.add(t.plainText);
        h.add(t.pixelSize);
        h.add(t.center);
        h.add(t.size);
        h.add(t.rotationDegrees);
        h.add(static_cast<int>(t.alignment));
        h.add(static_cast<int>(t.horizontalOverflow));
        h.add(static_cast<int>(t.verticalOverflow));
        h.add(t.lineSpacing);
        h.add(static_cast<int>(t.fontStyle));
        h.add(t.hasOutline);
        h.add(t.outlineColor);
        h.add(t.outlineDistance);
        h.add(t.caret);
    }
    return h.value();
}
