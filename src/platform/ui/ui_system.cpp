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

void UiSystem::collectDrawnCanvases() {
    const Scene& scene = m_engine->scene();
    // Which canvases exist, and which sit below no other, changes only with
    // the layout tree (a canvas is a layout node).
    if (!m_isCanvasIndexBuilt || m_canvasIndexVersion != scene.layoutTreeVersion()) {
        m_canvasIndex.clear();
        for (Canvas* c : scene.findObjectsOfType<Canvas>(true)) m_canvasIndex.push_back({c, c->isRootCanvas()});
        m_canvasIndexVersion = scene.layoutTreeVersion();
        m_isCanvasIndexBuilt = true;
    }
    m_drawnCanvases.clear();
    for (const IndexedCanvas& entry : m_canvasIndex) {
        Canvas* c = entry.canvas;
        if (!entry.isRoot || c->isDestroyRequested() || !c->isActiveAndEnabled()) continue;
        // By sortingOrder, scene order among equals (an insertion sort keeps
        // it stable without a buffer; there are a handful of canvases).
        auto at = m_drawnCanvases.end();
        while (at != m_drawnCanvases.begin() && (*(at - 1))->sortingOrder > c->sortingOrder) --at;
        m_drawnCanvases.insert(at, c);
    }
}

bool UiSystem::needsWholePass(Vector2 screen) const {
    if (m_needsWholePass || !m_layout.isBuilt() || m_hasUntrackedElements || m_isInspectorVisible) return true;
    if (m_layout.layoutTreeVersion() != m_engine->scene().layoutTreeVersion() || m_layout.screenSize() != screen)
        return true;
    const auto& built = m_layout.canvases();
    if (built.size() != m_drawnCanvases.size()) return true;
    for (std::size_t i = 0; i < built.size(); ++i) {
        const Canvas* c = m_drawnCanvases[i];
        if (built[i].canvas != c || built[i].sortingOrder != c->sortingOrder || built[i].scale != c->scaleFor(screen))
            return true;
    }
    return false;
}

UiSystem::PassNeed UiSystem::pendingPass(Vector2 screen) {
    collectDrawnCanvases();
    if (needsWholePass(screen)) return PassNeed::Whole;
    if (!m_isLayoutChanged) return PassNeed::None;
    // A listed rectangle or mask asked to be destroyed leaves the list.
    if (m_engine->hasComponentDestroyRequests() && !m_layout.isStructureOf(m_engine->scene(), m_drawnCanvases))
        return PassNeed::Whole;
    // A canvas moves off its place over the screen only through its own
    // rectangle or Transform, which marks it; then the canvas places it again.
    if (m_isCanvasMarked)
        for (Canvas* c : m_drawnCanvases)
            if (!c->isPlacedFor(screen)) return PassNeed::Whole;
    return PassNeed::Marked;
}

void UiSystem::layout() {
    if (m_isLayingOut) return;
    const Vector2 screen = screenSize();
    const PassNeed need = pendingPass(screen);
    if (need != PassNeed::None) runPass(need == PassNeed::Whole, screen);
}

void UiSystem::runPass(bool isWhole, Vector2 screen) {
    m_isLayingOut = true;
    ++m_layoutPass;
    if (isWhole) {
        ++m_placement;
        // A canvas placed anew (its first pass, a new screen size or scale) lays
        // its elements out itself, taking up direct writes against its old size.
        for (Canvas* c : m_drawnCanvases)
            if (!c->isPlacedFor(screen)) c->layout(screen);
        m_layout.build(m_engine->scene(), m_drawnCanvases, screen, *this, m_placement);
    } else {
        // Everything else sits where the last pass put it: an element's place
        // depends only on its own values and its parent's rectangle.
        m_layout.placeSubtrees(m_marked, *this, m_placement);
    }
    // Each element hears of writes to its Transform unless that slot was
    // taken; then only a pass every time tells whether it moved.
    m_hasUntrackedElements = m_layout.hasUntrackedElements();
    m_marked.clear();
    m_isCanvasMarked = false;
    m_needsWholePass = false;
    m_isLayoutChanged = false;
    m_areRectsChanged = false;
    m_staleRects.clear();
    m_hasPendingTransformWrites = false;
    m_isLayingOut = false;
}

void UiSystem::markForPass(RectTransform& rect) {
    m_isLayoutChanged = true;
    RectTransform::Placed& placed = rect.m_placed;
    // Listed for the next pass already (a write to a panel reaches every
    // element below it, a bar is set again): nothing more to check. Only a
    // pass moves the stamp, and a whole pass pending places it anyway.
    if (placed.markedFor == m_layoutPass + 1 && placed.by == this) return;
    if (m_needsWholePass) return;
    const auto& entries = m_layout.entries();
    if (placed.by != this || !isPlacedByLatestPass(placed.pass) || placed.entry >= entries.size() ||
        entries[placed.entry].rect != &rect) {
        m_needsWholePass = true;
        m_marked.clear();
        m_isCanvasMarked = false;
        return;
    }
    placed.markedFor = m_layoutPass + 1;
    m_marked.push_back(placed.entry);
    if (entries[placed.entry].parent == UiLayout::kNone) m_isCanvasMarked = true;
}

void UiSystem::markRectsChanged(RectTransform& rect) {
    markForPass(rect);
    // Not pinned to the snapshot: a whole pass places it, and sizes are
    // worked out from the values everywhere until then.
    if (m_needsWholePass) {
        m_areRectsChanged = true;
        return;
    }
    RectTransform::Placed& placed = rect.m_placed;
    if (placed.rectsStaleFor == m_layoutPass + 1) return;
    placed.rectsStaleFor = m_layoutPass + 1;
    m_staleRects.emplace_back(placed.entry, m_layout.entries()[placed.entry].subtreeEnd);
}

bool UiSystem::isRectFresh(std::uint64_t pass, std::uint32_t entry) const {
    if (pass != m_placement || !m_layout.isBuilt()) return false;
    if (m_isLayingOut) return true;
    if (m_areRectsChanged || m_layout.layoutTreeVersion() != m_engine->scene().layoutTreeVersion()) return false;
    for (const auto& [first, end] : m_staleRects)
        if (entry >= first && entry < end) return false;
    return true;
}

void UiSystem::noteTransformWrite(RectTransform& rect) {
    if (m_isLayingOut) return;
    markForPass(rect);
    m_hasPendingTransformWrites = true;
}

template <class Visit>
void UiSystem::forEachDrawn(Visit&& visit) {
    m_layout.ensureMatrices();
    const auto& entries = m_layout.entries();
    for (const UiLayout::CanvasRange& range : m_layout.canvases()) {
        m_clips.clear();
        for (std::uint32_t i = range.first; i < range.end;) {
            const UiLayout::Entry& e = entries[i];
            while (!m_clips.empty() && i >= m_clips.back().end) m_clips.pop_back();
            if (!e.object->activeInHierarchy()) {
                i = e.subtreeEnd;
                continue;
            }
            const Mask* mask = e.mask && e.mask->enabled() && !e.mask->isDestroyRequested() ? e.mask : nullptr;
            const bool isClipped = !m_clips.empty();
            const UiClipRect clip = isClipped ? m_clips.back().rect : UiClipRect{};
            visit(e, mask, isClipped, clip);
            if (mask && e.rect && e.subtreeEnd > i + 1)
                m_clips.push_back({e.subtreeEnd, isClipped ? clip.intersected(e.maskBounds) : e.maskBounds});
            ++i;
        }
    }
}

const UiDrawList& UiSystem::buildDrawList() {
    layout();
    m_drawList.clear();
    m_drawList.screenSize = screenSize();
    const double now = m_engine->time().timeAsDouble();
    forEachDrawn([&](const UiLayout::Entry& e, const Mask* mask, bool isClipped, const UiClipRect& clip) {
        if (!e.rect || e.graphicCount == 0) return;
        if (mask && !mask->showMaskGraphic) return;
        // The context only once the element has something to draw: most
        // elements of a HUD are frames and groups.
        std::optional<UiDrawContext> context;
        Graphic* const* graphics = m_layout.graphicsOf(e);
        for (std::uint32_t k = 0; k < e.graphicCount; ++k) {
            Graphic* g = graphics[k];
            if (!g->isActiveAndEnabled() || g->isDestroyRequested()) continue;
            if (!context) context.emplace(UiDrawContext{m_drawList, m_sprites, *e.rect, e.area, e.toScreen, isClipped, clip, now});
            m_engine->guarded(*g, "populate", [&] { g->populate(*context); });
        }
    });
    return m_drawList;
}

GameObject* UiSystem::raycast(Vector2 point) {
    layout();
    m_layout.ensureMatrices();
    const auto& entries = m_layout.entries();
    const auto& canvases = m_layout.canvases();
    // Backwards through the drawing order: the first hit is the topmost.
    for (auto range = canvases.rbegin(); range != canvases.rend(); ++range) {
        for (std::uint32_t i = range->end; i-- > range->first;) {
            const UiLayout::Entry& e = entries[i];
            if (!e.rect || !e.object->activeInHierarchy()) continue;
            const Graphic* const* graphics = m_layout.graphicsOf(e);
            bool isTarget = false;
            for (std::uint32_t k = 0; k < e.graphicCount && !isTarget; ++k)
                isTarget = graphics[k]->raycastTarget && graphics[k]->isActiveAndEnabled() &&
                           !graphics[k]->isDestroyRequested();
            if (!isTarget) continue;
            // The clip of the masks above, intersected from the top down as drawing does.
            m_maskChain.clear();
            for (std::uint32_t p = e.parent; p != UiLayout::kNone; p = entries[p].parent) {
                const UiLayout::Entry& up = entries[p];
                if (up.rect && up.mask && up.mask->enabled() && !up.mask->isDestroyRequested()) m_maskChain.push_back(p);
            }
            bool isClipped = false;
            UiClipRect clip;
            for (auto m = m_maskChain.rbegin(); m != m_maskChain.rend(); ++m) {
                clip = isClipped ? clip.intersected(entries[*m].maskBounds) : entries[*m].maskBounds;
                isClipped = true;
            }
            if (isClipped && !clip.contains(point)) continue;
            if (e.rect->containsWorldPoint(point)) return e.object;
        }
    }
    return nullptr;
}

bool UiSystem::isPointerOverUi(int pointerId) {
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
    syncKeyboardCapture();
}

void UiSystem::syncKeyboardCapture() {
    if (Input* input = m_engine->service<Input>()) input->setKeyboardCaptured(m_focused.get() != nullptr);
}

void UiSystem::routeTyping(const Input& input) {
    for (const TypedInput& typed : input.typing()) {
        // A field that ends editing (Return, Escape) takes no more of this frame's typing.
        if (!m_focused.get()) break;
        if (!typed.text.empty()) {
            typeText(typed.text);
            continue;
        }
        switch (typed.key) {
            case KeyCode::Backspace: pressEditKey(UiEditKey::Backspace); break;
            case KeyCode::Delete: pressEditKey(UiEditKey::Delete); break;
            case KeyCode::LeftArrow: pressEditKey(UiEditKey::Left); break;
            case KeyCode::RightArrow: pressEditKey(UiEditKey::Right); break;
            case KeyCode::Home: pressEditKey(UiEditKey::Home); break;
            case KeyCode::End: pressEditKey(UiEditKey::End); break;
            case KeyCode::Return: pressEditKey(UiEditKey::Submit); break;
            case KeyCode::Escape: pressEditKey(UiEditKey::Cancel); break;
            default: break;
        }
    }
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
    // Kept between frames: a steady frame allocates nothing.
    input->pointers(m_inputPointers);
    const std::vector<PointerState>& pointers = m_inputPointers;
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
    routeTyping(*input);
    // Also when the focused field went away without ending its editing.
    syncKeyboardCapture();
    if (input->getKeyDown(KeyCode::F12)) m_isInspectorVisible = !m_isInspectorVisible;
}

void UiSystem::pollInput(Engine&) {
    // Whoever needs positions runs the pass (a getter, a hit test, a draw),
    // so elements that only their setters marked wait for that: placed
    // from their values later, they land where they would have now. What
    // could land elsewhere later is placed now, at the start of the frame:
    // a direct Transform write is taken up against the parents' rectangles
    // of the moment, and a whole pass (a new tree, screen or canvas) takes
    // up writes the snapshot could not hear of.
    const Vector2 screen = screenSize();
    const PassNeed need = pendingPass(screen);
    if (need == PassNeed::Whole || (need == PassNeed::Marked && m_hasPendingTransformWrites))
        runPass(need == PassNeed::Whole, screen);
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
    m_layout.clear();
    m_drawnCanvases.clear();
    m_canvasIndex.clear();
    m_isCanvasIndexBuilt = false;
    m_isLayoutChanged = true;
    m_areRectsChanged = true;
    m_staleRects.clear();
    m_needsWholePass = true;
    m_marked.clear();
    m_isCanvasMarked = false;
    m_pointers.clear();
    m_focused.reset();
    syncKeyboardCapture();
    if (m_backend) m_backend->sceneUnloading();
}
