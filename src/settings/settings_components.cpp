/*
 * Adds the component types for the stored settings, their slider and toggle controls and the curve
 * plot to the given registry.
 */
#include "settings/settings_components.h"

#include "platform/scenes/component_registry.h"
#include "settings/player_settings.h"
#include "settings/rate_curve_plot.h"
#include "settings/setting_controls.h"

void registerSettingsComponents(ComponentRegistry& registry) {
    registry.add<PlayerSettings>();
    registry.add<SettingSlider>();
    registry.add<SettingToggle>();
    registry.add<RateCurvePlot>();
}
