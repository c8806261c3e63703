#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect.h"

class UiSystem;

// The 2-D layout of a UI element, kept on the element's own Transform.
//
// The element's rectangle is laid out against its parent's rectangle: the
// anchors are fractions of the parent rectangle (anchorMin == anchorMax pins a
// point, different values stretch), sizeDelta is what the rectangle adds to
// the span between its anchors (its plain size for point anchors; negative
// sizes are allowed), and anchoredPosition is where the pivot sits relative to
// the anchor point. The Transform's local position is derived from them:
//   local.xy = parentRect.pointAt(lerp(anchorMin, anchorMax, pivot)) + anchoredPosition
// (z is left as it is). Local rotation and scale are the Transform's own.
//
// Writing the Transform's position directly (local or world) is allowed: the
// next read or layout pass takes the new local position as the new anchored
// position, against the parent rectangle of that moment. On a screen-space
// canvas, world units are screen pixels with the origin at the bottom-left
// corner of the screen and y up.
//
// Below an active root canvas the UI system's layout pass places elements
// (UiLayout): a setter only marks the layout changed, and a getter that
// needs the result (rect, positions, corners) runs the pass first, so it
// sees the new layout at once. The Transform itself holds the place of the
// last pass, which waits for such a reader (or a draw, or a hit test): read
// a laid-out element's position through these getters. Elsewhere (no
// canvas above, or no UI system) a setter lays its subtree out at once.
class RectTransform : public Component, private TransformListener {
public:
    DRONESIM_COMPONENT(RectTransform)
    ~RectTransform() override;

    Vector2 anchorMin() const { return m_anchorMin; }
    void setAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return m_anchorMax; }
    void setAnchorMax(Vector2 anchor);
    // Fractions of the own rectangle: (0, 0) bottom-left, (0.5, 0.5) centre.
    // Rotation and scale turn about it; a negative size grows away from it the
    // other way.
    Vector2 pivot() const { return m_pivot; }
    void setPivot(Vector2 pivot);
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 position);
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(Vector2 size);

    // The rectangle in the element's own space (the pivot at the origin); its
    // width and height are what the element currently measures, negative ones
    // included.
    Rect rect() const;
    // The same for a parent rectangle already known: the parent's rect(), or an
    // empty one when the parent object has no RectTransform. rect() climbs to
    // the root each time; a pass over a whole tree hands this each parent's
    // rectangle instead, with the same result.
    Rect rectWithin(const Rect& parentRect) const;

    // The Transform, for code that holds the rectangle rather than the object.
    // A setter given what the Transform already holds writes nothing, so it
    // tells neither the layout nor the readers of the Transform's changes: a
    // panel sets its gauges every step, mostly to where they already are.
    Vector3 localPosition() const;
    void setLocalPosition(Vector3 position);
    Quaternion localRotation() const;
    void setLocalRotation(Quaternion rotation);
    Vector3 localEulerAngles() const;
    void setLocalEulerAngles(Vector3 degrees);
    // Turns the element about its z axis to `zDegrees`, keeping its other two
    // Euler angles: to the bit what setLocalEulerAngles({e.x, e.y, zDegrees})
    // does with e = localEulerAngles(), without reading the angles back from
    // an element that is turned about z alone (a dial's needle).
    void setLocalEulerZ(float zDegrees);
    Vector3 localScale() const;
    void setLocalScale(Vector3 scale);
    // World pose; on a screen-space canvas the world position is in screen pixels.
    Vector3 position() const;
    void setPosition(Vector3 position);
    Quaternion rotation() const;
    void setRotation(Quaternion rotation);
    Vector3 eulerAngles() const;
    void setEulerAngles(Vector3 degrees);
    Vector3 lossyScale() const;

    // The rectangle's corners in world space: bottom-left, top-left, top-right,
    // bottom-right (of the rectangle as laid out, before a negative size flips it).
    std::array<Vector3, 4> worldCorners() const;
    // The world point (a screen point on a screen-space canvas) in the
    // element's own space, ignoring z.
    Vector2 worldToLocal(Vector2 worldPoint) const;
    // Whether a screen point falls on the (rotated, scaled) rectangle.
    bool containsWorldPoint(Vector2 worldPoint) const;

    // The RectTransform of `object`, added when it has none (UI components
    // need one on their own object).
    static RectTransform& require(GameObject& object);

    void awake() override;

private:
    friend class Canvas;
    friend class UiLayout;
    friend class UiSystem;

    // A write to the Transform (this one's or an ancestor's) outside the
    // layout pass: the UI system's layout is stale.
    void onTransformChanged() override;
    // Whether the UI system's layout places this element now: setters only
    // mark it changed then.
    bool isPlacedByUi() const;
    // Runs the UI system's pass when its layout is stale.
    void freshen() const;
    // The layout pass placed this element, entry `entry` of the snapshot, with rectangle `area`.
    void placed(UiSystem& ui, std::uint64_t pass, std::uint32_t entry, const Rect& area);
    void adoptWithin(const Rect& parent) const;
    // Sets a value that sizes or anchors the rectangle.
    template <class Value>
    void edit(Value& field, Value value);

    // Takes external writes of the Transform's local position into the
    // anchored position (self, then descendants, top down), lays the same
    // subtree out again afterwards; `change` runs in between.
    void relayout(const std::function<void()>& change);
    void adoptSubtree();
    void applySubtree();
    // `parent` is what parentRect() gives: the parent's rectangle does not
    // change while its subtree is placed.
    void applySubtree(const Rect& parent);
    void adopt() const;
    void apply();
    void apply(const Rect& parent);
    Rect parentRect() const;
    Vector2 anchorPoint(const Rect& parent) const;

    // The rectangles the layout passes go down to from here: on child
    // objects, or below child objects that have none. Both passes run twice
    // a frame over every canvas, and finding them (a component search per
    // object) cost more than the layout itself, so they are kept for one
    // layout tree version of the scene (this object is a layout node, so
    // any change below it moves that version).
    struct ChildRect {
        RectTransform* rect;
        bool isOnChild;   // else below an object without one: an empty parent rectangle
    };
    struct ChildRectCache {
        ChildRectCache() = default;
        // A copy (a template's instance) is in another place of the tree.
        ChildRectCache(const ChildRectCache&) {}
        ChildRectCache& operator=(const ChildRectCache&) { return *this; }
        std::vector<ChildRect> entries;
        std::uint64_t layoutTreeVersion = 0;
        bool isBuilt = false;
    };
    const std::vector<ChildRect>& childRects() const;
    // In child order; an object without a rectangle is looked through.
    static void collectChildRects(const GameObject& object, bool isOnChild, std::vector<ChildRect>& out);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100, 100};
    // Adopted lazily from external Transform writes, hence mutable.
    mutable Vector2 m_anchoredPosition{0, 0};
    mutable Vector2 m_writtenLocal{0, 0};
    bool m_hasWritten = false;
    // A root canvas places this rectangle itself (screen size, scale).
    bool m_isCanvasDriven = false;
    mutable ChildRectCache m_childRects;
    // Set by the UI system's layout pass; `rect` is rect() while `pass` is
    // the system's latest placement of the whole snapshot, where the element
    // is `entry`. `markedFor` is the pass this element is already marked for.
    struct Placed {
        Placed() = default;
        // A copy (a template's instance) has not been placed yet.
        Placed(const Placed&) {}
        Placed& operator=(const Placed&) { return *this; }
        UiSystem* by = nullptr;
        std::uint64_t pass = 0;
        std::uint64_t markedFor = 0;
        // The pass whose rectangles of this subtree are marked stale already.
        std::uint64_t rectsStaleFor = 0;
        std::uint32_t entry = 0;
        Rect rect;
    };
    mutable Placed m_placed;
};
