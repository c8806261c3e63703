#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object_ref.h"
#include "platform/math/vector2.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/sprite_library.h"
#include "platform/ui/ui_backend.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_layout.h"

class Canvas;
class GameObject;
class Input;
struct PointerState;
class TextField;
class UiSystem;

// Editing keys of a focused text field.
enum class UiEditKey { Backspace, Delete, Left, Right, Home, End, Submit, Cancel };

// The UI service: lays out the screen-space canvases, routes pointers and
// touches from the Input service (when there is one) to the elements under
// them, routes typing to the focused text field, and draws the canvases
// through its back end after the 3-D view (add it after the renderer and
// after Input). Layout, hit testing and events work the same headless.
//
// The layout is one snapshot (UiLayout, see there for when it is valid):
// setters and Transform writes only mark their element changed, and one
// pass, when something changed, places the marked elements' subtrees again
// (every canvas, when the tree, the screen or the canvases changed) and
// records each element's place in drawing order. It runs whenever a getter,
// a hit test or drawing needs positions, so elements can be created, moved
// and switched at any time; at the start of a frame (loop step 1, before
// pointers are routed) it runs only for what could come out otherwise if
// it waited (see pollInput), so a frame that nobody reads the layout in
// places nothing.
class UiSystem : public EngineService {
public:
    explicit UiSystem(Engine& engine, std::unique_ptr<UiBackend> backend = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    Engine& engine() const { return *m_engine; }
    UiBackend* backend() const { return m_backend.get(); }

    // The screen the canvases cover, in pixels: the back end's, else the one
    // set here (1920 x 1080 until set).
    Vector2 screenSize() const;
    void setScreenSize(Vector2 pixels) { m_screenSize = pixels; }

    SpriteLibrary& sprites() { return m_sprites; }
    const SpriteLibrary& sprites() const { return m_sprites; }

    // Root canvases that draw, in drawing order.
    std::vector<Canvas*> canvases() const;
    // Lays every canvas out over the screen now, when anything changed since
    // the last pass (a fresh layout costs nothing); a call during the pass
    // does nothing.
    void layout();
    // The snapshot of the last pass (run layout() first for a fresh one).
    const UiLayout& layoutSnapshot() const { return m_layout; }
    // How many passes ran so far: what a profile or a test can watch.
    std::uint64_t layoutPassCount() const { return m_layoutPass; }
    // Builds the draw list now. Render builds it in a frame that draws it:
    // always with a back end, else (headless) only in a frame a screenshot is
    // taken of.
    const UiDrawList& buildDrawList();
    // The list of the last render that built one (or of buildDrawList).
    const UiDrawList& drawList() const { return m_drawList; }
    // Told of each draw list as it is handed to the back end (for proving two
    // runs draw the same); empty = nobody.
    using DrawListener = std::function<void(const UiDrawList&)>;
    void setDrawListener(DrawListener listener) { m_drawListener = std::move(listener); }

    // The topmost raycast-target element under a screen point, masks
    // respected; null when there is none.
    GameObject* raycast(Vector2 screenPoint);
    // Whether that pointer is over (or holding) a UI element, so game code
    // can ignore it.
    bool isPointerOverUi(int pointerId);

    // Pointer events; the Input service's pointers come through these each
    // frame, and tests may call them directly.
    void pointerDown(int pointerId, Vector2 position);
    void pointerMove(int pointerId, Vector2 position);
    void pointerUp(int pointerId, Vector2 position);

    // The text field that gets typing (the Input service's, each frame, and
    // what is passed here); pressing anywhere else ends editing. While a
    // field has the focus the Input service's keyboard is captured, so the
    // game's key queries read nothing of what is typed.
    TextField* focusedField() const { return m_focused.get(); }
    void focus(TextField* field);
    void typeText(std::string_view utf8);
    void pressEditKey(UiEditKey key);

    // The inspector overlay (F12).
    bool isInspectorVisible() const { return m_isInspectorVisible; }
    void setInspectorVisible(bool isVisible) { m_isInspectorVisible = isVisible; }

    void pollInput(Engine& engine) override;
    void render(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

private:
    friend class RectTransform;
    // For RectTransform: its position changed, or its Transform (or an
    // ancestor's) was written; the next pass places its subtree again.
    void markLayoutChanged(RectTransform& rect) { markForPass(rect); }
    // A size, anchor or pivot changed: the snapshot's rectangles of the
    // element and of its subtree are stale too.
    void markRectsChanged(RectTransform& rect);
    // Whether the rectangle recorded by `pass` for entry `entry` is still the
    // element's rect(): sizes change only through setters (of the element or
    // of one above it), a canvas pass or the tree.
    bool isRectFresh(std::uint64_t pass, std::uint32_t entry) const;
    void noteTransformWrite(RectTransform& rect);
    // A Transform write that leaves the element's local position as placed.
    void noteTransformTurn() { m_layout.dropMatrices(); }
    bool hasPendingTransformWrites() const { return m_hasPendingTransformWrites; }
    bool isPlacedByLatestPass(std::uint64_t pass) const { return pass == m_placement && m_layout.isBuilt(); }
    // Lists the element's subtree for the next pass; one the snapshot does
    // not hold as of its last whole placement asks for a whole pass.
    void markForPass(RectTransform& rect);
    enum class PassNeed { None, Marked, Whole };
    // What the next pass has to do: nothing, place the marked elements'
    // subtrees, or place every element.
    PassNeed pendingPass(Vector2 screen);
    void runPass(bool isWhole, Vector2 screen);

    struct PointerTrack {
        Vector2 position;
        Vector2 pressPosition;
        bool isDown = false;
        Ref<GameObject> pressed;   // the object whose handlers got the press
        Ref<GameObject> hovered;   // mouse only
    };
    struct IndexedCanvas {
        Canvas* canvas;
        bool isRoot;
    };
    struct ClipScope {
        std::uint32_t end;   // the entry after the masked subtree
        UiClipRect rect;
    };
    // The active, enabled root canvases in drawing order, into m_drawnCanvases.
    void collectDrawnCanvases();
    // Whether the next pass must place every element: the tree, the screen
    // or the canvases changed, or a change could not be pinned to elements.
    bool needsWholePass(Vector2 screen) const;
    // Every active element of the snapshot in drawing order, with its
    // switched-on mask and the clip of the masks above it.
    template <class Visit>
    void forEachDrawn(Visit&& visit);
    void routeInput();
    // The nearest object at or above `hit` with an enabled pointer handler.
    GameObject* handlerObject(GameObject* hit) const;
    template <class F>
    void dispatch(GameObject* target, const char* handler, F&& call);
    PointerEvent eventFor(int pointerId, const PointerTrack& track, Vector2 delta) const;
    void updateHover(int pointerId, PointerTrack& track);
    void routeTyping(const Input& input);
    void syncKeyboardCapture();

    Engine* m_engine;
    std::unique_ptr<UiBackend> m_backend;
    SpriteLibrary m_sprites;
    Vector2 m_screenSize{1920, 1080};
    UiDrawList m_drawList;
    UiLayout m_layout;
    std::uint64_t m_layoutPass = 0;
    // Stamp of the last pass that placed every element: an element placed
    // with it is in the snapshot, at the entry it was told.
    std::uint64_t m_placement = 0;
    bool m_needsWholePass = true;
    // Entries whose subtrees the next pass places (when it need not place all).
    std::vector<std::uint32_t> m_marked;
    // A root canvas's own element is among the marked.
    bool m_isCanvasMarked = false;
    bool m_isLayoutChanged = true;
    // Every rectangle may be stale (else only those of m_staleRects).
    bool m_areRectsChanged = true;
    // Entry ranges (first, end) of the subtrees whose rectangles changed
    // since the pass: a panel's bars change size every frame while the
    // panel's other readers would climb to the canvas for theirs.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_staleRects;
    bool m_hasPendingTransformWrites = false;
    bool m_hasUntrackedElements = false;
    bool m_isLayingOut = false;
    std::vector<IndexedCanvas> m_canvasIndex;
    std::uint64_t m_canvasIndexVersion = 0;
    bool m_isCanvasIndexBuilt = false;
    // Scratch of each pass and walk, kept so a steady frame allocates nothing.
    std::vector<Canvas*> m_drawnCanvases;
    std::vector<ClipScope> m_clips;
    std::vector<std::uint32_t> m_maskChain;
    std::vector<PointerState> m_inputPointers;
    DrawListener m_drawListener;
    // By pointer id: a fixed order, so events of one frame run the same way every run.
    std::map<int, PointerTrack> m_pointers;
    Ref<TextField> m_focused;
    bool m_isInspectorVisible = false;
};
