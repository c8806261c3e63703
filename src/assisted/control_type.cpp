/*
 * Holds the one table of control type names, which controlTypeName searches by value, and the
 * cycle that steps from one type to the next.
 */
#include "assisted/control_type.h"

const EnumNames<ControlType>& controlTypeNames() {
    static const EnumNames<ControlType> names = {
        {"Manual", ControlType::Manual},
        {"FlyByWire", ControlType::FlyByWire},
        {"Arcade", ControlType::Arcade},
    };
    return names;
}

std::string_view controlTypeName(ControlType type) {
    for (const auto& [name, value] : controlTypeNames())
        if (value == type) return name;
    return "Unknown";
}

ControlType nextControlType(ControlType type) {
    switch (type) {
        case ControlType::Manual: return ControlType::FlyByWire;
        case ControlType::FlyByWire: return ControlType::Arcade;
        case ControlType::Arcade: return ControlType::Manual;
    }
    // Reached only by a value outside the enumerators, which starts the cycle again.
    return ControlType::Manual;
}
