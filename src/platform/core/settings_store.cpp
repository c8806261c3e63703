/*
 * Holds typed settings in a map that the constructor fills from a JSON file and that save writes
 * back whole. Getters read only the map, so they never touch the disk. A setter or delete first
 * settles, through willReplace, whether the old entry has to survive in a copy of the file, then
 * changes the map and marks it as changed. Damage found while loading and values marked unusable
 * both end in one flag, m_mustPreserveFile, which save acts on before it overwrites anything.
 */
#include "platform/core/settings_store.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/file_system.h"
#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

// Appended, not "'" + path.string(): GCC 12 at -O3 takes that insert for an
// overlapping copy and warns (-Wrestrict), which fails a -Werror build.
std::string quoted(const fs::path& path) { return std::string("'").append(path.string()) + "'"; }

// Where the damaged file goes: "<name>.corrupt", or "<name>.corrupt.2" and on
// if earlier damage was already kept there.
fs::path freeCorruptName(const fs::path& file) {
    // symlink_status looks at the name itself, so a link whose target is gone still counts as
    // taken.
    auto isTaken = [](const fs::path& path) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(path, ec));
    };
    fs::path candidate = fs::path(file).concat(".corrupt");
    // Each try starts from a new copy of the path because concat changes its object; reusing one
    // would pile the suffixes up. With "a.json.corrupt" taken, the next name tried is
    // "a.json.corrupt.2".
    for (int n = 2; isTaken(candidate); ++n)
        candidate = fs::path(file).concat(".corrupt." + std::to_string(n));
    return candidate;
}

// The double that JSON will carry for a float: the float's shortest decimal
// form where that reads back as the same float (so the file shows 12.3, not
// 12.300000190734863), else the float's exact value. Either way the stored
// float comes back bit for bit.
double storedForm(float value) {
    // The shortest form of a float fits in 32 characters with room to spare; to_chars writes no
    // terminating null, so the parse below is bounded by written.ptr.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    if (written.ec == std::errc() && std::from_chars(text, written.ptr, shortest).ec == std::errc() &&
        static_cast<float>(shortest) == value)
        return shortest;
    return value;
}

// Gives a JSON whole number as an int, or nothing when it is out of range or not whole. 3000000000
// yields nothing here, and load then keeps it as a float.
std::optional<int> asInt(const nlohmann::json& value) {
    // Unsigned has to be tested first, since is_number_integer is also true for unsigned numbers.
    // Read as int64, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= std::uint64_t(std::numeric_limits<int>::max())) return static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    }
    return std::nullopt;
}

}  // namespace

// Loading runs in the body, when every member is initialised, because it fills the maps and may
// log.
SettingsStore::SettingsStore(fs::path file, Log& log) : m_file(std::move(file)), m_log(log) { load(); }

SettingsStore::~SettingsStore() {
    // The status can be dropped because save logs its own failures.
    if (m_isDirty) (void)save();
}

void SettingsStore::load() {
    // A game killed mid-save left its temporary file; the start clears it
    // even when no setting is saved this time.
    if (const fs::path folder = m_file.parent_path(); !folder.empty()) (void)removeStaleTemporaryFiles(folder);
    std::error_code ec;
    // A missing file is the normal first start: no warning, and nothing to preserve.
    if (!fs::exists(fs::symlink_status(m_file, ec))) return;

    // Every kind of damage ends here. The flag only asks for a copy at the next save that has
    // changes; loading itself leaves the settings file alone.
    auto damaged = [&](const std::string& reason) {
        m_mustPreserveFile = true;
        m_log.warning("Settings file " + quoted(m_file) + " is damaged (" + reason +
                      "); it is kept as it is until a setting changes");
    };

    Result<std::string> text = readTextFile(m_file, FileSizeLimit::kSettings);
    if (!text) return damaged(text.error());
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json document = nlohmann::json::parse(text.value(), nullptr, false);
    if (document.is_discarded()) return damaged("not valid JSON");
    if (!document.is_object()) return damaged("not a JSON object");

    std::vector<std::string> invalidKeys;
    for (const auto& [key, value] : document.items()) {
        // The int test comes before the float one so that whole numbers keep their type: 20 loads
        // as an int, 20.5 and 20.0 as floats.
        if (const std::optional<int> number = asInt(value)) {
            m_values[key] = *number;
        } else if (value.is_number() && std::isfinite(value.get<float>())) {
            // A double beyond float range is unusable; a whole number beyond
            // int range is still a float.
            m_values[key] = value.get<float>();
        } else if (value.is_string()) {
            m_values[key] = value.get<std::string>();
        } else {
            // Booleans, nulls, arrays and nested objects end up here. They never enter m_values,
            // so the next save writes a file without them and only the copy set aside still has
            // them.
            invalidKeys.push_back(key);
        }
    }
    // Only entries that loaded are listed. The rejected ones need no mark, as they already force
    // the copy through damaged().
    for (const auto& entry : m_values) m_fileKeys.insert(entry.first);
    if (invalidKeys.empty()) return;
    std::string list;
    for (const auto& key : invalidKeys) list += (list.empty() ? "\"" : ", \"") + key + "\"";
    damaged("unusable values for " + list);
}

bool SettingsStore::hasKey(const std::string& key) const { return m_values.count(key) != 0; }

float SettingsStore::getFloat(const std::string& key, float fallback) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    if (const float* value = std::get_if<float>(&found->second)) return *value;
    // An int is converted on reading and stays an int in the map. Beyond 16777216 a float can't
    // hold every whole number, so 16777217 reads as 16777216.
    if (const int* whole = std::get_if<int>(&found->second)) return static_cast<float>(*whole);
    return fallback;
}

int SettingsStore::getInt(const std::string& key, int fallback) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) const {
    auto found = m_values.find(key);
    if (found == m_values.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : fallback;
}

void SettingsStore::setFloat(const std::string& key, float value) {
    // Refusing before willReplace leaves the old value, its marks and the unsaved state as they
    // were.
    if (!std::isfinite(value)) {
        m_log.warning("Setting \"" + key + "\" not stored: " + std::to_string(value) + " is not a finite number");
        return;
    }
    willReplace(key);
    m_values[key] = value;
    markChanged();
}

void SettingsStore::setInt(const std::string& key, int value) {
    willReplace(key);
    m_values[key] = value;
    markChanged();
}

void SettingsStore::setString(const std::string& key, std::string value) {
    willReplace(key);
    m_values[key] = std::move(value);
    markChanged();
}

// Deleting a key that isn't there changes nothing, so it causes no write.
void SettingsStore::deleteKey(const std::string& key) {
    willReplace(key);
    if (m_values.erase(key) != 0) markChanged();
}

void SettingsStore::deleteAll() {
    // The marks are checked here for all keys at once, since willReplace isn't called for each;
    // this must come before they are cleared.
    if (!m_unusableKeys.empty()) m_mustPreserveFile = true;
    m_unusableKeys.clear();
    m_values.clear();
    markChanged();
}

void SettingsStore::markUnusable(const std::string& key) {
    // A value set during this run is no longer in m_fileKeys, so a complaint about it can't cause
    // a copy of the file.
    if (m_fileKeys.count(key) != 0) m_unusableKeys.insert(key);
}

// Must run before the map changes. Forgetting the key in m_fileKeys ties later marks to the file's
// own value, not to its replacement.
void SettingsStore::willReplace(const std::string& key) {
    m_fileKeys.erase(key);
    if (m_unusableKeys.erase(key) != 0) m_mustPreserveFile = true;
}

Status SettingsStore::save() {
    if (!m_isDirty) return Status::success();
    auto fail = [&](const std::string& reason) {
        m_log.error("Settings not saved to " + quoted(m_file) + ": " + reason);
        return Status::failure(reason);
    };

    if (const fs::path folder = m_file.parent_path(); !folder.empty())
        if (Status made = createFolders(folder); !made) return fail(made.error());

    if (m_mustPreserveFile) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(m_file, ec))) {
            const fs::path aside = freeCorruptName(m_file);
            // If the copy fails, the save stops with the flag still set and the settings file not
            // overwritten, so the next save tries the copy again.
            if (Status copied = copyFile(m_file, aside); !copied) return fail(copied.error());
            m_log.info("Damaged settings file kept as " + quoted(aside));
        }
        // Cleared once the copy exists, or when there is no file left to keep. If the write below
        // then fails, a retry doesn't make a second copy.
        m_mustPreserveFile = false;
    }

    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        if (const float* number = std::get_if<float>(&value))
            document[key] = storedForm(*number);
        else if (const int* integer = std::get_if<int>(&value))
            document[key] = *integer;
        else
            document[key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a string becomes U+FFFD instead of failing the whole save.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // m_isDirty is cleared only after the write succeeds; until then each later save, including
    // the destructor's, tries again.
    if (Status written = writeTextFileAtomically(m_file, text); !written) return fail(written.error());
    m_isDirty = false;
    return Status::success();
}

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(m_values.size());
    for (const auto& entry : m_values) out.push_back(entry.first);
    return out;
}

std::vector<std::pair<std::string, SettingValue>> SettingsStore::entries() const {
    return {m_values.begin(), m_values.end()};
}
