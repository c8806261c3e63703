#pragma once
#include <span>
#include <string_view>

// One stored setting of the player: its key in settings.json, its range and
// the value it has while the file does not hold a usable one. Whole-number
// settings (switches, counts, indices) are stored as JSON integers, the
// others as numbers; a switch is 0 (off) or 1 (on).
struct SettingDefinition {
    std::string_view key;
    float minValue = 0;
    float maxValue = 1;
    float defaultValue = 0;
    bool isWhole = false;
};

// Keys of the settings the game keeps besides the best lap and the ghost.
namespace setting_keys {
inline constexpr std::string_view kCameraFov = "camera.fov";
inline constexpr std::string_view kCameraUptilt = "camera.uptilt";
inline constexpr std::string_view kChaseDistance = "camera.chase_distance";
inline constexpr std::string_view kSoundVolume = "sound.volume";
inline constexpr std::string_view kSoundMute = "sound.mute";
inline constexpr std::string_view kFullscreen = "video.fullscreen";
inline constexpr std::string_view kVsync = "video.vsync";
inline constexpr std::string_view kFrameRateCap = "video.fps_cap";
inline constexpr std::string_view kSky = "sky.index";
}  // namespace setting_keys

// The three flight profiles in the drone's profile order (0 advanced,
// 1 intermediate, 2 beginner), as their rate keys name them.
inline constexpr int kRateProfileCount = 3;
std::string_view rateProfileName(int profile);
// "rates.<profile>.factor": multiplies the profile's pitch, roll and yaw
// rate gains. "rates.<profile>.expo": 0 keeps its stick curves, 1 makes them
// all cubic near the centre (see expoStick).
std::string_view rateFactorKey(int profile);
std::string_view rateExpoKey(int profile);

// Every setting, in the order the README lists them.
std::span<const SettingDefinition> settingTable();
// Null for a key the table does not hold.
const SettingDefinition* findSetting(std::string_view key);
