/*
 * Draws a live tree of the running scene in an ImGui window: drawUiInspector() walks the root
 * objects, drawObject() recurses through children, and drawComponent() prints registered fields as
 * JSON text. Fields are only shown, while the checkboxes change the real objects at once. It has
 * to be called inside an ImGui frame, and each push or open node must be matched by its pop on
 * every path.
 */
#include "platform/ui/imgui_object_viewer.h"

#include <string>

#include <imgui.h>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/fields/scene_json.h"
#include "platform/ui/ui_system.h"

namespace {

void drawComponent(Component& component) {
    const ComponentType& type = component.componentType();
    // Every component uses the same widget labels, so the address keeps their ImGui identities,
    // and thus their open state, apart.
    ImGui::PushID(&component);
    bool isEnabled = component.enabled();
    // ImGui edits the local copy; the setter is called only on the frame of a click.
    if (ImGui::Checkbox("##enabled", &isEnabled)) component.setEnabled(isEnabled);
    ImGui::SameLine();
    // The name goes in as an argument, so a percent sign in it is not read as a format.
    if (ImGui::TreeNode("component", "%s", type.name.c_str())) {
        const auto fields = type.allFields();
        if (fields.empty()) ImGui::TextDisabled("(no registered fields)");
        const void* owner = static_cast<const void*>(static_cast<const Component*>(&component));
        for (const FieldInfo* field : fields) {
            // A field without a getter has no value to print.
            if (!field->get) continue;
            SceneJson value;
            field->get(owner, value);
            std::string text = value.dump();
            ImGui::TextWrapped("%s%s: %s", field->name.c_str(), field->isReadOnly() ? " (read-only)" : "",
                               text.c_str());
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void drawObject(GameObject& object) {
    ImGui::PushID(&object);
    bool isActive = object.activeSelf();
    if (ImGui::Checkbox("##active", &isActive)) object.setActive(isActive);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = object.childCount() == 0 && object.components().empty() ? ImGuiTreeNodeFlags_Leaf : 0;
    // The active flag is read again for the pop, so nothing between the two tests may change it,
    // or ImGui's colour stack becomes unbalanced.
    if (!object.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool isOpen = ImGui::TreeNodeEx("object", flags, "%s", object.name().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    if (isOpen) {
        // Index loops: a switched flag may add or remove things under it.
        for (std::size_t i = 0; i < object.components().size(); ++i) drawComponent(*object.components()[i]);
        for (std::size_t i = 0; i < object.childCount(); ++i) drawObject(*object.child(i));
        ImGui::TreePop();
    }
    ImGui::PopID();
}

}  // namespace

void drawUiInspector(UiSystem& ui) {
    Scene& scene = ui.engine().scene();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 560), ImGuiCond_FirstUseEver);
    bool isOpen = true;
    if (ImGui::Begin("Inspector (F12)", &isOpen)) {
        ImGui::Text("Scene %s, frame %lld", scene.name().c_str(),
                    static_cast<long long>(ui.engine().time().frameCount()));
        ImGui::Separator();
        for (std::size_t i = 0; i < scene.roots().size(); ++i) drawObject(*scene.roots()[i]);
    }
    // End() is required even when Begin() returns false for a collapsed window.
    ImGui::End();
    // The window's close box clears isOpen, which is passed on so that the inspector stays hidden.
    if (!isOpen) ui.setInspectorVisible(false);
}
