#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/core/rich_text.h"
#include "platform/math/color.h"
#include "platform/math/matrix4.h"
#include "platform/math/vector2.h"
#include "platform/ui/rect.h"
#include "platform/ui/text_style.h"

class GameObject;
class Graphic;
class Log;
class RectTransform;
class SpriteLibrary;

// Everything the canvas draws in one frame, in drawing order, in screen
// pixels (origin bottom-left, y up). Back ends only turn it into pixels; the
// null back end keeps it for tests to read.
struct UiVertex {
    Vector2 position;
    // Texture coordinates in the picture's own 0..1 range (v up): geometry is
    // already cut at a repeating picture's whole repeats and at a clamped
    // picture's edges, so back ends may keep pictures in an atlas.
    Vector2 uv;
};

// An axis-aligned screen rectangle that clips what is drawn (a mask's bounds).
struct UiClipRect {
    float xMin = 0;
    float yMin = 0;
    float xMax = 0;
    float yMax = 0;

    bool contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
    UiClipRect intersected(const UiClipRect& other) const;
};

enum class UiDrawKind { Mesh, Text };

// A stretch of a label's text in one colour.
using UiTextRun = TextRun;

struct UiTextDraw {
    std::vector<UiTextRun> runs;
    // All runs joined: what a player reads.
    std::string plainText;
    // Em size in screen pixels (the label's font size times its scale on screen).
    float pixelSize = 14;
    // The label's rectangle on screen before its rotation: centre and size
    // (positive), and the rotation about the centre (degrees, counter-clockwise).
    Vector2 center;
    Vector2 size;
    float rotationDegrees = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;
    FontStyle fontStyle = FontStyle::Normal;
    bool hasOutline = false;
    Color outlineColor;
    // Outline offset in screen pixels (x right, y up); drawn at (±x, ±y).
    Vector2 outlineDistance;
    // Byte index into plainText where an editing caret stands; -1 for none.
    int caret = -1;
};

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Mesh;
    // The element that drew it.
    const GameObject* object = nullptr;
    // Multiplies the picture (meshes) or is the text colour where no run sets one.
    Color color;
    bool isClipped = false;
    UiClipRect clip;
    // Mesh: triangles, three vertices each, from UiDrawList::vertices. An
    // empty texture name is plain colour.
    std::string texture;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    // Text only.
    UiTextDraw text;
};

struct UiDrawList {
    Vector2 screenSize;
    std::vector<UiVertex> vertices;
    std::vector<UiDrawItem> items;

    void clear();
    std::span<const UiVertex> verticesOf(const UiDrawItem& item) const;
    // Screen bounds of a mesh item's vertices (a zero rect for no vertices).
    Rect bounds(const UiDrawItem& item) const;
    // The items an object drew, in order.
    std::vector<const UiDrawItem*> itemsOf(const GameObject& object) const;
};

// What a graphic needs to add its drawing: the list, its element's placement
// on screen, the clip of the masks above it, the pictures, and a clock for
// blinking carets.
struct UiDrawContext {
    UiDrawList& list;
    const SpriteLibrary& sprites;
    const RectTransform& rect;
    // The element's rectangle (rect.rect(), worked out once for all its graphics).
    Rect area;
    // Element space to screen pixels.
    Matrix4 toScreen;
    bool isClipped = false;
    UiClipRect clip;
    double timeSeconds = 0;

    // A mesh item for `graphic` with the colour it draws in; add its
    // triangles with triangle().
    UiDrawItem& beginMesh(const Graphic& graphic, std::string texture);
    // One triangle of the item begun last: element-space points and their uvs.
    void triangle(Vector2 a, Vector2 uvA, Vector2 b, Vector2 uvB, Vector2 c, Vector2 uvC);
    // A quadrilateral (corners in order round it) as two triangles.
    void quad(const Vector2 (&points)[4], const Vector2 (&uvs)[4]);
    // A text item for `graphic`.
    UiDrawItem& beginText(const Graphic& graphic);
    Vector2 toScreenPoint(Vector2 local) const {
        Vector3 p = toScreen.multiplyPoint3x4({local.x, local.y, 0});
        return {p.x, p.y};
    }
};
