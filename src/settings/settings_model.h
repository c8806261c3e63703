#pragma once
#include <map>
#include <string>
#include <string_view>

#include "settings/setting_table.h"

class Log;
class SettingsStore;

// The player's settings of the setting table over the engine's settings
// store: each read once, checked against its range, and written back through
// the store (which replaces the file atomically) as soon as it changes.
//
// A stored value of another type (text for a number, 0.5 for a switch) or
// outside its range is not used: it logs one warning naming the file and the
// key (once per run, however many scenes read it), reads as the default and
// is marked unusable in the store, so the store copies the file aside before
// it ever replaces that entry. The other entries are kept. Main thread only.
class SettingsModel {
public:
    SettingsModel(SettingsStore& store, Log& log);

    // The usable stored value, else the default. A key outside the table reads 0.
    float value(std::string_view key) const;
    // The file held a usable value for `key`, or it was set since.
    bool isStored(std::string_view key) const;

    // Stores `value` brought into the key's range (rounded for whole-number
    // settings) and saves; returns what was stored. A key outside the table,
    // or a value that is not a number, is logged and changes nothing.
    float set(std::string_view key, float value);
    // Forgets the stored value: the key reads as its default again, in this
    // run and the next.
    void reset(std::string_view key);

private:
    struct Entry {
        float value = 0;
        bool isStored = false;
    };
    void read(const SettingDefinition& definition);

    SettingsStore& m_store;
    Log& m_log;
    std::map<std::string, Entry, std::less<>> m_entries;
};
