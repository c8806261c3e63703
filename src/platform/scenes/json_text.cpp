#include "platform/scenes/json_text.h"

#include <algorithm>

#include "platform/core/file_system.h"
#include "platform/input/json_error.h"

namespace {

// nlohmann's text after "column N: ", without the echo of the bytes it read
// (which shows line ends as <U+000A> and says nothing the position does not).
std::string parseReason(const std::string& what) {
    std::string reason = what;
    if (auto at = reason.find("column "); at != std::string::npos)
        if (auto colon = reason.find(": ", at); colon != std::string::npos) reason = reason.substr(colon + 2);
    if (auto echo = reason.find("; last read: '"); echo != std::string::npos) {
        auto expected = reason.find("'; expected ", echo);
        reason = reason.substr(0, echo) + (expected == std::string::npos ? "" : reason.substr(expected + 1));
    }
    return reason;
}

}  // namespace

Result<SceneJson> parseJsonText(std::string_view text, const std::string& label) {
    try {
        return SceneJson::parse(text.begin(), text.end());
    } catch (const SceneJson::parse_error& e) {
        // e.byte counts from 1 and may point one past the end (input ended early).
        std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
        std::size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
        std::size_t column = (lineStart == std::string_view::npos || lineStart >= end) ? end + 1 : end - lineStart;
        return Result<SceneJson>::failure(label + ":" + std::to_string(line) + ":" + std::to_string(column) +
                                          ": not valid JSON: " + parseReason(e.what()));
    } catch (const SceneJson::out_of_range& e) {
        // A number too large for a double ("1e400"); no position comes with it.
        return Result<SceneJson>::failure(jsonNumberError(label, e));
    }
}

Result<SceneJson> readJsonFile(const std::filesystem::path& file) {
    Result<std::string> text = readTextFile(file, FileSizeLimit::kScene);
    if (!text) return Result<SceneJson>::failure(text.error());
    return parseJsonText(text.value(), file.string());
}
