#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_type.h"

// The field table of a plain record used inside component fields (a flight
// profile, a key binding): scene data writes it as an object of its fields.
// Declare it beside the struct as `static const RecordType& fieldTable();`
// and build it in the .cpp like a component's table:
//   const RecordType& Profile::fieldTable() {
//       static const RecordType t = RecordType::define<Profile>("Profile")
//           .field("rate", &Profile::rate);
//       return t;
//   }
// The builders are defined in platform/fields/field_codec.h.
class RecordType {
public:
    std::string name;
    std::vector<std::shared_ptr<const FieldInfo>> fields;

    const FieldInfo* findField(std::string_view fieldName) const;
    bool hasReferences() const;

    template <class R>
    static RecordType define(std::string typeName);
    template <class R, class V>
    RecordType& field(std::string fieldName, V R::*member);
    template <class R, class V>
    RecordType& enumField(std::string fieldName, V R::*member,
                          EnumNames<typename component_type_detail::EnumOf<V>::type> names);
};

// A struct that scene data can set field by field.
template <class R>
concept SceneRecord = requires {
    { R::fieldTable() } -> std::same_as<const RecordType&>;
};
