/*
 * Builds and checks the names of record files. A typed name is trimmed, then tested byte by byte,
 * as UTF-8 and by code point, and the first test that fails supplies the message. That order
 * matters, since the code point pass relies on well-formed text. A path is chosen by probing the
 * folder and numbering the name while it is taken; no file is created here, so the answer holds
 * for the moment of the probe.
 */
#include "recorder/record_file_name.h"

#include <cstdio>
#include <system_error>

#include "platform/core/time.h"

namespace {

// Two digits are a minimum width, not a limit: 7 gives "07" and 123 gives "123". The buffer has
// room for any 32-bit int.
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// A fixed ASCII set, independent of the locale. std::isspace would also be undefined for the
// negative values a signed char can hold.
bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result points into the caller's text and lives no longer than it does.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) { length = 2; cp = lead & 0x1F; }
        else if ((lead & 0xF0) == 0xE0) { length = 3; cp = lead & 0x0F; }
        else if ((lead & 0xF8) == 0xF0) { length = 4; cp = lead & 0x07; }
        else return false;
        // Must precede the loop, which would otherwise read past the end of a text cut off inside
        // a sequence.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: for 0xC3 0xA9, cp starts as 3 and becomes 3 *
            // 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Indexed by sequence length; a smaller value had a shorter encoding. 0xC0 0xAF decodes to
        // 0x2F, a "/" that the byte tests in checkRecordName would not see, and is rejected as
        // below 0x80.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// The code points of well-formed UTF-8 (checked before).
template <class Visit>
void forEachCodePoint(std::string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte alone and the reads that follow have no bounds
        // check, which is why isValidUtf8 must have passed first.
        const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        visit(cp);
        i += length;
    }
}

// Marks and embeddings that reorder how the text around them is shown: a
// name "abc<RLO>txt.exe" would display as "abcexe.txt".
bool isDirectionControl(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

// The C1 controls (U+0080 to U+009F), the two-byte twins of the ASCII ones.
bool isC1Control(char32_t cp) { return cp >= 0x80 && cp <= 0x9F; }

bool existsAtAll(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // taken.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::string recordFileStamp(const LocalDateTime& when) {
    // Hours 0 and 12 both become 12, and 14 becomes 2.
    const int hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
    char year[16];
    std::snprintf(year, sizeof year, "%04d", when.year);
    return twoDigits(when.day) + " " + twoDigits(when.month) + " " + year + " " + twoDigits(hour12) + " " +
           twoDigits(when.minute) + " " + twoDigits(when.second);
}

RecordName checkRecordName(std::string_view typed) {
    RecordName out;
    out.name = std::string(trimmed(typed));
    // Name keeps the trimmed text even when refused, so the caller can still show it.
    auto refuse = [&](std::string problem) {
        out.verdict = RecordNameVerdict::Refused;
        out.problem = std::move(problem);
        return out;
    };
    // The verdict is still the default, Empty.
    if (out.name.empty()) return out;
    for (char c : out.name) {
        // Where char is signed, the bytes of non-ASCII letters are negative and would pass for
        // control characters in the comparison below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') return refuse("A name cannot contain / or \\.");
        if (byte < 0x20 || byte == 0x7F) return refuse("A name cannot contain control characters.");
        if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return refuse("A name cannot contain < > : \" | ? or *.");
    }
    if (!isValidUtf8(out.name)) return refuse("A name must be plain text.");
    bool hasDirectionControl = false, hasC1Control = false;
    // The visitor cannot stop the walk, so both findings are collected first; a name with both
    // kinds is reported for its control characters.
    forEachCodePoint(out.name, [&](char32_t cp) {
        hasDirectionControl = hasDirectionControl || isDirectionControl(cp);
        hasC1Control = hasC1Control || isC1Control(cp);
    });
    if (hasC1Control) return refuse("A name cannot contain control characters.");
    if (hasDirectionControl) return refuse("A name cannot contain text-direction marks.");
    if (out.name.front() == '.') return refuse("A name cannot start with a dot.");
    // Counts bytes, not characters: 101 letters of two bytes each make 202 and are refused.
    if (out.name.size() > kLongestRecordName) return refuse("That name is too long.");
    out.verdict = RecordNameVerdict::Usable;
    return out;
}

std::optional<std::filesystem::path> freeRecordPath(const std::filesystem::path& folder, const std::string& stem) {
    std::filesystem::path candidate = folder / (stem + ".txt");
    for (int k = 2; existsAtAll(candidate); ++k) {
        // Reached only once the previous candidate proved taken, so " (9999)" is still probed: the
        // plain name and 9998 numbered ones.
        if (k > 9999) return std::nullopt;
        candidate = folder / (stem + " (" + std::to_string(k) + ").txt");
    }
    return candidate;
}
