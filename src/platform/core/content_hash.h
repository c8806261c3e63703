#pragma once
#include <bit>
#include <cstdint>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

// A 64-bit FNV-1a hash of values fed in order, for proving that two runs
// produced the same content. Floats go in by their bits, so -0 and 0 (or two
// NaNs) differ as they would on screen only if the bits differ; feed values,
// never pointers, or the hash changes from run to run.
class ContentHash {
public:
    void add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void add(int value) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
    void add(bool value) { byte(value ? 1 : 0); }
    void add(float value) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    // The length first, so "ab" + "c" and "a" + "bc" differ.
    void add(std::string_view text) {
        add(static_cast<std::uint64_t>(text.size()));
        for (char c : text) byte(static_cast<std::uint8_t>(c));
    }
    void add(Vector2 v) {
        add(v.x);
        add(v.y);
    }
    void add(Vector3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const Color& c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }

    std::uint64_t value() const { return m_state; }

private:
    void byte(std::uint8_t b) {
        m_state ^= b;
        m_state *= 0x100000001b3ull;
    }
    std::uint64_t m_state = 0xcbf29ce484222325ull;
};
