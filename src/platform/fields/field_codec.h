#pragma once
// How each value kind of the engine's core and maths is read from and
// written to scene data, the generic kinds built on them (lists, optionals,
// arrays, records, references, enums), and the field builders of
// ComponentType and RecordType. A layer above keeps the codecs of its own
// kinds beside them (input/key_code_codec.h, render/material_codec.h,
// ui/rect_codec.h): a field of such a kind needs that header too. Include
// this only in .cpp files that build type tables or apply scene data: it
// pulls in nlohmann/json.hpp.
#include <array>
#include <cassert>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"
#include "platform/core/response_curve.h"
#include "platform/fields/field_context.h"
#include "platform/fields/record_type.h"
#include "platform/fields/scene_json.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

// "a string ("fast")", "a list of 3", ...: how messages name what they got.
std::string describeJson(const SceneJson& value);
// A float as a JSON number that prints as the float's shortest text (0.2,
// not 0.20000000298023224), so reports read as the scene was written.
SceneJson floatJson(float value);

// The codec of one value kind: typeName(), decode(json, value, context),
// encode(value, json), hasReferences() and remap(value, copies). Decoding
// writes into the value in place; on failure it records why in the context.
template <class V>
struct FieldCodec {
    static_assert(sizeof(V) == 0, "no scene codec for this field type; see ComponentType::field");
};

// Kinds that cannot hold a reference.
struct PlainCodec {
    static bool hasReferences() { return false; }
    template <class V>
    static void remap(V&, const ReferenceMap&) {}
};

template <>
struct FieldCodec<bool> : PlainCodec {
    static std::string typeName() { return "bool"; }
    static bool decode(const SceneJson& j, bool& out, FieldContext& context);
    static void encode(const bool& v, SceneJson& out) { out = v; }
};

template <std::integral I>
    requires(!std::same_as<I, bool>)
struct FieldCodec<I> : PlainCodec {
    static std::string typeName() { return std::is_same_v<I, int> ? "int" : "integer"; }
    // Defined here, not out of line: clang 14 (the fuzz build's compiler)
    // refuses out-of-line members of a constrained partial specialization.
    static bool decode(const SceneJson& j, I& out, FieldContext& context) {
        bool fits = false;
        I value{};
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            fits = std::in_range<I>(u);
            value = static_cast<I>(u);
        } else if (j.is_number_integer()) {
            auto s = j.get<std::int64_t>();
            fits = std::in_range<I>(s);
            value = static_cast<I>(s);
        } else if (j.is_number_float()) {
            // 3.0 is a whole number as much as 3 is.
            double d = j.get<double>();
            if (d != std::trunc(d)) return context.fail("needs a whole number, got " + describeJson(j));
            // Both bounds are exact doubles, and the cast happens only in range:
            // converting an out-of-range double to an integer is undefined.
            fits = d >= static_cast<double>(std::numeric_limits<I>::min()) &&
                   d < std::ldexp(1.0, std::numeric_limits<I>::digits);
            if (fits) value = static_cast<I>(d);
        } else {
            return context.fail("needs a whole number, got " + describeJson(j));
        }
        if (!fits) return context.fail("is out of range for " + typeName() + ": " + describeJson(j));
        out = value;
        return true;
    }
    static void encode(const I& v, SceneJson& out) { out = v; }
};

// Reads a JSON number into a float; a number beyond the float range is
// refused, not turned into infinity (nor into the undefined behaviour of
// narrowing it), and so is anything that is not a number.
bool decodeFloatNumber(const SceneJson& j, float& out, FieldContext& context);

template <std::floating_point F>
struct FieldCodec<F> : PlainCodec {
    static std::string typeName() { return "float"; }
    static bool decode(const SceneJson& j, F& out, FieldContext& context) {
        if constexpr (std::is_same_v<F, float>) {
            return decodeFloatNumber(j, out, context);
        } else {
            if (!j.is_number()) return context.fail("needs a number, got " + describeJson(j));
            out = static_cast<F>(j.get<double>());
            return true;
        }
    }
    static void encode(const F& v, SceneJson& out) {
        if constexpr (std::is_same_v<F, float>)
            out = floatJson(v);
        else
            out = static_cast<double>(v);
    }
};

template <>
struct FieldCodec<std::string> : PlainCodec {
    static std::string typeName() { return "string"; }
    static bool decode(const SceneJson& j, std::string& out, FieldContext& context);
    static void encode(const std::string& v, SceneJson& out) { out = v; }
};

template <>
struct FieldCodec<Vector2> : PlainCodec {
    static std::string typeName() { return "Vector2"; }
    static bool decode(const SceneJson& j, Vector2& out, FieldContext& context);
    static void encode(const Vector2& v, SceneJson& out);
};

template <>
struct FieldCodec<Vector3> : PlainCodec {
    static std::string typeName() { return "Vector3"; }
    static bool decode(const SceneJson& j, Vector3& out, FieldContext& context);
    static void encode(const Vector3& v, SceneJson& out);
};

template <>
struct FieldCodec<Vector4> : PlainCodec {
    static std::string typeName() { return "Vector4"; }
    static bool decode(const SceneJson& j, Vector4& out, FieldContext& context);
    static void encode(const Vector4& v, SceneJson& out);
};

// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA"; reads back as [r, g, b, a].
template <>
struct FieldCodec<Color> : PlainCodec {
    static std::string typeName() { return "Color"; }
    static bool decode(const SceneJson& j, Color& out, FieldContext& context);
    static void encode(const Color& v, SceneJson& out);
};

// Euler degrees [x, y, z]; reads back as the rotation's Euler angles.
template <>
struct FieldCodec<Quaternion> : PlainCodec {
    static std::string typeName() { return "rotation"; }
    static bool decode(const SceneJson& j, Quaternion& out, FieldContext& context);
    static void encode(const Quaternion& v, SceneJson& out);
};

// Keys [[time, value], [time, value, inTangent, outTangent], ...], bare or
// as {"keys": [...]}; a tangent may be "Infinity" or "-Infinity" (a stepped
// key). null is no curve.
template <>
struct FieldCodec<CurveRef> : PlainCodec {
    static std::string typeName() { return "curve"; }
    static bool decode(const SceneJson& j, CurveRef& out, FieldContext& context);
    static void encode(const CurveRef& v, SceneJson& out);
};

namespace field_codec_detail {
// Reads an object path or {"template": "Name"} into `request`; null gives false
// without a failure (an empty reference).
bool parseReference(const SceneJson& j, ReferenceRequest& request, FieldContext& context);
// An object path; {"template": "Name"} for a template root (with "path" for
// objects inside one); null for none.
void encodeReference(const GameObject* target, SceneJson& out);
// "[3]": a list element's step in a field path.
std::string indexStep(std::size_t index);
// "'Track/Gate1' has no Camera".
std::string missingComponent(const GameObject& target, const std::string& typeName);
// (Both out of line and built by appending: GCC 12 warns falsely, with
// -Wrestrict, about a literal + std::string chain inlined into templates.)
template <class T>
std::string componentName() {
    if constexpr (requires { T::type(); })
        return T::type().name;
    else
        return "component";
}
}  // namespace field_codec_detail

// An object reference: a path from a scene root ("Track/Gate1"), a path
// relative to the object holding the field ("./Light", "../Frame", "."), or
// {"template": "Gate"} for a template's root. A component reference names
// the object; the first component of the type there is taken.
template <class T>
struct FieldCodec<Ref<T>> {
    // Not the component's own name: a type may refer to its own kind, and its
    // table is still being built when this is asked.
    static std::string typeName() {
        return std::is_same_v<T, GameObject> ? "object reference" : "component reference";
    }
    static bool decode(const SceneJson& j, Ref<T>& out, FieldContext& context) {
        out.reset();
        ReferenceRequest request;
        if (!field_codec_detail::parseReference(j, request, context)) return !context.hasFailed();
        request.bind = [&out](GameObject& target, std::string& error) {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = &target;
                (void)error;
                return true;
            } else {
                T* found = target.getComponent<T>();
                if (!found) {
                    error = field_codec_detail::missingComponent(target, field_codec_detail::componentName<T>());
                    return false;
                }
                out = found;
                return true;
            }
        };
        return context.requestReference(std::move(request));
    }
    static void encode(const Ref<T>& v, SceneJson& out) {
        T* target = v.get();
        if constexpr (std::is_same_v<T, GameObject>)
            field_codec_detail::encodeReference(target, out);
        else
            field_codec_detail::encodeReference(target ? target->gameObject() : nullptr, out);
    }
    static bool hasReferences() { return true; }
    static void remap(Ref<T>& v, const ReferenceMap& copies) {
        if (!v) return;
        auto it = copies.find(v.get());
        if (it != copies.end()) v = static_cast<T*>(it->second);
    }
};

// A whole list; the scene's list replaces the default one.
template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string typeName() { return "list of " + FieldCodec<V>::typeName(); }
    static bool decode(const SceneJson& j, std::vector<V>& out, FieldContext& context) {
        if (!j.is_array()) return context.fail("needs a list, got " + describeJson(j));
        out.clear();
        // Sized before decoding: references bind into the elements later.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldContext::Step step(context, field_codec_detail::indexStep(i));
            if constexpr (std::is_same_v<V, bool>) {
                bool value = false;
                if (!FieldCodec<bool>::decode(j[i], value, context)) return false;
                out[i] = value;
            } else {
                if (!FieldCodec<V>::decode(j[i], out[i], context)) return false;
            }
        }
        return true;
    }
    static void encode(const std::vector<V>& v, SceneJson& out) {
        out = SceneJson::array();
        for (std::size_t i = 0; i < v.size(); ++i) {
            SceneJson element;
            FieldCodec<V>::encode(v[i], element);
            out.push_back(std::move(element));
        }
    }
    static bool hasReferences() { return FieldCodec<V>::hasReferences(); }
    static void remap(std::vector<V>& v, const ReferenceMap& copies) {
        if constexpr (!std::is_same_v<V, bool>)
            for (auto& e : v) FieldCodec<V>::remap(e, copies);
    }
};

// null for none, else the value.
template <class V>
struct FieldCodec<std::optional<V>> {
    static std::string typeName() { return FieldCodec<V>::typeName() + " or null"; }
    static bool decode(const SceneJson& j, std::optional<V>& out, FieldContext& context) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        out.emplace();
        return FieldCodec<V>::decode(j, *out, context);
    }
    static void encode(const std::optional<V>& v, SceneJson& out) {
        if (v)
            FieldCodec<V>::encode(*v, out);
        else
            out = nullptr;
    }
    static bool hasReferences() { return FieldCodec<V>::hasReferences(); }
    static void remap(std::optional<V>& v, const ReferenceMap& copies) {
        if (v) FieldCodec<V>::remap(*v, copies);
    }
};

// A fixed-size array: the scene gives exactly N elements.
template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>> {
    static std::string typeName() { return std::to_string(N) + " of " + FieldCodec<V>::typeName(); }
    static bool decode(const SceneJson& j, std::array<V, N>& out, FieldContext& context) {
        if (!j.is_array() || j.size() != N)
            return context.fail("needs a list of " + std::to_string(N) + ", got " + describeJson(j));
        for (std::size_t i = 0; i < N; ++i) {
            FieldContext::Step step(context, field_codec_detail::indexStep(i));
            if (!FieldCodec<V>::decode(j[i], out[i], context)) return false;
        }
        return true;
    }
    static void encode(const std::array<V, N>& v, SceneJson& out) {
        out = SceneJson::array();
        for (const auto& e : v) {
            SceneJson element;
            FieldCodec<V>::encode(e, element);
            out.push_back(std::move(element));
        }
    }
    static bool hasReferences() { return FieldCodec<V>::hasReferences(); }
    static void remap(std::array<V, N>& v, const ReferenceMap& copies) {
        for (auto& e : v) FieldCodec<V>::remap(e, copies);
    }
};

// A plain record with its own field table: a JSON object of its fields;
// fields it omits keep the record's defaults.
template <SceneRecord R>
struct FieldCodec<R> {
    static std::string typeName() { return R::fieldTable().name; }
    static bool decode(const SceneJson& j, R& out, FieldContext& context) {
        return decodeRecord(R::fieldTable(), &out, j, context);
    }
    static void encode(const R& v, SceneJson& out) { encodeRecord(R::fieldTable(), &v, out); }
    static bool hasReferences() { return R::fieldTable().hasReferences(); }
    static void remap(R& v, const ReferenceMap& copies) { remapRecord(R::fieldTable(), &v, copies); }
};

// Sets, reads back and remaps every field a record table lists on `record`.
bool decodeRecord(const RecordType& table, void* record, const SceneJson& j, FieldContext& context);
void encodeRecord(const RecordType& table, const void* record, SceneJson& out);
void remapRecord(const RecordType& table, void* record, const ReferenceMap& copies);

namespace field_codec_detail {

// Turns the void* owner of a FieldInfo back into the class that declares the member.
template <class T>
struct ComponentOwner {
    static T* from(void* p) { return static_cast<T*>(static_cast<Component*>(p)); }
    static const T* from(const void* p) { return static_cast<const T*>(static_cast<const Component*>(p)); }
};
template <class R>
struct RecordOwner {
    static R* from(void* p) { return static_cast<R*>(p); }
    static const R* from(const void* p) { return static_cast<const R*>(p); }
};

template <class Owner, class T, class V>
std::shared_ptr<const FieldInfo> makeField(std::string name, V T::*member) {
    static_assert(!std::is_function_v<V>, "fields are data members; use state() for getters");
    using Codec = FieldCodec<V>;
    auto f = std::make_shared<FieldInfo>();
    f->name = std::move(name);
    f->typeName = Codec::typeName();
    f->set = [member](void* owner, const SceneJson& j, FieldContext& context) {
        return Codec::decode(j, Owner::from(owner)->*member, context);
    };
    f->get = [member](const void* owner, SceneJson& out) { Codec::encode(Owner::from(owner)->*member, out); };
    if (Codec::hasReferences())
        f->remap = [member](void* owner, const ReferenceMap& copies) {
            Codec::remap(Owner::from(owner)->*member, copies);
        };
    return f;
}

std::string enumTypeName(const std::vector<std::string>& names);
// Finds `j` (a string) among `names`; the index, or -1 with a failure recorded.
int findEnumName(const SceneJson& j, const std::vector<std::string>& names, FieldContext& context);

template <class E>
bool decodeEnum(const SceneJson& j, E& out, const EnumNames<E>& table, const std::vector<std::string>& names,
                FieldContext& context) {
    int index = findEnumName(j, names, context);
    if (index < 0) return false;
    out = table[static_cast<std::size_t>(index)].second;
    return true;
}

template <class E>
void encodeEnum(E value, const EnumNames<E>& table, SceneJson& out) {
    for (const auto& [name, e] : table)
        if (e == value) {
            out = name;
            return;
        }
    // A value the table does not name still reads back, as its number.
    out = static_cast<long long>(value);
}

template <class Owner, class T, class V>
std::shared_ptr<const FieldInfo> makeEnumField(std::string name, V T::*member,
                                               EnumNames<typename component_type_detail::EnumOf<V>::type> table) {
    using E = typename component_type_detail::EnumOf<V>::type;
    static_assert(std::is_enum_v<E>, "enumField takes an enum member or a std::vector of one");
    std::vector<std::string> names;
    for (const auto& entry : table) names.push_back(entry.first);
    auto f = std::make_shared<FieldInfo>();
    f->name = std::move(name);
    constexpr bool isList = !std::is_same_v<V, E>;
    f->typeName = (isList ? "list of " : "") + enumTypeName(names);
    f->set = [member, table, names](void* owner, const SceneJson& j, FieldContext& context) {
        V& value = Owner::from(owner)->*member;
        if constexpr (isList) {
            if (!j.is_array()) return context.fail("needs a list, got " + describeJson(j));
            V decoded(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                FieldContext::Step step(context, field_codec_detail::indexStep(i));
                if (!decodeEnum(j[i], decoded[i], table, names, context)) return false;
            }
            value = std::move(decoded);
            return true;
        } else {
            return decodeEnum(j, value, table, names, context);
        }
    };
    f->get = [member, table](const void* owner, SceneJson& out) {
        const V& value = Owner::from(owner)->*member;
        if constexpr (isList) {
            out = SceneJson::array();
            for (E e : value) {
                SceneJson element;
                encodeEnum(e, table, element);
                out.push_back(std::move(element));
            }
        } else {
            encodeEnum(value, table, out);
        }
    };
    return f;
}

template <class Owner, class T, class Got, class Taken>
std::shared_ptr<const FieldInfo> makeAccessorField(std::string name, Got (T::*getter)() const,
                                                   void (T::*setter)(Taken)) {
    using V = std::decay_t<Got>;
    static_assert(std::is_same_v<V, std::decay_t<Taken>>, "the getter and the setter handle one value kind");
    using Codec = FieldCodec<V>;
    // The value is set once decoded, so a reference could never bind into it.
    assert(!Codec::hasReferences() && "an accessor field cannot hold references");
    auto f = std::make_shared<FieldInfo>();
    f->name = std::move(name);
    f->typeName = Codec::typeName();
    f->set = [getter, setter](void* owner, const SceneJson& j, FieldContext& context) {
        V value = (Owner::from(owner)->*getter)();
        if (!Codec::decode(j, value, context)) return false;
        (Owner::from(owner)->*setter)(std::move(value));
        return true;
    };
    f->get = [getter](const void* owner, SceneJson& out) { Codec::encode((Owner::from(owner)->*getter)(), out); };
    return f;
}

template <class Owner, class T, class Getter>
std::shared_ptr<const FieldInfo> makeState(std::string name, Getter T::*getter) {
    auto f = std::make_shared<FieldInfo>();
    f->name = std::move(name);
    if constexpr (std::is_function_v<Getter>) {
        using V = std::decay_t<std::invoke_result_t<Getter T::*, const T&>>;
        f->typeName = FieldCodec<V>::typeName();
        f->get = [getter](const void* owner, SceneJson& out) {
            FieldCodec<V>::encode((Owner::from(owner)->*getter)(), out);
        };
    } else {
        f->typeName = FieldCodec<Getter>::typeName();
        f->get = [getter](const void* owner, SceneJson& out) {
            FieldCodec<Getter>::encode(Owner::from(owner)->*getter, out);
        };
    }
    return f;
}

}  // namespace field_codec_detail

template <class T, class V>
ComponentType& ComponentType::field(std::string fieldName, V T::*member) {
    static_assert(std::is_base_of_v<Component, T>, "component fields are members of a component");
    fields.push_back(field_codec_detail::makeField<field_codec_detail::ComponentOwner<T>>(std::move(fieldName), member));
    return *this;
}

template <class T, class V>
ComponentType& ComponentType::enumField(std::string fieldName, V T::*member,
                                        EnumNames<typename component_type_detail::EnumOf<V>::type> names) {
    static_assert(std::is_base_of_v<Component, T>, "component fields are members of a component");
    fields.push_back(field_codec_detail::makeEnumField<field_codec_detail::ComponentOwner<T>>(
        std::move(fieldName), member, std::move(names)));
    return *this;
}

template <class T, class Getter>
ComponentType& ComponentType::state(std::string name, Getter T::*getter) {
    static_assert(std::is_base_of_v<Component, T>, "component state belongs to a component");
    fields.push_back(field_codec_detail::makeState<field_codec_detail::ComponentOwner<T>>(std::move(name), getter));
    return *this;
}

// A scene-settable value a component keeps behind a const getter and a
// setter, for values that must go through the setter (a renderer's
// materials). The scene's value is decoded whole, starting from the current
// one, then set; a value that does not fit leaves the component untouched.
// The value kind may not hold references. Add it to a table being built:
//   t.fields.push_back(accessorField("materials", &Renderable::sharedMaterials,
//                                    &Renderable::setSharedMaterials));
template <class T, class Got, class Taken>
std::shared_ptr<const FieldInfo> accessorField(std::string fieldName, Got (T::*getter)() const,
                                               void (T::*setter)(Taken)) {
    static_assert(std::is_base_of_v<Component, T>, "component fields are members of a component");
    return field_codec_detail::makeAccessorField<field_codec_detail::ComponentOwner<T>>(std::move(fieldName), getter,
                                                                                        setter);
}

template <class R>
RecordType RecordType::define(std::string typeName) {
    RecordType t;
    t.name = std::move(typeName);
    return t;
}

template <class R, class V>
RecordType& RecordType::field(std::string fieldName, V R::*member) {
    fields.push_back(field_codec_detail::makeField<field_codec_detail::RecordOwner<R>>(std::move(fieldName), member));
    return *this;
}

template <class R, class V>
RecordType& RecordType::enumField(std::string fieldName, V R::*member,
                                  EnumNames<typename component_type_detail::EnumOf<V>::type> names) {
    fields.push_back(field_codec_detail::makeEnumField<field_codec_detail::RecordOwner<R>>(
        std::move(fieldName), member, std::move(names)));
    return *this;
}

