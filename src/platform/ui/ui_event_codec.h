#pragma once
// Scene data for UiEvent fields: the list of scene-bound calls,
//   [{"target": "HUD/Panel", "component": "DroneHUD", "method": "toogleMFD"},
//    {"target": ".", "method": "setColor", "argument": "Int", "intArgument": 2}]
// Include it, after field_codec.h, in the .cpp that builds a table with a
// UiEvent field.
#include "platform/fields/field_codec.h"
#include "platform/ui/ui_event.h"

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
    using Calls = FieldCodec<std::vector<UiCall>>;
    static std::string typeName() { return Calls::typeName(); }
    static bool decode(const SceneJson& j, UiEvent<Args...>& out, FieldContext& context) {
        return Calls::decode(j, out.calls, context);
    }
    static void encode(const UiEvent<Args...>& v, SceneJson& out) { Calls::encode(v.calls, out); }
    static bool hasReferences() { return true; }
    static void remap(UiEvent<Args...>& v, const ReferenceMap& copies) { Calls::remap(v.calls, copies); }
};
