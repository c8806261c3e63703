/*
 * Reads a key field from text through parseKeyCode and writes it as its enum-style name; a refused
 * value leaves `out` as it was.
 */
#include "platform/input/key_code_codec.h"

bool FieldCodec<KeyCode>::decode(const SceneJson& j, KeyCode& out, FieldContext& context) {
    if (!j.is_string()) return context.fail("needs a key name (\"Space\", \"joystick button 0\"), got " + describeJson(j));
    std::optional<KeyCode> key = parseKeyCode(j.get<std::string>());
    if (!key) return context.fail("needs a key name, got " + describeJson(j) + ", which names no key");
    out = *key;
    return true;
}

void FieldCodec<KeyCode>::encode(const KeyCode& v, SceneJson& out) { out = std::string(keyCodeName(v)); }
