/*
 * Shows the name of the drone's flight profile and lets keys change it. update() calls
 * DrawProfileText(), which labels the current index and then polls the keys; SetTextAndFont() does
 * the label writes. The index is held by the drone, so a change made elsewhere shows at the next
 * update.
 */
#include "telemetry/profile_mod_manager.h"

#include <array>
#include <cstddef>

#include "flight/drone_movement_script.h"
#include "platform/core/engine.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/input/key_code_codec.h"
#include "platform/ui/text.h"

const ComponentType& ProfileModManager::type() {
    using T = ProfileModManager;
    static const ComponentType t = ComponentType::define<T, Component>("ProfileModManager")
                                       .field("description", &T::description)
                                       .field("dms", &T::dms)
                                       .field("profileType", &T::profileType)
                                       .method("DrawProfileText", &T::DrawProfileText);
    return t;
}

namespace {

constexpr int kFontSize = 60;
// By profile index; the key of profile i is the digit i + 1.
constexpr std::array<const char*, 3> kProfileNames{"Advanced", "Intermediate", "Beginner"};
// Must match kProfileNames in length and order, because the key loop uses one index for both.
constexpr std::array<KeyCode, 3> kProfileKeys{KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};

}  // namespace

void ProfileModManager::update() {
    if (dms && profileType) DrawProfileText();
}

void ProfileModManager::DrawProfileText() {
    DroneMovementScript* drone = dms.get();
    // Checked again because this method is public and registered by name, so it can run without
    // update().
    if (!drone || !profileType) return;
    const int shown = drone->_profileIndex;
    // The lower bound matters before the cast: -1 would become a huge array index.
    if (shown >= 0 && shown < static_cast<int>(kProfileNames.size()))
        SetTextAndFont(kProfileNames[static_cast<std::size_t>(shown)], kFontSize);

    const Input* in = engine().service<Input>();
    if (!in) return;
    for (std::size_t i = 0; i < kProfileKeys.size(); ++i) {
        if (!in->getKeyDown(kProfileKeys[i])) continue;
        // The label was just drawn from the old index; this shows the new name in the same frame.
        SetTextAndFont(kProfileNames[i], kFontSize);
        // Stored before the call below, which applies the profile the index selects.
        drone->_profileIndex = static_cast<int>(i);
        drone->UpdateValuesFromEditor();
        return;
    }
}

void ProfileModManager::SetTextAndFont(const std::string& m_text, int m_fontSize) {
    Text* label = profileType.get();
    if (!label) return;
    // Set every frame with the same values: assigned only when they differ.
    if (label->fontSize != m_fontSize) label->fontSize = m_fontSize;
    if (label->text != m_text) label->text = m_text;
}
