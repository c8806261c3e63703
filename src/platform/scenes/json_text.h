#pragma once
// Reading JSON data files (scene files, the scene list) with messages that
// point at the place: "race.json:12:5: not valid JSON: ...". Include only
// in .cpp files: it pulls in nlohmann/json.hpp.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/fields/scene_json.h"

// `label` names the text in messages (usually the file's path).
Result<SceneJson> parseJsonText(std::string_view text, const std::string& label);
Result<SceneJson> readJsonFile(const std::filesystem::path& file);
