#pragma once
#include <cassert>
#include <optional>
#include <string>
#include <utility>

// The outcome of an operation that can fail for reasons outside the program
// (a file, a device): either a value or the text of what went wrong, written
// for a log line or a message to the player. The caller must look at it.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    static Result failure(std::string error) { return Result(std::move(error), Tag{}); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only on success (asserted).
    const T& value() const& { assert(ok()); return *m_value; }
    T& value() & { assert(ok()); return *m_value; }
    T&& value() && { assert(ok()); return std::move(*m_value); }
    // Empty on success.
    const std::string& error() const { return m_error; }

private:
    struct Tag {};
    Result(std::string error, Tag) : m_error(std::move(error)) {}

    std::optional<T> m_value;
    std::string m_error;
};

// An outcome without a value.
template <>
class [[nodiscard]] Result<void> {
public:
    static Result success() { return Result(); }
    static Result failure(std::string error) { return Result(std::move(error)); }

    bool ok() const { return m_isOk; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return m_error; }

private:
    Result() = default;
    explicit Result(std::string error) : m_error(std::move(error)), m_isOk(false) {}

    std::string m_error;
    bool m_isOk = true;
};

using Status = Result<void>;
