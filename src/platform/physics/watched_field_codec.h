#pragma once
// Scene data for WatchedField: the value's own codec, with the result
// assigned through the field so that the owner hears of it. Include beside
// platform/fields/field_codec.h in the .cpp that builds the type table.
#include "platform/fields/field_codec.h"
#include "platform/physics/watched_field.h"

template <class Owner, class T>
struct FieldCodec<WatchedField<Owner, T>> : PlainCodec {
    static std::string typeName() { return FieldCodec<T>::typeName(); }
    // A value that does not fit may leave the field partly set, as a plain
    // field would be; that part is written through too.
    static bool decode(const SceneJson& j, WatchedField<Owner, T>& field, FieldContext& context) {
        T value = field.get();
        const bool fits = FieldCodec<T>::decode(j, value, context);
        field = value;
        return fits;
    }
    static void encode(const WatchedField<Owner, T>& field, SceneJson& out) { FieldCodec<T>::encode(field.get(), out); }
};
