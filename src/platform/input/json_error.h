#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// "source:line:column: JSON syntax error: <reason>", for the loaders of this
// folder. The position comes from the byte offset nlohmann reports, so it is
// right whatever the library's own message looks like.
std::string jsonSyntaxError(const std::string& sourceName, std::string_view text,
                            const nlohmann::json::parse_error& error);

// Text of a JSON value's type for "needs a number, got text" messages.
std::string_view jsonTypeName(const nlohmann::json& value);
