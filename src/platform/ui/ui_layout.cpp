#include "platform/ui/ui_layout.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

void UiLayout::clear() {
    m_canvases.clear();
    m_entries.clear();
    m_graphics.clear();
    m_isBuilt = false;
    m_hasUntracked = false;
}

void UiLayout::build(const Scene& scene, const std::vector<Canvas*>& canvases, Vector2 screen, UiSystem& ui,
                     std::uint64_t pass) {
    // Cleared, not freed: a steady frame reuses the storage.
    m_canvases.clear();
    m_entries.clear();
    m_graphics.clear();
    m_hasUntracked = false;
    for (Canvas* c : canvases) {
        CanvasRange& range = m_canvases.emplace_back();
        range.canvas = c;
        range.sortingOrder = c->sortingOrder;
        range.scale = c->scaleFor(screen);
        range.first = static_cast<std::uint32_t>(m_entries.size());
        place(*c->gameObject(), kNone, ui, pass);
        m_canvases.back().end = static_cast<std::uint32_t>(m_entries.size());
    }
    m_treeVersion = scene.treeVersion();
    m_screenSize = screen;
    m_isBuilt = true;
}

void UiLayout::place(GameObject& object, std::uint32_t parent, UiSystem& ui, std::uint64_t pass) {
    // Each is the first one not asked to be destroyed, as getComponent gives.
    RectTransform* rt = nullptr;
    Mask* mask = nullptr;
    for (const auto& c : object.components()) {
        if (c->isDestroyRequested()) continue;
        if (!rt) rt = componentAs<RectTransform>(c.get());
        if (!mask) mask = componentAs<Mask>(c.get());
    }
    const auto index = static_cast<std::uint32_t>(m_entries.size());
    {
        Entry& e = m_entries.emplace_back();
        e.object = &object;
        e.rect = rt;
        e.mask = mask;
        e.parent = parent;
        e.firstGraphic = static_cast<std::uint32_t>(m_graphics.size());
    }
    for (const auto& c : object.components())
        if (auto* g = componentAs<Graphic>(c.get()); g && !c->isDestroyRequested()) m_graphics.push_back(g);

    Entry& e = m_entries[index];
    e.graphicCount = static_cast<std::uint32_t>(m_graphics.size()) - e.firstGraphic;
    const Entry* up = parent == kNone ? nullptr : &m_entries[parent];
    const Transform& t = object.transform();
    if (rt) {
        // The same steps as RectTransform's own layout: take up a direct
        // write of the local position, then place the element against its
        // parent's rectangle (an empty one below an object without one).
        const Rect parentRect = up && up->rect ? up->area : Rect{};
        if (up) {
            rt->adoptWithin(parentRect);
            rt->apply(parentRect);
            e.area = rt->rectWithin(parentRect);
        } else {
            e.area = rt->rectWithin(Rect{});
        }
        rt->placed(ui, pass, e.area);
        if (t.listener() != static_cast<const TransformListener*>(rt)) m_hasUntracked = true;
    }
    // Composed from the parent's, in the order localToWorldMatrix takes, so
    // the values are the same to the bit.
    e.toScreen = up ? up->toScreen * Matrix4::trs(t.localPosition(), t.localRotation(), t.localScale())
                    : t.localToWorldMatrix();
    if (rt && mask) {
        const Rect& r = e.area;
        const Vector3 corners[4] = {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.y + r.height, 0}),
                                    t.transformPoint({r.x + r.width, r.y + r.height, 0}),
                                    t.transformPoint({r.x + r.width, r.y, 0})};
        UiClipRect b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const Vector3& c : corners) {
            b.xMin = std::min(b.xMin, c.x);
            b.yMin = std::min(b.yMin, c.y);
            b.xMax = std::max(b.xMax, c.x);
            b.yMax = std::max(b.yMax, c.y);
        }
        e.maskBounds = b;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) place(*object.child(i), index, ui, pass);
    m_entries[index].subtreeEnd = static_cast<std::uint32_t>(m_entries.size());
}
