#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/result.h"

class Log;

using SettingValue = std::variant<float, int, std::string>;

// The player's stored settings (best lap times, later key bindings): typed
// values by key in one JSON object file, which is replaced whole and
// atomically on save, so a crash never leaves a half-written file.
//
// A missing file reads as empty. A damaged one (not JSON, not an object,
// values of other types) keeps its valid entries, logs one warning, and is
// left untouched until the player changes a setting; the first save after
// that copies it aside as "<name>.corrupt" before replacing it.
//
// Main thread only (it logs).
class SettingsStore {
public:
    SettingsStore(std::filesystem::path file, Log& log);
    // Saves unsaved changes; a failure is logged.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool hasKey(const std::string& key) const;
    // A value stored with another type reads as the fallback: a float is not
    // an int, but a whole number is a float too (a hand-edited "20" is 20.0).
    float getFloat(const std::string& key, float fallback = 0) const;
    int getInt(const std::string& key, int fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    // Setting replaces the value and its type. Not-a-number and infinities
    // cannot be stored in JSON: such a value is refused with a warning.
    void setFloat(const std::string& key, float value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, std::string value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // A caller that could not use the stored value of `key` (another type,
    // outside its range: a damaged or hand-edited file) says so here. The
    // first save that replaces or deletes that entry then copies the file
    // aside as "<name>.corrupt" first, so such a value is never lost unseen.
    // Does nothing for a key the file did not hold.
    void markUnusable(const std::string& key);
    // Someone marked `key` so since it was read, and it is still the file's
    // value: a reader that comes later (the next scene) need not warn again.
    bool isMarkedUnusable(const std::string& key) const { return m_unusableKeys.count(key) != 0; }

    // Writes the file when something changed since the last successful save,
    // creating its folder if needed. On failure the error is logged, every
    // value stays in memory and the next save tries again.
    Status save();

    // Sorted by key.
    std::vector<std::string> keys() const;
    std::vector<std::pair<std::string, SettingValue>> entries() const;
    const std::filesystem::path& file() const { return m_file; }

private:
    void load();
    void markChanged() { m_isDirty = true; }
    // Before `key` is replaced or deleted.
    void willReplace(const std::string& key);

    std::filesystem::path m_file;
    Log& m_log;
    std::map<std::string, SettingValue> m_values;
    bool m_isDirty = false;
    // The file on disk could not be read whole; copy it aside before the first overwrite.
    bool m_mustPreserveFile = false;
    // Keys of the file on disk that a caller could not use.
    std::set<std::string> m_unusableKeys;
    // Keys read from the file and not replaced since.
    std::set<std::string> m_fileKeys;
};
