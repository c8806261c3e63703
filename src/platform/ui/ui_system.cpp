#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_field.h"

namespace {

struct Clip {
    bool isClipped = false;
    UiClipRect rect;
};

UiClipRect screenBounds(const RectTransform& rt) {
    auto corners = rt.worldCorners();
    UiClipRect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& c : corners) {
        r.xMin = std::min(r.xMin, c.x);
        r.yMin = std::min(r.yMin, c.y);
        r.xMax = std::max(r.xMax, c.x);
        r.yMax = std::max(r.yMax, c.y);
    }
    return r;
}

// Where an element of a walk sits: its rectangle and its element-to-screen
// matrix, each worked out from its parent's on first use. The plain queries
// (RectTransform::rect, Transform::localToWorldMatrix) climb to the root for
// every element, so a deep HUD cost the square of its depth each frame; this
// takes the same steps in the same order, so the values are the same to the
// bit. Valid while the walk runs: drawing moves and resizes nothing.
class Placement {
public:
    Placement(const GameObject& object, const RectTransform* rt, const Placement* parent)
        : m_object(object), m_rt(rt), m_parent(parent) {}

    // Null for an element without a RectTransform.
    const RectTransform* rectTransform() const { return m_rt; }

    // Only for an element with a RectTransform.
    const Rect& rect() const {
        if (!m_rect) {
            if (!m_parent)
                m_rect = m_rt->rect();
            else
                m_rect = m_rt->rectWithin(m_parent->m_rt ? m_parent->rect() : Rect{});
        }
        return *m_rect;
    }

    const Matrix4& toScreen() const {
        if (!m_toScreen) {
            const Transform& t = m_object.transform();
            if (!m_parent)
                m_toScreen = t.localToWorldMatrix();
            else
                m_toScreen = m_parent->toScreen() * Matrix4::trs(t.localPosition(), t.localRotation(), t.localScale());
        }
        return *m_toScreen;
    }

private:
    const GameObject& m_object;
    const RectTransform* m_rt;
    const Placement* m_parent;   // the parent object's; null at the walk's root
    mutable std::optional<Rect> m_rect;
    mutable std::optional<Matrix4> m_toScreen;
};

// Visits the active objects below a canvas in drawing order (depth first,
// children in order), each with its placement and the clip of the masks
// above it; `mask` is the object's enabled Mask, if any.
template <class Visit>
void walk(GameObject& object, const Placement* parent, const Clip& clip, Visit& visit) {
    if (!object.activeInHierarchy()) return;
    // Both looked up in one pass over the components (each is the first one
    // not asked to be destroyed, as getComponent gives).
    RectTransform* rt = nullptr;
    Mask* mask = nullptr;
    for (const auto& c : object.components()) {
        if (c->isDestroyRequested()) continue;
        if (!rt) rt = componentAs<RectTransform>(c.get());
        if (!mask) mask = componentAs<Mask>(c.get());
    }
    const Placement placement(object, rt, parent);
    if (mask && !mask->enabled()) mask = nullptr;
    visit(object, placement, mask, clip);
    Clip inner = clip;
    if (mask && rt) {
        UiClipRect bounds = screenBounds(*rt);
        inner.rect = clip.isClipped ? clip.rect.intersected(bounds) : bounds;
        inner.isClipped = true;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) walk(*object.child(i), &placement, inner, visit);
}

bool hasHandler(const GameObject& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled() && !c->isDestroyRequested())
            return true;
    return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine, std::unique_ptr<UiBackend> backend)
    : m_engine(&engine), m_backend(std::move(backend)) {
    if (m_backend) m_backend->attach(*this);
}

UiSystem::~UiSystem() = default;

Vector2 UiSystem::screenSize() const {
    if (m_backend)
        if (auto size = m_backend->screenSize()) return *size;
    return m_screenSize;
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : m_engine->scene().findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiSystem::layout() {
    const Vector2 screen = screenSize();
    for (Canvas* c : canvases()) c->layout(screen);
}

const UiDrawList& UiSystem::buildDrawList() {
    layout();
    m_drawList.clear();
    m_drawList.screenSize = screenSize();
    const double now = m_engine->time().timeAsDouble();
    // One list for every object's graphics, and the object's matrix only
    // once it has one to draw: most objects of a HUD are frames and groups.
    std::vector<Graphic*> graphics;
    auto visit = [&](GameObject& object, const Placement& placement, const Mask* mask, const Clip& clip) {
        const RectTransform* rt = placement.rectTransform();
        if (!rt) return;
        if (mask && !mask->showMaskGraphic) return;
        graphics.clear();
        for (const auto& c : object.components())
            if (auto* g = componentAs<Graphic>(c.get()); g && !c->isDestroyRequested()) graphics.push_back(g);
        std::optional<UiDrawContext> context;
        for (Graphic* g : graphics) {
            if (!g->isActiveAndEnabled()) continue;
            if (!context)
                context.emplace(UiDrawContext{m_drawList, m_sprites, *rt, placement.rect(), placement.toScreen(),
                                              clip.isClipped, clip.rect, now});
            m_engine->guarded(*g, "populate", [&] { g->populate(*context); });
        }
    };
    for (Canvas* c : canvases()) walk(*c->gameObject(), nullptr, Clip{}, visit);
    return m_drawList;
}

GameObject* UiSystem::raycast(Vector2 point) const {
    GameObject* hit = nullptr;
    auto visit = [&](GameObject& object, const Placement& placement, const Mask*, const Clip& clip) {
        if (clip.isClipped && !clip.rect.contains(point)) return;
        const RectTransform* rt = placement.rectTransform();
        if (!rt) return;
        for (Graphic* g : object.getComponents<Graphic>())
            if (g->raycastTarget && g->isActiveAndEnabled() && rt->containsWorldPoint(point)) {
                hit = &object;
                return;
            }
    };
    for (Canvas* c : canvases()) walk(*c->gameObject(), nullptr, Clip{}, visit);
    return hit;
}

bool UiSystem::isPointerOverUi(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return false;
    return it->second.pressed || raycast(it->second.position) != nullptr;
}

GameObject* UiSystem::handlerObject(GameObject* hit) const {
    for (GameObject* o = hit; o; o = o->parent())
        if (hasHandler(*o)) return o;
    return nullptr;
}

template <class F>
void UiSystem::dispatch(GameObject* target, const char* handler, F&& call) {
    if (!target) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->components())
        if (dynamic_cast<PointerHandler*>(c.get())) receivers.emplace_back(c.get());
    for (const auto& ref : receivers) {
        Component* c = ref.get();
        // A handler before this one may have switched it off or removed it.
        if (!c || !c->isActiveAndEnabled() || c->isDestroyRequested()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        m_engine->guarded(*c, handler, [&] { call(*h); });
    }
}

PointerEvent UiSystem::eventFor(int pointerId, const PointerTrack& track, Vector2 delta) const {
    return {pointerId, track.position, delta, track.pressPosition};
}

void UiSystem::updateHover(int pointerId, PointerTrack& track) {
    if (pointerId != kMousePointerId) return;
    GameObject* now = handlerObject(raycast(track.position));
    if (track.hovered.get() == now) return;
    GameObject* before = track.hovered.get();
    track.hovered = now;
    const PointerEvent e = eventFor(pointerId, track, {});
    dispatch(before, "onPointerExit", [&](PointerHandler& h) { h.onPointerExit(e); });
    dispatch(now, "onPointerEnter", [&](PointerHandler& h) { h.onPointerEnter(e); });
}

void UiSystem::pointerDown(int pointerId, Vector2 position) {
    if (auto it = m_pointers.find(pointerId); it != m_pointers.end() && it->second.isDown)
        pointerUp(pointerId, it->second.position);
    PointerTrack& track = m_pointers[pointerId];
    track.position = position;
    track.pressPosition = position;
    track.isDown = true;
    updateHover(pointerId, track);
    GameObject* target = handlerObject(raycast(position));
    track.pressed = target;

    TextField* field = target ? target->getComponent<TextField>() : nullptr;
    if (field && !field->isInteractable()) field = nullptr;
    if (field != m_focused.get()) focus(field);

    const PointerEvent e = eventFor(pointerId, track, {});
    dispatch(target, "onPointerDown", [&](PointerHandler& h) { h.onPointerDown(e); });
}

void UiSystem::pointerMove(int pointerId, Vector2 position) {
    PointerTrack& track = m_pointers[pointerId];
    const Vector2 delta = position - track.position;
    if (delta == Vector2{}) return;
    track.position = position;
    updateHover(pointerId, track);
    if (!track.isDown) return;
    const PointerEvent e = eventFor(pointerId, track, delta);
    dispatch(track.pressed.get(), "onDrag", [&](PointerHandler& h) { h.onDrag(e); });
}

void UiSystem::pointerUp(int pointerId, Vector2 position) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end() || !it->second.isDown) return;
    pointerMove(pointerId, position);
    PointerTrack& track = m_pointers[pointerId];
    track.isDown = false;
    GameObject* target = track.pressed.get();
    track.pressed.reset();
    const PointerEvent e = eventFor(pointerId, track, {});
    dispatch(target, "onPointerUp", [&](PointerHandler& h) { h.onPointerUp(e); });
    if (target && handlerObject(raycast(position)) == target)
        dispatch(target, "onPointerClick", [&](PointerHandler& h) { h.onPointerClick(e); });
    // Fingers come and go; only the mouse keeps its place (and hover).
    if (pointerId != kMousePointerId) m_pointers.erase(pointerId);
}

void UiSystem::focus(TextField* field) {
    TextField* before = m_focused.get();
    if (before == field) return;
    m_focused = field;
    if (before) before->setFocused(false);
    if (field) field->setFocused(true);
}

void UiSystem::typeText(std::string_view utf8) {
    if (TextField* field = m_focused.get(); field && field->isInteractable()) field->insert(utf8);
}

void UiSystem::pressEditKey(UiEditKey key) {
    if (TextField* field = m_focused.get(); field && field->isInteractable()) field->editKey(key);
}

void UiSystem::routeInput() {
    Input* input = m_engine->service<Input>();
    if (!input) return;
    const bool isCaptured = m_backend && m_backend->isPointerCaptured();
    const std::vector<PointerState> pointers = input->pointers();
    for (const auto& p : pointers) {
        auto it = m_pointers.find(p.id);
        const bool isHeld = it != m_pointers.end() && it->second.isDown;
        if (p.wentDown && !isHeld) {
            if (isCaptured) continue;
            pointerMove(p.id, p.position);
            pointerDown(p.id, p.position);
        } else if (isHeld || p.id == kMousePointerId) {
            pointerMove(p.id, p.position);
        }
        if (p.wentUp || (isHeld && !p.isDown)) pointerUp(p.id, p.position);
    }
    // Fingers that vanished without an end (a lost window) are released.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        const int id = (it++)->first;
        if (id == kMousePointerId) continue;
        if (std::none_of(pointers.begin(), pointers.end(), [&](const auto& p) { return p.id == id; }))
            pointerUp(id, m_pointers[id].position);
    }
    if (input->getKeyDown(KeyCode::F12)) m_isInspectorVisible = !m_isInspectorVisible;
}

void UiSystem::pollInput(Engine&) {
    layout();
    routeInput();
}

void UiSystem::render(Engine& engine) {
    // A list that nobody turns into pixels is not built: without a back end
    // only a screenshot of this frame wants one.
    if (!m_backend && !m_drawListener) {
        const Renderer* renderer = engine.service<Renderer>();
        if (!renderer || !renderer->hasScreenshotRequests()) return;
    }
    buildDrawList();
    if (m_drawListener) m_drawListener(m_drawList);
    if (m_backend) m_backend->render(*this, m_drawList);
}

void UiSystem::sceneUnloading(Engine&) {
    m_pointers.clear();
    m_focused.reset();
    if (m_backend) m_backend->sceneUnloading();
}
