/*
 * Builds the texts with which JSON loaders report trouble: a syntax error with its line and
 * column, a number out of range, and the type of a value in words. The position is counted here
 * from the byte offset, and the library's own prefix is cut from its message so the place is not
 * given twice.
 */
#include "platform/input/json_error.h"

#include <algorithm>

std::string jsonSyntaxError(const std::string& sourceName, std::string_view text,
                            const nlohmann::json::parse_error& error) {
    // `byte` counts from 1 and points at the offending character (one past
    // the end for an unexpected end of input).
    std::size_t offset = error.byte == 0 ? 0 : error.byte - 1;
    // Keeps the scan below within the text.
    offset = std::min(offset, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    std::size_t column = offset - lineStart + 1;

    std::string reason = error.what();
    // Drop the library's "[json.exception...] parse error at line L, column C: ".
    for (std::string_view marker : {"syntax error", "invalid"}) {
        // The first marker found decides; a message with neither stays whole.
        auto at = reason.find(marker);
        if (at != std::string::npos) {
            reason = reason.substr(at);
            break;
        }
    }
    return sourceName + ":" + std::to_string(line) + ":" + std::to_string(column) +
           ": JSON syntax error: " + reason;
}

std::string_view jsonTypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a bool";
        case nlohmann::json::value_t::string: return "text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "an unknown value";
    }
}

std::string jsonNumberError(const std::string& sourceName, const nlohmann::json::out_of_range& error) {
    std::string reason = error.what();
    // Drop the library's "[json.exception.out_of_range.406] ".
    if (auto end = reason.find("] "); reason.starts_with("[json.exception") && end != std::string::npos)
        reason = reason.substr(end + 2);
    return sourceName + ": JSON number out of range: " + reason;
}
