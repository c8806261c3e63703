/*
 * Keeps an in-memory copy of each table setting and writes changes through to the settings store.
 * The constructor runs read() over the whole table, so m_entries has an entry for each key before
 * the other methods can be called, and they never add one. set() and reset() change the entry
 * first and the store after it, so the new value holds for this run even when saving fails.
 */
#include "settings/settings_model.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/settings_store.h"

namespace {

std::string shown(float value) {
    // std::to_string writes six decimals, so finer values are rounded: 0.0000001 becomes
    // "0.000000" and then "0". Text without a point, such as "inf" or "nan", is left alone.
    std::string text = std::to_string(value);
    // "70.000000" reads as "70", "0.250000" as "0.25".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string rangeText(const SettingDefinition& definition) {
    // A switch reads "0 or 1", while the frame rate cap, whole but wider, reads "0 to 240".
    if (definition.isWhole && definition.maxValue - definition.minValue == 1) return "0 or 1";
    return shown(definition.minValue) + " to " + shown(definition.maxValue);
}

}  // namespace

SettingsModel::SettingsModel(SettingsStore& store, Log& log) : m_store(store), m_log(log) {
    for (const SettingDefinition& definition : settingTable()) read(definition);
}

void SettingsModel::read(const SettingDefinition& definition) {
    const std::string key(definition.key);
    Entry& entry = m_entries[key];
    // The default goes in first, so each early return below leaves a usable entry that counts as
    // not stored.
    entry = {definition.defaultValue, false};
    if (!m_store.hasKey(key)) return;

    std::optional<SettingValue> stored;
    for (auto& [k, v] : m_store.entries())
        if (k == key) stored = v;
    std::string problem;
    float number = 0;
    // An integer is accepted for fractional settings too. Only a float meant for a whole-number
    // setting needs the extra test: 1.0 passes and 0.5 does not.
    if (const int* i = std::get_if<int>(&*stored)) {
        number = static_cast<float>(*i);
    } else if (const float* f = std::get_if<float>(&*stored)) {
        number = *f;
        if (definition.isWhole && std::nearbyint(number) != number)
            problem = "is " + shown(number) + ", not a whole number";
    } else {
        problem = "is text, not a number";
    }
    // The negated test also catches NaN, which fails both comparisons. A problem found earlier is
    // kept as the more exact message.
    if (problem.empty() && !(number >= definition.minValue && number <= definition.maxValue))
        problem = "is " + shown(number) + ", outside " + rangeText(definition);
    if (!problem.empty()) {
        // Once per run: every scene that starts reads the settings again.
        if (!m_store.isMarkedUnusable(key))
            m_log.warning(m_store.file().string() + ": the setting '" + key + "' " + problem + "; it stays at " +
                          shown(definition.defaultValue) + " until it is set again");
        // Has to follow the test above, which uses this mark to hold back a repeated warning.
        m_store.markUnusable(key);
        return;
    }
    entry = {number, true};
}

float SettingsModel::value(std::string_view key) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto it = m_entries.find(key);
    return it == m_entries.end() ? 0 : it->second.value;
}

bool SettingsModel::isStored(std::string_view key) const {
    auto it = m_entries.find(key);
    return it != m_entries.end() && it->second.isStored;
}

float SettingsModel::set(std::string_view key, float value) {
    const SettingDefinition* definition = findSetting(key);
    auto it = m_entries.find(key);
    if (!definition || it == m_entries.end()) {
        m_log.warning("Settings: no setting '" + std::string(key) + "'; nothing was stored");
        return 0;
    }
    // NaN would pass through std::clamp unchanged, and converting it to int further down would be
    // undefined.
    if (std::isnan(value)) {
        m_log.warning("Settings: '" + std::string(key) + "' cannot be set to a value that is not a number");
        return it->second.value;
    }
    // The bounds of the whole-number settings are whole themselves, so rounding after the clamp
    // cannot leave the range: for the frame rate cap, 240.7 becomes 240 and 59.6 becomes 60.
    float kept = std::clamp(value, definition->minValue, definition->maxValue);
    if (definition->isWhole) kept = std::nearbyint(kept);
    it->second = {kept, true};
    if (definition->isWhole)
        m_store.setInt(std::string(key), static_cast<int>(kept));
    else
        m_store.setFloat(std::string(key), kept);
    (void)m_store.save();   // a failed save logs and retries at the next one
    return kept;
}

void SettingsModel::reset(std::string_view key) {
    const SettingDefinition* definition = findSetting(key);
    auto it = m_entries.find(key);
    if (!definition || it == m_entries.end()) return;
    it->second = {definition->defaultValue, false};
    // Resetting a setting the store does not hold causes no save.
    if (m_store.hasKey(std::string(key))) {
        m_store.deleteKey(std::string(key));
        (void)m_store.save();
    }
}
