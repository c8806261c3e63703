#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/matrix4.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_draw_list.h"

class Canvas;
class GameObject;
class Graphic;
class Mask;
class RectTransform;
class Scene;

// Where every element below the root canvases sits, as of one layout pass:
// a flat list in drawing order (depth first, children in order, canvases by
// sortingOrder then scene order) of each object with its rectangle, its
// element-to-screen matrix, its mask and its graphics. Drawing walks it
// forwards, pointer hit tests walk it backwards (the topmost element first).
//
// Contract:
// - Built only by the UI system's pass (UiSystem::layout(), and at the
//   start of a frame what cannot wait, see UiSystem::pollInput), which runs
//   only when the snapshot is stale: a RectTransform setter or a write to an
//   element's Transform (its own or an ancestor's) that moves its local
//   position marks that element, and the pass places only the marked
//   elements' subtrees again (other Transform writes only drop the
//   matrices); a change of the scene's layout tree version (Scene::layoutTreeVersion: Canvas and
//   RectTransform are its layout nodes, so objects outside every canvas
//   come and go without it), of the screen size, of which root canvases
//   are active and enabled, or of a canvas's scale or order places everything.
// - Valid until the next of those; readers that need positions (drawing,
//   hit tests, RectTransform getters) ask UiSystem::layout() first, which
//   costs nothing while the snapshot is fresh.
// - It keeps every element, inactive ones and switched-off graphics
//   included (the pass lays them out as well): whether an object is active,
//   a graphic enabled or a mask switched on is read when the list is walked,
//   so switching them does not need a pass.
// - Which objects it lists, with their components, is found again only
//   when the layout tree version changes (or a listed rectangle or mask is
//   asked to be destroyed); a pass over a steady tree only places the list again.
// - Matrices and mask boxes are worked out on the first read after a pass
//   (ensureMatrices): a headless frame that neither draws nor hit-tests
//   never pays for them.
// - The pointers are good while the layout tree version is unchanged: an
//   object or component it lists can go only with a change inside a
//   canvas's subtree, or of a subtree holding a canvas. The UI
//   system drops the snapshot when the scene unloads.
class UiLayout {
public:
    struct Entry {
        GameObject* object = nullptr;
        // Null for an object without one: it places nothing and draws nothing,
        // and its children are laid out in an empty parent rectangle.
        RectTransform* rect = nullptr;
        Mask* mask = nullptr;          // the first Mask on the object, switched on or not
        Rect area;                     // rect() of the element
        // After ensureMatrices(): element space to screen pixels, and for an
        // element with a mask the screen box of its rectangle.
        Matrix4 toScreen;
        UiClipRect maskBounds;
        std::uint32_t parent = kNone;  // the entry of the parent object; kNone at a canvas
        std::uint32_t subtreeEnd = 0;  // one past the last entry below this one
        std::uint32_t firstGraphic = 0;
        std::uint32_t graphicCount = 0;
    };
    struct CanvasRange {
        Canvas* canvas = nullptr;
        int sortingOrder = 0;
        float scale = 1;
        std::uint32_t first = 0;
        std::uint32_t end = 0;
    };
    static constexpr std::uint32_t kNone = 0xffffffffu;

    const std::vector<CanvasRange>& canvases() const { return m_canvases; }
    const std::vector<Entry>& entries() const { return m_entries; }
    std::vector<Entry>& entries() { return m_entries; }
    // The graphics of an entry, in component order.
    const Graphic* const* graphicsOf(const Entry& entry) const { return m_graphics.data() + entry.firstGraphic; }
    Graphic* const* graphicsOf(const Entry& entry) { return m_graphics.data() + entry.firstGraphic; }

    bool isBuilt() const { return m_isBuilt; }
    std::uint64_t layoutTreeVersion() const { return m_layoutTreeVersion; }
    Vector2 screenSize() const { return m_screenSize; }
    // Some element's Transform reports its writes to something else (a
    // physics body), so its moves go unnoticed between passes.
    bool hasUntrackedElements() const { return m_hasUntracked; }
    // How many entries the last build or placeSubtrees placed: what a
    // profile or a test can watch.
    std::size_t placedCount() const { return m_placedCount; }

    // Lays out `canvases` (active, enabled root canvases in drawing order)
    // over a screen of `screen` pixels and records the result; `pass` stamps
    // every RectTransform placed, so it can answer from the snapshot.
    void build(const Scene& scene, const std::vector<Canvas*>& canvases, Vector2 screen, class UiSystem& ui,
               std::uint64_t pass);
    // Places again only the subtrees of `roots` (entry indices, in any
    // order, repeats and nested ones allowed; sorted here) as a whole build
    // over the same tree would: an element's place depends only on its own
    // values and its parent's rectangle, and parents come first.
    void placeSubtrees(std::vector<std::uint32_t>& roots, class UiSystem& ui, std::uint64_t pass);
    // Whether the list is still that of `scene` and `canvases`: same tree
    // version and canvases, and no listed rectangle or mask asked to be destroyed.
    bool isStructureOf(const Scene& scene, const std::vector<Canvas*>& canvases) const;
    void clear();
    // Works out the matrices and mask boxes of the last build, once: a
    // headless frame that neither draws nor hit-tests never needs them.
    void ensureMatrices();
    // A Transform of the list was written without moving anything the pass
    // places (a turn, a scale, a parent's move): the matrices are worked out again.
    void dropMatrices() { m_hasMatrices = false; }

private:
    void collect(GameObject& object, std::uint32_t parent);
    void placeEntry(std::uint32_t index, class UiSystem& ui, std::uint64_t pass);

    std::vector<CanvasRange> m_canvases;
    std::vector<Entry> m_entries;
    std::vector<Graphic*> m_graphics;
    std::uint64_t m_layoutTreeVersion = 0;
    Vector2 m_screenSize;
    bool m_isBuilt = false;
    bool m_hasUntracked = false;
    bool m_hasMatrices = false;
    std::size_t m_placedCount = 0;
};
