#pragma once
// The scene codec of a key: include it in a .cpp whose type table has a
// KeyCode field (or a list or record of them).
#include <string>

#include "platform/fields/field_codec.h"
#include "platform/input/key_code.h"

// A key, mouse or controller button by any name parseKeyCode reads
// ("Space", "joystick button 0"); reads back as its enum-style name.
template <>
struct FieldCodec<KeyCode> : PlainCodec {
    static std::string typeName() { return "key"; }
    static bool decode(const SceneJson& j, KeyCode& out, FieldContext& context);
    static void encode(const KeyCode& v, SceneJson& out);
};
