/*
 * Turns the laid-out UI into JSON for checks. It walks the layout snapshot once, keeps the active
 * objects that have an enabled graphic or control, and writes each one's path, parent, kinds,
 * screen box and text.
 */
#include "app/ui_layout_report.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

SceneJson uiLayoutJson(UiSystem& ui) {
    // Must come before the snapshot is read, so that the rectangles are those of the current
    // layout.
    ui.layout();
    const UiLayout& layout = ui.layoutSnapshot();
    SceneJson elements = SceneJson::array();
    for (const UiLayout::Entry& entry : layout.entries()) {
        const GameObject* object = entry.object;
        if (!object || !entry.rect || !object->activeInHierarchy()) continue;
        SceneJson kinds = SceneJson::array();
        const Text* label = nullptr;
        for (const auto& c : object->components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            const auto* control = dynamic_cast<const Selectable*>(c.get());
            if ((graphic || control) && c->isActiveAndEnabled()) kinds.push_back(c->componentType().name);
            // With several enabled Text components on one object, the last one gives the text.
            if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->isActiveAndEnabled()) label = text;
        }
        if (kinds.empty()) continue;
        const auto corners = entry.rect->worldCorners();
        // The box around all four corners, since a turned element's corners are not its extremes:
        // corners at x 10, 30, 50 and 30 give 10 to 50.
        float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
        for (const auto& p : corners) {
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        }
        SceneJson e = SceneJson::object();
        e["path"] = object->path();
        // kNone is no index, so it is tested before the lookup. The parent named may itself be
        // absent from the list.
        const GameObject* parent = entry.parent == UiLayout::kNone ? nullptr : layout.entries()[entry.parent].object;
        e["parent"] = parent ? SceneJson(parent->path()) : SceneJson(nullptr);
        e["kinds"] = std::move(kinds);
        e["rect"] = {xMin, yMin, xMax, yMax};
        if (label) e["text"] = label->text;
        elements.push_back(std::move(e));
    }
    const Vector2 screen = ui.screenSize();
    return SceneJson{{"screen", {screen.x, screen.y}}, {"elements", std::move(elements)}};
}
