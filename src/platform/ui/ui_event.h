#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/object_ref.h"

class RecordType;

// What a scene-bound call passes to the operation it calls.
enum class UiCallArgument { None, Bool, Int, Float, String, Vector2, Vector3, Value };

// One scene-bound call of a UI event: the public operation `method` of a
// component on `target`. `component` names the component's type (a base
// type's name matches too); empty takes the first component there that has
// the operation. The type "GameObject" stands for the object itself, whose
// one operation is SetActive(bool). `argument` picks the static argument
// field to pass (vector2Argument for Vector2, and so on), or Value for the
// event's own value (a slider's float, a text field's text).
struct UiCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    UiCallArgument argument = UiCallArgument::None;
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    ::Vector2 vector2Argument{};
    ::Vector3 vector3Argument{};

    static const RecordType& fieldTable();
};

// Runs one call with `eventValue` as the event's own value. False, with
// `error` filled, when the target is gone, nothing there has the operation or
// the argument does not fit. A throwing operation is logged by the engine as
// a failure of that operation and counts as run.
bool runUiCall(Engine& engine, const UiCall& call, const MessageArg& eventValue, std::string& error);

namespace ui_event_detail {
// Logs a failed call as a warning, naming the source object.
void reportFailure(Component& source, const UiCall& call, const std::string& error);
template <class A>
MessageArg toMessageArg(const A& value) {
    if constexpr (std::is_same_v<A, float> || std::is_same_v<A, int> || std::is_same_v<A, bool> ||
                  std::is_same_v<A, std::string> || std::is_same_v<A, Vector2> || std::is_same_v<A, Vector3>)
        return MessageArg(value);
    else
        return MessageArg();
}
}  // namespace ui_event_detail

// A UI event (a button's click, a slider's value change): scene-bound calls,
// then run-time listeners in the order they were added. A listener may add
// or remove listeners while the event runs; the change shows from the next
// invocation.
template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "UI events carry at most one value");

public:
    using Listener = std::function<void(Args...)>;

    // Scene data; code may edit it too.
    std::vector<UiCall> calls;

    UiEvent() = default;
    // A copy (an object template's instance) keeps the scene-bound calls; run-time
    // listeners belong to the code that added them to the original.
    UiEvent(const UiEvent& other) : calls(other.calls) {}
    UiEvent& operator=(const UiEvent& other) {
        calls = other.calls;
        return *this;
    }

    // Returns an id for removeListener.
    int addListener(Listener listener) {
        m_listeners.push_back({m_nextId, std::move(listener)});
        return m_nextId++;
    }
    void removeListener(int id) { std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; }); }
    // Removes every run-time listener; the scene-bound calls stay.
    void removeAllListeners() { m_listeners.clear(); }
    std::size_t listenerCount() const { return m_listeners.size(); }

    // Raised by `source` (the context of failure messages).
    void invoke(Component& source, const Args&... args) {
        MessageArg value;
        if constexpr (sizeof...(Args) == 1) value = ui_event_detail::toMessageArg(args...);
        if (m_isReported.size() < calls.size()) m_isReported.resize(calls.size(), false);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            std::string error;
            // Bad scene data is logged once, not on every drag of a slider.
            if (!runUiCall(source.engine(), calls[i], value, error) && !m_isReported[i]) {
                m_isReported[i] = true;
                ui_event_detail::reportFailure(source, calls[i], error);
            }
        }
        std::vector<Entry> listeners = m_listeners;
        for (auto& entry : listeners)
            source.engine().guarded(source, "UI listener", [&] { entry.listener(args...); });
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 1;
    std::vector<bool> m_isReported;
};
