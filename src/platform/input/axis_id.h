#pragma once
#include <string>

class Input;

// A named axis as looked up once with Input::axisId: reading by id skips the
// name search of every frame. An id stays valid for the Input's life, across
// setSettings, and reads exactly what the name reads (an axis value given by
// a device, else the axis from the settings, else 0 with the one log line).
struct AxisId {
    int index = -1;
    explicit operator bool() const { return index >= 0; }
};

// The id of an axis whose name may change (a scene field): looked up again
// only when the name differs from the last one, or on another Input.
class NamedAxis {
public:
    AxisId resolve(Input& input, const std::string& name) {
        return m_input == &input && m_id && m_name == name ? m_id : lookUp(input, name);
    }

private:
    AxisId lookUp(Input& input, const std::string& name);

    const Input* m_input = nullptr;
    std::string m_name;
    AxisId m_id;
};
