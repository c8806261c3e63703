#include "platform/ui/rect_transform.h"

#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/rect_codec.h"
#include "platform/ui/ui_system.h"

namespace {

Vector2 lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 xy(Vector3 v) { return {v.x, v.y}; }

// By the bits: -0 is another value than 0 to whoever reads it back, and a
// NaN written again is no change.
template <class Value>
bool isSameBits(const Value& a, const Value& b) {
    static_assert(std::is_trivially_copyable_v<Value>);
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

}  // namespace

const ComponentType& RectTransform::type() {
    static const ComponentType t = ComponentType::define<RectTransform, Component>("RectTransform")
        .layoutNode()
        .field("anchorMin", &RectTransform::m_anchorMin)
        .field("anchorMax", &RectTransform::m_anchorMax)
        .field("pivot", &RectTransform::m_pivot)
        .field("anchoredPosition", &RectTransform::m_anchoredPosition)
        .field("sizeDelta", &RectTransform::m_sizeDelta)
        .state("rect", &RectTransform::rect);
    return t;
}

RectTransform& RectTransform::require(GameObject& object) {
    if (auto* existing = object.getComponent<RectTransform>()) return *existing;
    return *object.addComponent<RectTransform>();
}

RectTransform::~RectTransform() {
    if (gameObject() && gameObject()->transform().listener() == this) gameObject()->transform().setListener(nullptr);
}

void RectTransform::awake() { apply(); }

// ------------------------------------------------------- the layout pass

void RectTransform::placed(UiSystem& ui, std::uint64_t pass, std::uint32_t entry, const Rect& area) {
    m_placed.by = &ui;
    m_placed.pass = pass;
    m_placed.entry = entry;
    m_placed.rect = area;
    // UI objects carry no physics body, so the slot is free; where it is
    // taken the UI system finds out and lays out every frame instead.
    Transform& t = gameObject()->transform();
    if (!t.listener()) t.setListener(this);
}

void RectTransform::onTransformChanged() {
    if (!m_placed.by) return;
    // Turned, scaled, or moved along with a parent: a pass would take up
    // nothing and place nothing anew, only the screen matrices are stale.
    if (m_placed.by->isPlacedByLatestPass(m_placed.pass) && m_hasWritten && !m_isCanvasDriven &&
        xy(gameObject()->transform().localPosition()) == m_writtenLocal) {
        m_placed.by->noteTransformTurn();
        return;
    }
    m_placed.by->noteTransformWrite(*this);
}

bool RectTransform::isPlacedByUi() const {
    return m_placed.by && m_placed.by->isPlacedByLatestPass(m_placed.pass);
}

void RectTransform::freshen() const {
    if (m_placed.by) {
        m_placed.by->layout();
        return;
    }
    // Not placed yet (new, or out of any canvas until now): a pass places it
    // when a canvas holds it by now.
    if (gameObject() && gameObject()->isLive())
        if (auto* ui = engine().service<UiSystem>()) ui->layout();
}

template <class Value>
void RectTransform::edit(Value& field, Value value) {
    if (!isPlacedByUi()) {
        relayout([&] { field = value; });
        return;
    }
    // A panel sets its bars every frame, mostly to what they already are.
    if (field == value) return;
    // A direct Transform write waiting to be taken up is taken up against the
    // rectangles before the change, as the immediate layout does.
    if (m_placed.by->hasPendingTransformWrites()) m_placed.by->layout();
    field = value;
    m_placed.by->markRectsChanged(*this);
}

void RectTransform::adoptWithin(const Rect& parent) const {
    if (!m_hasWritten || m_isCanvasDriven || !gameObject()) return;
    Vector2 local = xy(gameObject()->transform().localPosition());
    if (local == m_writtenLocal) return;
    m_anchoredPosition = local - anchorPoint(parent);
    m_writtenLocal = local;
}

// ------------------------------------------------------------------ layout

Rect RectTransform::parentRect() const {
    GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
    if (!parent) return {};
    auto* parentRt = parent->getComponent<RectTransform>();
    return parentRt ? parentRt->rect() : Rect{};
}

Vector2 RectTransform::anchorPoint(const Rect& parent) const {
    return parent.pointAt(lerp2(m_anchorMin, m_anchorMax, m_pivot));
}

Rect RectTransform::rect() const {
    // No pass for a size alone: while a size or an anchor changed since the
    // pass, the rectangle is worked out from the values, as without a canvas.
    if (m_placed.by && m_placed.by->isRectFresh(m_placed.pass, m_placed.entry)) return m_placed.rect;
    return rectWithin(m_isCanvasDriven ? Rect{} : parentRect());
}

Rect RectTransform::rectWithin(const Rect& parent) const {
    Vector2 size = m_sizeDelta;
    if (!m_isCanvasDriven) {
        Vector2 parentSize = parent.size();
        size.x += parentSize.x * (m_anchorMax.x - m_anchorMin.x);
        size.y += parentSize.y * (m_anchorMax.y - m_anchorMin.y);
    }
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

void RectTransform::adopt() const {
    if (!m_hasWritten || m_isCanvasDriven || !gameObject()) return;
    Vector2 local = xy(gameObject()->transform().localPosition());
    if (local == m_writtenLocal) return;
    m_anchoredPosition = local - anchorPoint(parentRect());
    m_writtenLocal = local;
}

void RectTransform::apply() {
    if (m_isCanvasDriven || !gameObject()) return;
    apply(parentRect());
}

void RectTransform::apply(const Rect& parent) {
    if (m_isCanvasDriven || !gameObject()) return;
    Transform& t = gameObject()->transform();
    Vector3 local = t.localPosition();
    Vector2 wanted = anchorPoint(parent) + m_anchoredPosition;
    // Unchanged positions are not written: a write notifies the whole subtree.
    if (local.x != wanted.x || local.y != wanted.y) t.setLocalPosition({wanted.x, wanted.y, local.z});
    m_writtenLocal = wanted;
    m_hasWritten = true;
}

void RectTransform::collectChildRects(const GameObject& object, bool isOnChild, std::vector<ChildRect>& out) {
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject* child = object.child(i);
        if (auto* rt = child->getComponent<RectTransform>())
            out.push_back({rt, isOnChild});
        else
            collectChildRects(*child, false, out);
    }
}

const std::vector<RectTransform::ChildRect>& RectTransform::childRects() const {
    ChildRectCache& cache = m_childRects;
    const std::uint64_t version = gameObject()->scene().layoutTreeVersion();
    bool isFresh = cache.isBuilt && cache.layoutTreeVersion == version;
    // A search skips components asked to be destroyed, though they stay in
    // the tree until the end of the frame.
    for (const ChildRect& c : cache.entries) isFresh = isFresh && !c.rect->isDestroyRequested();
    if (!isFresh) {
        cache.entries.clear();
        collectChildRects(*gameObject(), true, cache.entries);
        cache.layoutTreeVersion = version;
        cache.isBuilt = true;
    }
    return cache.entries;
}

void RectTransform::adoptSubtree() {
    adopt();
    if (!gameObject()) return;
    const auto& children = childRects();
    for (std::size_t i = 0; i < children.size(); ++i) children[i].rect->adoptSubtree();
}

void RectTransform::applySubtree() { applySubtree(m_isCanvasDriven || !gameObject() ? Rect{} : parentRect()); }

void RectTransform::applySubtree(const Rect& parent) {
    apply(parent);
    if (!gameObject()) return;
    // Placing an element moves it but never resizes it, so the rectangle is
    // worked out once for all its children.
    const Rect own = rectWithin(parent);
    const auto& children = childRects();
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i].rect->applySubtree(children[i].isOnChild ? own : Rect{});
}

void RectTransform::relayout(const std::function<void()>& change) {
    if (!gameObject()) {
        change();   // not attached yet: the values apply when it wakes
        return;
    }
    adoptSubtree();
    change();
    applySubtree();
}

void RectTransform::setAnchorMin(Vector2 anchor) { edit(m_anchorMin, anchor); }
void RectTransform::setAnchorMax(Vector2 anchor) { edit(m_anchorMax, anchor); }
void RectTransform::setPivot(Vector2 pivot) { edit(m_pivot, pivot); }
void RectTransform::setSizeDelta(Vector2 size) { edit(m_sizeDelta, size); }

Vector2 RectTransform::anchoredPosition() const {
    freshen();
    adopt();
    return m_anchoredPosition;
}

void RectTransform::setAnchoredPosition(Vector2 position) {
    // Only this element moves; its children keep their local positions.
    if (isPlacedByUi()) {
        // The new value replaces whatever a direct write would have made of
        // it, so that write is not taken up any more.
        const Vector2 local = xy(gameObject()->transform().localPosition());
        if (position == m_anchoredPosition && local == m_writtenLocal) return;
        m_writtenLocal = local;
        m_anchoredPosition = position;
        m_placed.by->markLayoutChanged(*this);
        return;
    }
    adopt();
    m_anchoredPosition = position;
    apply();
}

// --------------------------------------------------------------- transform

Vector3 RectTransform::localPosition() const {
    freshen();
    return transform().localPosition();
}
void RectTransform::setLocalPosition(Vector3 position) {
    // A direct write waiting to be taken up is taken up all the same, against
    // the rectangles of this moment, as the write would have had it.
    if (!isSameBits(position, transform().localPosition())) transform().setLocalPosition(position);
    adopt();
}
Quaternion RectTransform::localRotation() const { return transform().localRotation(); }
void RectTransform::setLocalRotation(Quaternion rotation) {
    // The Transform keeps the rotation normalised: that is what it would hold.
    if (isSameBits(rotation.normalized(), transform().localRotation())) return;
    transform().setLocalRotation(rotation);
}
Vector3 RectTransform::localEulerAngles() const { return transform().localEulerAngles(); }
void RectTransform::setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }
void RectTransform::setLocalEulerZ(float zDegrees) {
    const Quaternion now = transform().localRotation();
    // Without an x or a y part (either zero's sign) the Euler x and y read
    // back as exactly +0, and euler(0, 0, z) is eulerZ(z) to the bit. A NaN
    // part compares unequal and takes the general way.
    if (now.x == 0 && now.y == 0) {
        setLocalRotation(Quaternion::eulerZ(zDegrees));
        return;
    }
    const Vector3 e = now.eulerAngles();
    setLocalRotation(Quaternion::euler(e.x, e.y, zDegrees));
}
Vector3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::setLocalScale(Vector3 scale) {
    if (!isSameBits(scale, transform().localScale())) transform().setLocalScale(scale);
}
Vector3 RectTransform::position() const {
    freshen();
    return transform().position();
}
void RectTransform::setPosition(Vector3 position) {
    transform().setPosition(position);
    adopt();
}
Quaternion RectTransform::rotation() const { return transform().rotation(); }
void RectTransform::setRotation(Quaternion rotation) { transform().setRotation(rotation); }
Vector3 RectTransform::eulerAngles() const { return transform().eulerAngles(); }
void RectTransform::setEulerAngles(Vector3 degrees) { transform().setEulerAngles(degrees); }
Vector3 RectTransform::lossyScale() const { return transform().lossyScale(); }

std::array<Vector3, 4> RectTransform::worldCorners() const {
    freshen();
    Rect r = rect();
    const Transform& t = transform();
    return {t.transformPoint({r.x, r.y, 0}), t.transformPoint({r.x, r.y + r.height, 0}),
            t.transformPoint({r.x + r.width, r.y + r.height, 0}), t.transformPoint({r.x + r.width, r.y, 0})};
}

Vector2 RectTransform::worldToLocal(Vector2 worldPoint) const {
    // The overlay is seen straight on: solve in the screen plane with the
    // element's axes as drawn (a tilted element maps points as it appears).
    freshen();
    const Transform& t = transform();
    Vector3 origin = t.position();
    Vector3 ax = t.transformVector({1, 0, 0});
    Vector3 ay = t.transformVector({0, 1, 0});
    float det = ax.x * ay.y - ax.y * ay.x;
    if (det == 0) return {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    float dx = worldPoint.x - origin.x;
    float dy = worldPoint.y - origin.y;
    return {(dx * ay.y - dy * ay.x) / det, (ax.x * dy - ax.y * dx) / det};
}

bool RectTransform::containsWorldPoint(Vector2 worldPoint) const {
    return rect().contains(worldToLocal(worldPoint));
}
