#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// "source:line:column: JSON syntax error: <reason>", for the loaders of this
// folder. The position comes from the byte offset nlohmann reports, so it is
// right whatever the library's own message looks like.
std::string jsonSyntaxError(const std::string& sourceName, std::string_view text,
                            const nlohmann::json::parse_error& error);

// "source: JSON number out of range: number overflow parsing '1e400'": the
// library reports a number too large for a double apart from syntax errors,
// and without a position.
std::string jsonNumberError(const std::string& sourceName, const nlohmann::json::out_of_range& error);

// Text of a JSON value's type for "needs a number, got text" messages.
std::string_view jsonTypeName(const nlohmann::json& value);
