/*
 * Holds the fixed list of settings with their ranges and defaults, and answers lookups by key or
 * by profile number. The rate key arrays both build the table and answer rateFactorKey() and
 * rateExpoKey(), so the two cannot drift apart. All of it is constant data with static lifetime,
 * which keeps the returned views, span and pointers valid for the whole run.
 */
#include "settings/setting_table.h"

#include <array>

namespace {

using namespace setting_keys;

// The position in each of these three arrays is the profile number, so they must keep the same
// order.
constexpr std::array<std::string_view, kRateProfileCount> kProfileNames{"advanced", "intermediate", "beginner"};
constexpr std::array<std::string_view, kRateProfileCount> kFactorKeys{
    "rates.advanced.factor", "rates.intermediate.factor", "rates.beginner.factor"};
constexpr std::array<std::string_view, kRateProfileCount> kExpoKeys{
    "rates.advanced.expo", "rates.intermediate.expo", "rates.beginner.expo"};

// The defaults are the shipped scenes' own values, so that a player who never
// opens the settings flies and sees exactly what the scenes set.
constexpr SettingDefinition kTable[] = {
    {kCameraFov, 60, 130, 70, false},
    {kCameraUptilt, 0, 60, 10, false},
    {kChaseDistance, 1, 30, 5.2f, false},
    {kFactorKeys[0], 0.25f, 3, 1, false},
    {kExpoKeys[0], 0, 1, 0, false},
    {kFactorKeys[1], 0.25f, 3, 1, false},
    {kExpoKeys[1], 0, 1, 0, false},
    {kFactorKeys[2], 0.25f, 3, 1, false},
    {kExpoKeys[2], 0, 1, 0, false},
    {kSoundVolume, 0, 1, 1, false},
    {kSoundMute, 0, 1, 0, true},
    {kFullscreen, 0, 1, 0, true},
    {kVsync, 0, 1, 1, true},
    // 0 is no cap.
    {kFrameRateCap, 0, 240, 60, true},
    {kSky, 0, 9, 0, true},
};

// An index outside 0 to 2 gives an empty view instead of reading past the array.
std::string_view at(const std::array<std::string_view, kRateProfileCount>& names, int profile) {
    return profile >= 0 && profile < kRateProfileCount ? names[static_cast<std::size_t>(profile)] : std::string_view();
}

}  // namespace

std::string_view rateProfileName(int profile) { return at(kProfileNames, profile); }
std::string_view rateFactorKey(int profile) { return at(kFactorKeys, profile); }
std::string_view rateExpoKey(int profile) { return at(kExpoKeys, profile); }

std::span<const SettingDefinition> settingTable() { return kTable; }

const SettingDefinition* findSetting(std::string_view key) {
    // The first match wins, so a second entry with the same key would never be found.
    for (const SettingDefinition& definition : kTable)
        if (definition.key == key) return &definition;
    return nullptr;
}
