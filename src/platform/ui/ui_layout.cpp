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
    m_hasMatrices = false;
    m_hasUntracked = false;
}

void UiLayout::build(const Scene& scene, const std::vector<Canvas*>& canvases, Vector2 screen, UiSystem& ui,
                     std::uint64_t pass) {
    m_hasMatrices = false;
    m_hasUntracked = false;
    m_screenSize = screen;
    if (isStructureOf(scene, canvases)) {
        // Which objects there are and what they carry changes only with the
        // tree: a pass of a steady scene only places the elements again.
        for (CanvasRange& range : m_canvases) range.scale = range.canvas->scaleFor(screen);
        for (std::uint32_t i = 0; i < m_entries.size(); ++i) placeEntry(i, ui, pass);
        m_placedCount = m_entries.size();
        return;
    }
    // Cleared, not freed: a steady frame reuses the storage.
    m_canvases.clear();
    m_entries.clear();
    m_graphics.clear();
    for (Canvas* c : canvases) {
        CanvasRange& range = m_canvases.emplace_back();
        range.canvas = c;
        range.sortingOrder = c->sortingOrder;
        range.scale = c->scaleFor(screen);
        range.first = static_cast<std::uint32_t>(m_entries.size());
        collect(*c->gameObject(), kNone);
        m_canvases.back().end = static_cast<std::uint32_t>(m_entries.size());
    }
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) placeEntry(i, ui, pass);
    m_placedCount = m_entries.size();
    m_layoutTreeVersion = scene.layoutTreeVersion();
    m_isBuilt = true;
}

bool UiLayout::isStructureOf(const Scene& scene, const std::vector<Canvas*>& canvases) const {
    if (!m_isBuilt || m_layoutTreeVersion != scene.layoutTreeVersion() || m_canvases.size() != canvases.size())
        return false;
    for (std::size_t i = 0; i < canvases.size(); ++i)
        if (m_canvases[i].canvas != canvases[i] || m_canvases[i].sortingOrder != canvases[i]->sortingOrder) return false;
    // A component asked to be destroyed stays in the tree until the frame
    // ends, but no search finds it from then on.
    for (const Entry& e : m_entries)
        if ((e.rect && e.rect->isDestroyRequested()) || (e.mask && e.mask->isDestroyRequested())) return false;
    return true;
}

void UiLayout::collect(GameObject& object, std::uint32_t parent) {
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
    m_entries[index].graphicCount = static_cast<std::uint32_t>(m_graphics.size()) - m_entries[index].firstGraphic;
    for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), index);
    m_entries[index].subtreeEnd = static_cast<std::uint32_t>(m_entries.size());
}

void UiLayout::placeSubtrees(std::vector<std::uint32_t>& roots, UiSystem& ui, std::uint64_t pass) {
    m_hasMatrices = false;
    std::sort(roots.begin(), roots.end());
    std::uint32_t placedUpTo = 0;
    m_placedCount = 0;
    for (std::uint32_t root : roots) {
        if (root < placedUpTo || root >= m_entries.size()) continue;   // inside a subtree placed already
        placedUpTo = m_entries[root].subtreeEnd;
        for (std::uint32_t i = root; i < placedUpTo; ++i) placeEntry(i, ui, pass);
        m_placedCount += placedUpTo - root;
    }
}

void UiLayout::placeEntry(std::uint32_t index, UiSystem& ui, std::uint64_t pass) {
    Entry& e = m_entries[index];
    RectTransform* rt = e.rect;
    if (!rt) return;
    const Entry* up = e.parent == kNone ? nullptr : &m_entries[e.parent];
    if (up) {
        // The same steps as RectTransform's own layout: take up a direct
        // write of the local position, then place the element against its
        // parent's rectangle (an empty one below an object without one).
        // Parents come first in the list, so theirs is placed already.
        const Rect parentRect = up->rect ? up->area : Rect{};
        rt->adoptWithin(parentRect);
        rt->apply(parentRect);
        e.area = rt->rectWithin(parentRect);
    } else {
        e.area = rt->rectWithin(Rect{});
    }
    rt->placed(ui, pass, index, e.area);
    if (e.object->transform().listener() != static_cast<const TransformListener*>(rt)) m_hasUntracked = true;
}

void UiLayout::ensureMatrices() {
    if (m_hasMatrices) return;
    // Only drawing and hit tests need them, and positions do not change
    // between the pass and them (a change would have made the layout stale).
    for (Entry& e : m_entries) {
        const Transform& t = e.object->transform();
        // Composed from the parent's, in the order localToWorldMatrix takes,
        // so the values are the same to the bit.
        e.toScreen = e.parent != kNone
                         ? m_entries[e.parent].toScreen * Matrix4::trs(t.localPosition(), t.localRotation(), t.localScale())
                         : t.localToWorldMatrix();
        if (!e.rect || !e.mask) continue;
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
    m_hasMatrices = true;
}
