#include "platform/core/component_type.h"

const MethodInfo* ComponentType::findMethod(const std::string& methodName) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

const FieldInfo* ComponentType::findField(std::string_view fieldName) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f->name == fieldName) return f.get();
    return nullptr;
}

std::vector<const FieldInfo*> ComponentType::allFields() const {
    std::vector<const ComponentType*> chain;
    for (const ComponentType* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(f.get());
    return out;
}

bool ComponentType::isA(const ComponentType& other) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}
