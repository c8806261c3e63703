#pragma once
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/result.h"
#include "platform/input/input_device.h"

// Input from a timeline: the back end of tests and headless runs.
//
//   {"events": [
//     {"frame": 0,   "key_down": "I"},
//     {"time": 1.5,  "axis": {"Horizontal_UpDown": -1.0}},
//     {"frame": 10,  "button_down": "joystick button 0"},
//     {"frame": 30,  "touch": {"id": 0, "phase": "began", "x": 100, "y": 200}},
//     {"frame": 40,  "pointer": {"phase": "down", "x": 640, "y": 360}},
//     {"frame": 45,  "mouse_move": {"x": 12, "y": -4}},
//     {"frame": 50,  "call": {"object": "Recorder", "method": "StartRecording"}},
//     {"frame": 60,  "text": "My flight"},
//     {"frame": 70,  "joystick_axis": {"joystick": "Radio", "axis": 2, "value": 0.5}},
//     {"frame": 80,  "joystick_connect": {"name": "Pad", "axes": 6}},
//     {"frame": 90,  "joystick_disconnect": "Radio"}
//   ],
//   "controllers": ["Scripted Controller"],
//   "joysticks": [{"name": "Radio", "guid": "03000000...", "axes": 8}]}
//
// Each event happens at a `frame` (0-based, the engine's frame count) or at a
// `time` in game seconds (on the first frame whose game time reaches it).
// Events may be listed in any order; those that fall due on the same frame
// apply in file order. Keys and buttons take parseKeyCode names; a press and
// a release on the same frame still hold the key for that one frame. `axis`
// sets values that replace the named axes' filtered and raw values until
// changed (null removes one). `touch` phases: began, moved, stationary,
// ended, cancelled (a finger reads stationary by itself on every frame it
// does not move, so "stationary" changes nothing; x and y are needed for
// began and moved only); `pointer` phases: down, move, up (mouse position
// and button 0; a move also counts as mouse movement for "Mouse X" and
// "Mouse Y"). `mouse_move` is movement in pixels on that one frame without a
// position, as a locked cursor reports it (the game's mouse look with the
// cursor held at the window centre). Positions are pixels, origin
// bottom-left, y up. `call` sends a
// named message to the object at a scene path, with an optional text, number
// or bool `arg`, or a list of 2 or 3 numbers for a Vector2 or Vector3
// operation (`"arg": [0.5, -1]`); a missing object is logged as an error.
// `text` types text as a keyboard's text events do (only the text: keys are
// key_down events, and each key_down of a keyboard key is also a typed key
// press). The optional "controllers" list names connected controllers. The
// optional "joysticks" list names plain joysticks connected from the start (a
// radio transmitter: "axes" raw axes, 0..64, all at 0; "guid" optional;
// "controller": true makes it a game controller too, in the next slot after
// the "controllers", its first six axes read as the game-controller axes);
// `joystick_axis` moves a raw axis of the connected joystick of that name
// (value −1..1; a name not connected then, or an axis it lacks, is logged as a
// warning); `joystick_connect` plugs one in and `joystick_disconnect` pulls
// out every joystick of that name.
class ScriptedInput : public InputDevice {
public:
    // An empty timeline, for tests that add events in code.
    ScriptedInput();
    ~ScriptedInput() override;

    // Refuses a bad script with a message naming the source, the event index
    // and the field (line and column for JSON syntax errors).
    static Result<std::unique_ptr<ScriptedInput>> fromFile(const std::filesystem::path& path);
    static Result<std::unique_ptr<ScriptedInput>> fromJson(std::string_view text, std::string sourceName);

    // Events added in code, as if listed last in the file.
    void press(KeyCode key, std::int64_t frame);
    void release(KeyCode key, std::int64_t frame);
    // Text typed on that frame (see "text" above).
    void type(std::string text, std::int64_t frame);
    // nullopt removes the override.
    void setAxis(const std::string& name, std::optional<float> value, std::int64_t frame);
    // Mouse movement on that frame (see "mouse_move" above).
    void moveMouse(Vector2 pixels, std::int64_t frame);

    // Whether every event has been applied.
    bool isFinished() const;

    void poll(Engine& engine, InputFrame& frame) override;

    struct Event;

private:
    void add(Event event);
    void orderPendingEvents();
    void apply(Engine& engine, const Event& event);

    std::string m_sourceName;
    std::vector<Event> m_frameEvents;   // by (frame, file order)
    std::vector<Event> m_timeEvents;    // by (time, file order)
    std::size_t m_nextFrameEvent = 0;
    std::size_t m_nextTimeEvent = 0;
    std::size_t m_eventCount = 0;
    // An event was added before one already queued in its list.
    bool m_isFrameOrderDue = false;
    bool m_isTimeOrderDue = false;

    std::bitset<kKeyCodeCount> m_held;
    std::bitset<kKeyCodeCount> m_pressedThisFrame;
    std::vector<TypedInput> m_typing;
    std::optional<Vector2> m_mousePosition;
    std::optional<Vector2> m_reportedMousePosition;
    // Movement of this frame's mouse_move events.
    Vector2 m_mouseMove;
    TouchTracker m_touches;
    std::map<std::string, float, std::less<>> m_axisOverrides;
    std::vector<std::string> m_controllerNames;
    std::vector<RawJoystick> m_joysticks;
};
