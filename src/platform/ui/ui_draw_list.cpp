/*
 * Builds and reads the frame's draw list. Beginning an item appends it and notes where its
 * vertices will start; triangle() and quad() then append screen-space vertices to the shared array
 * and raise the count of the last item. An item's vertices must therefore be added before the next
 * item is begun. The readers go the other way, from an item's range back to its vertices.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>

#include "platform/ui/graphic.h"

UiClipRect UiClipRect::intersected(const UiClipRect& other) const {
    UiClipRect r{std::max(xMin, other.xMin), std::max(yMin, other.yMin), std::min(xMax, other.xMax),
                 std::min(yMax, other.yMax)};
    // An empty intersection stays empty (and clips everything).
    r.xMax = std::max(r.xMax, r.xMin);
    // For y ranges 0..10 and 20..30 the raw result is 20..10; raising yMax to 20 leaves a height
    // of zero instead of a negative one.
    r.yMax = std::max(r.yMax, r.yMin);
    return r;
}

// Leaves screenSize as it was. Spans and item pointers handed out earlier are invalid afterwards.
void UiDrawList::clear() {
    vertices.clear();
    items.clear();
}

std::span<const UiVertex> UiDrawList::verticesOf(const UiDrawItem& item) const {
    // A range reaching past the array, such as that of an item from another list, yields an empty
    // span.
    if (item.firstVertex + item.vertexCount > vertices.size()) return {};
    return {vertices.data() + item.firstVertex, item.vertexCount};
}

Rect UiDrawList::bounds(const UiDrawItem& item) const {
    auto vs = verticesOf(item);
    if (vs.empty()) return {};
    // Starts from a real vertex, as starting from zero would stretch the box to the screen's
    // origin.
    Vector2 lo = vs[0].position;
    Vector2 hi = lo;
    for (const auto& v : vs) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

// The pointers lead into `items`, so beginning another item may invalidate them.
std::vector<const UiDrawItem*> UiDrawList::itemsOf(const GameObject& object) const {
    std::vector<const UiDrawItem*> out;
    for (const auto& item : items)
        if (item.object == &object) out.push_back(&item);
    return out;
}

// The returned reference holds only until the next item is begun, since the vector may then
// reallocate.
UiDrawItem& UiDrawContext::beginMesh(const Graphic& graphic, std::string texture) {
    UiDrawItem& item = list.items.emplace_back();
    item.kind = UiDrawKind::Mesh;
    item.object = graphic.gameObject();
    item.color = graphic.drawColor();
    item.isClipped = isClipped;
    item.clip = clip;
    item.texture = std::move(texture);
    item.firstVertex = list.vertices.size();
    return item;
}

UiDrawItem& UiDrawContext::beginText(const Graphic& graphic) {
    UiDrawItem& item = list.items.emplace_back();
    item.kind = UiDrawKind::Text;
    item.object = graphic.gameObject();
    item.color = graphic.drawColor();
    item.isClipped = isClipped;
    item.clip = clip;
    // No vertices follow for text, so this marks an empty but valid range.
    item.firstVertex = list.vertices.size();
    return item;
}

// Needs an item already begun, because items.back() is undefined on an empty list.
void UiDrawContext::triangle(Vector2 a, Vector2 uvA, Vector2 b, Vector2 uvB, Vector2 c, Vector2 uvC) {
    list.vertices.push_back({toScreenPoint(a), uvA});
    list.vertices.push_back({toScreenPoint(b), uvB});
    list.vertices.push_back({toScreenPoint(c), uvC});
    list.items.back().vertexCount += 3;
}

void UiDrawContext::quad(const Vector2 (&p)[4], const Vector2 (&uv)[4]) {
    // The two triangles (0, 1, 2) and (0, 2, 3) share two corners: each
    // corner is taken to the screen once.
    const Vector2 s[4] = {toScreenPoint(p[0]), toScreenPoint(p[1]), toScreenPoint(p[2]), toScreenPoint(p[3])};
    list.vertices.insert(list.vertices.end(), {{s[0], uv[0]}, {s[1], uv[1]}, {s[2], uv[2]},
                                               {s[0], uv[0]}, {s[2], uv[2]}, {s[3], uv[3]}});
    list.items.back().vertexCount += 6;
}
