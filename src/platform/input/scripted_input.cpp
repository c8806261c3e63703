/*
 * Plays a script of input events into the frames of the engine. fromJson turns each entry of a
 * document into an Event through readEvent, while press, release, type, setAxis and moveMouse add
 * events from code. poll applies the events that have come due to stored state such as held keys,
 * axis overrides, touches, the mouse and joysticks, then writes that state into the frame it is
 * given. The readers throw a Refusal on a bad field, and fromJson turns it into a failure that
 * names the source and the entry.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/file_system.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/json_error.h"

using nlohmann::json;

enum class PointerPhase { Down, Move, Up };

// One action and the moment it is due. Apart from the index and the moment, only the fields that
// belong to `kind` are filled.
struct ScriptedInput::Event {
    enum class Kind { KeyDown, KeyUp, Axis, Touch, Pointer, MouseMove, Call, Text, JoystickAxis, JoystickConnect,
                      JoystickDisconnect };
    std::size_t index = 0;   // file order
    // Set for an event due by frame number; when empty, `time` decides. The two sorts wait in
    // separate lists, and the code that orders the frame list dereferences this without a test.
    std::optional<std::int64_t> frame;
    double time = 0;
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    // An empty value takes the override of that axis away again.
    std::vector<std::pair<std::string, std::optional<float>>> axes;
    int touchId = 0;
    TouchPhase touchPhase = TouchPhase::Began;
    PointerPhase pointerPhase = PointerPhase::Down;
    // A place for touches and the pointer, but an amount of movement for MouseMove. apply
    // dereferences it for MouseMove and for touches that began or moved, so whoever builds such an
    // event must set it.
    std::optional<Vector2> position;
    std::string object;
    std::string method;
    MessageArg arg;
    std::string text;
    RawJoystick joystick;   // name and, for an axis move, `rawAxis` and `value`
    int rawAxis = 0;
    float value = 0;
};

namespace {

using Event = ScriptedInput::Event;

// A refusal: "field \"x\" ..." text, carried out of the nested readers.
struct Refusal {
    std::string text;
};

std::string needs(std::string_view field, std::string_view what, const json& v) {
    return "field \"" + std::string(field) + "\" needs " + std::string(what) + ", got " +
           std::string(jsonTypeName(v));
}

// The result refers into `object` and is valid only as long as that JSON value lives.
const json& member(const json& object, std::string_view parent, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) throw Refusal{"field \"" + std::string(parent) + "." + name + "\" is missing"};
    return *it;
}

constexpr std::uint64_t kMaxInt = static_cast<std::uint64_t>(std::numeric_limits<int>::max());

// A number such as 1e39 fits a double but is refused here, as the largest float is about 3.4e38.
float number(const json& v, const std::string& field) {
    if (!v.is_number()) throw Refusal{needs(field, "a number", v)};
    // Beyond a float's range the value would turn infinite.
    if (std::fabs(v.get<double>()) > std::numeric_limits<float>::max())
        throw Refusal{"field \"" + field + "\" is too large for a float"};
    return v.get<float>();
}

// Operations take an int; a larger whole number would arrive cut short.
int wholeArgument(const json& v) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit
    // number would be −1 and pass for a valid int.
    const bool isInRange = v.is_number_unsigned() ? v.get<std::uint64_t>() <= kMaxInt
                                                  : v.get<std::int64_t>() >= kMin && v.get<std::int64_t>() <= kMax;
    if (!isInRange)
        throw Refusal{"field \"call.arg\" needs a whole number from " + std::to_string(kMin) + " to " +
                      std::to_string(kMax)};
    return v.get<int>();
}

// A list of 2 or 3 numbers: the argument of a Vector2 or Vector3 operation.
MessageArg vectorArgument(const json& v) {
    if (v.size() != 2 && v.size() != 3)
        throw Refusal{"field \"call.arg\" needs a list of 2 or 3 numbers, got a list of " + std::to_string(v.size())};
    float xyz[3] = {0, 0, 0};
    for (std::size_t i = 0; i < v.size(); ++i) xyz[i] = number(v[i], "call.arg[" + std::to_string(i) + "]");
    // The length picks the type, so [1, 2] and [1, 2, 0] reach the operation as different
    // arguments.
    if (v.size() == 2) return Vector2{xyz[0], xyz[1]};
    return Vector3{xyz[0], xyz[1], xyz[2]};
}

// Turns a misspelt optional field into an error; without this check it would be ignored, since the
// readers look fields up by name.
void onlyFields(const json& object, std::string_view parent, std::initializer_list<std::string_view> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            throw Refusal{"field \"" + std::string(parent) + "." + it.key() + "\" is not known"};
}

KeyCode keyField(const json& v, const std::string& field) {
    if (!v.is_string()) throw Refusal{needs(field, "a key name", v)};
    // "none" is accepted as well, and a key_down of it does nothing when applied.
    auto key = parseKeyCode(v.get<std::string>());
    if (!key) throw Refusal{"field \"" + field + "\" names no key: \"" + v.get<std::string>() + "\""};
    return *key;
}

std::optional<Vector2> position(const json& object, std::string_view parent, bool isRequired) {
    bool hasX = object.contains("x"), hasY = object.contains("y");
    // Only the absence of both coordinates counts as no position. With just one of them, member
    // refuses the other as missing, even where a position is optional.
    if (!hasX && !hasY && !isRequired) return std::nullopt;
    std::string p(parent);
    return Vector2{number(member(object, parent, "x"), p + ".x"), number(member(object, parent, "y"), p + ".y")};
}

void readTouch(const json& v, Event& e) {
    if (!v.is_object()) throw Refusal{needs("touch", "an object", v)};
    onlyFields(v, "touch", {"id", "phase", "x", "y"});
    const json& id = member(v, "touch", "id");
    // A finger id is an int wherever touches go; a larger one would be cut short.
    const bool isInRange = id.is_number_unsigned() ? id.get<std::uint64_t>() <= kMaxInt
                                                   : id.is_number_integer() && id.get<std::int64_t>() >= 0;
    if (!isInRange) throw Refusal{"field \"touch.id\" needs a whole number from 0 to " + std::to_string(kMaxInt)};
    e.touchId = id.get<int>();
    const json& phase = member(v, "touch", "phase");
    static const std::pair<const char*, TouchPhase> kPhases[] = {
        {"began", TouchPhase::Began},   {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
        {"cancelled", TouchPhase::Cancelled}};
    // A phase that is not text matches no entry and ends in the same refusal as an unknown word.
    bool isKnown = false;
    for (auto& [name, p] : kPhases)
        if (phase.is_string() && phase.get<std::string>() == name) {
            e.touchPhase = p;
            isKnown = true;
        }
    if (!isKnown) throw Refusal{"field \"touch.phase\" must be began, moved, stationary, ended or cancelled"};
    // apply needs a place for these two phases. An ended touch may come without one, and the empty
    // optional is then passed on as it is.
    bool needsPosition = e.touchPhase == TouchPhase::Began || e.touchPhase == TouchPhase::Moved;
    e.position = position(v, "touch", needsPosition);
}

void readPointer(const json& v, Event& e) {
    if (!v.is_object()) throw Refusal{needs("pointer", "an object", v)};
    onlyFields(v, "pointer", {"phase", "x", "y"});
    const json& phase = member(v, "pointer", "phase");
    // A phase of another type becomes empty text and falls through to the refusal.
    std::string text = phase.is_string() ? phase.get<std::string>() : "";
    if (text == "down") e.pointerPhase = PointerPhase::Down;
    else if (text == "move") e.pointerPhase = PointerPhase::Move;
    else if (text == "up") e.pointerPhase = PointerPhase::Up;
    else throw Refusal{"field \"pointer.phase\" must be down, move or up"};
    // Required for "up" too, because apply takes over the mouse position from each pointer event
    // whatever its phase.
    e.position = position(v, "pointer", true);
}

// Pixels moved with no position: what a locked cursor reports.
void readMouseMove(const json& v, Event& e) {
    if (!v.is_object()) throw Refusal{needs("mouse_move", "an object", v)};
    onlyFields(v, "mouse_move", {"x", "y"});
    e.position = position(v, "mouse_move", true);
}

void readCall(const json& v, Event& e) {
    if (!v.is_object()) throw Refusal{needs("call", "an object", v)};
    onlyFields(v, "call", {"object", "method", "arg"});
    const json& object = member(v, "call", "object");
    const json& method = member(v, "call", "method");
    if (!object.is_string() || object.get<std::string>().empty())
        throw Refusal{"field \"call.object\" needs an object path"};
    if (!method.is_string() || method.get<std::string>().empty())
        throw Refusal{"field \"call.method\" needs an operation name"};
    e.object = object.get<std::string>();
    e.method = method.get<std::string>();
    if (auto arg = v.find("arg"); arg != v.end()) {
        // Whole numbers are tested before numbers in general, because is_number holds for both: 3
        // arrives as an int, 3.0 as a float. Without "arg" the event keeps a default MessageArg.
        if (arg->is_string()) e.arg = arg->get<std::string>();
        else if (arg->is_boolean()) e.arg = arg->get<bool>();
        else if (arg->is_number_integer()) e.arg = wholeArgument(*arg);
        else if (arg->is_number()) e.arg = number(*arg, "call.arg");
        else if (arg->is_array()) e.arg = vectorArgument(*arg);
        else throw Refusal{needs("call.arg", "text, a number, a bool or a list of 2 or 3 numbers", *arg)};
    }
}

void readAxes(const json& v, Event& e) {
    if (!v.is_object()) throw Refusal{needs("axis", "an object of axis names and values", v)};
    for (auto it = v.begin(); it != v.end(); ++it) {
        // null is how a script hands an axis back; a number, 0 included, keeps overriding it.
        if (it.value().is_null())
            e.axes.emplace_back(it.key(), std::nullopt);
        else
            e.axes.emplace_back(it.key(), number(it.value(), "axis." + it.key()));
    }
}

// Bounds the memory one joystick entry can ask for. Axis indices run to one less, 63.
constexpr int kMaxScriptedAxes = 64;

int wholeInRange(const json& v, const std::string& field, int low, int high) {
    // Needs a `low` of 0 or more: a whole number beyond the signed 64-bit range wraps to a
    // negative one, and it is the lower bound that refuses it.
    const bool isInRange = v.is_number_integer() && v.get<std::int64_t>() >= low && v.get<std::int64_t>() <= high;
    if (!isInRange)
        throw Refusal{"field \"" + field + "\" needs a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high)};
    return v.get<int>();
}

std::string nameField(const json& v, const std::string& field) {
    if (!v.is_string() || v.get<std::string>().empty()) throw Refusal{"field \"" + field + "\" needs a joystick name"};
    return v.get<std::string>();
}

// {"name", "axes", "guid"?} of the "joysticks" list and of joystick_connect.
RawJoystick readJoystick(const json& v, const std::string& parent) {
    if (!v.is_object()) throw Refusal{needs(parent, "an object", v)};
    onlyFields(v, parent, {"name", "guid", "axes", "controller"});
    RawJoystick joystick;
    joystick.name = nameField(member(v, parent, "name"), parent + ".name");
    const int axes = wholeInRange(member(v, parent, "axes"), parent + ".axes", 0, kMaxScriptedAxes);
    // Each axis starts at 0 and keeps its value until a joystick_axis event moves it.
    joystick.axes.assign(static_cast<std::size_t>(axes), 0.0f);
    if (auto guid = v.find("guid"); guid != v.end()) {
        if (!guid->is_string()) throw Refusal{needs(parent + ".guid", "a text", *guid)};
        joystick.guid = guid->get<std::string>();
    }
    // Any slot marks a game controller here; poll gives it its real one.
    if (auto controller = v.find("controller"); controller != v.end()) {
        if (!controller->is_boolean()) throw Refusal{needs(parent + ".controller", "true or false", *controller)};
        joystick.controllerSlot = controller->get<bool>() ? 0 : -1;
    }
    return joystick;
}

void readJoystickAxis(const json& v, Event& e) {
    if (!v.is_object()) throw Refusal{needs("joystick_axis", "an object", v)};
    onlyFields(v, "joystick_axis", {"joystick", "axis", "value"});
    e.joystick.name = nameField(member(v, "joystick_axis", "joystick"), "joystick_axis.joystick");
    // Checked against the general limit only, as the joystick may not be connected until a later
    // event. apply compares the index with the axes the joystick really has.
    e.rawAxis = wholeInRange(member(v, "joystick_axis", "axis"), "joystick_axis.axis", 0, kMaxScriptedAxes - 1);
    e.value = number(member(v, "joystick_axis", "value"), "joystick_axis.value");
    if (!(e.value >= -1 && e.value <= 1)) throw Refusal{"field \"joystick_axis.value\" needs a number from -1 to 1"};
}

Event readEvent(const json& v, std::size_t index) {
    if (!v.is_object()) throw Refusal{"needs an object, got " + std::string(jsonTypeName(v))};
    Event e;
    e.index = index;
    bool hasFrame = v.contains("frame"), hasTime = v.contains("time");
    // Equal flags mean both or neither, so this one test covers the two mistakes.
    if (hasFrame == hasTime) throw Refusal{"needs exactly one of \"frame\" and \"time\""};
    if (hasFrame) {
        const json& f = v["frame"];
        // Reading as a signed number also refuses frames beyond its range, which wrap to negative
        // values.
        if (!f.is_number_integer() || f.get<long long>() < 0)
            throw Refusal{"field \"frame\" needs a whole number 0 or more"};
        e.frame = f.get<std::int64_t>();
    } else {
        const json& t = v["time"];
        if (!t.is_number() || !(t.get<double>() >= 0)) throw Refusal{"field \"time\" needs a number 0 or more"};
        e.time = t.get<double>();
    }
    int actions = 0;
    // Goes through the fields that are there instead of asking for known ones, so that an unknown
    // field is refused by name and a second action is noticed.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& field = it.key();
        const json& value = it.value();
        if (field == "frame" || field == "time") continue;
        ++actions;
        // The key and button spellings mean the same: either accepts any name parseKeyCode reads,
        // mouse and controller buttons included.
        if (field == "key_down" || field == "button_down") {
            e.kind = Event::Kind::KeyDown;
            e.key = keyField(value, field);
        } else if (field == "key_up" || field == "button_up") {
            e.kind = Event::Kind::KeyUp;
            e.key = keyField(value, field);
        } else if (field == "axis") {
            e.kind = Event::Kind::Axis;
            readAxes(value, e);
        } else if (field == "touch") {
            e.kind = Event::Kind::Touch;
            readTouch(value, e);
        } else if (field == "pointer") {
            e.kind = Event::Kind::Pointer;
            readPointer(value, e);
        } else if (field == "mouse_move") {
            e.kind = Event::Kind::MouseMove;
            readMouseMove(value, e);
        } else if (field == "call") {
            e.kind = Event::Kind::Call;
            readCall(value, e);
        } else if (field == "text") {
            if (!value.is_string()) throw Refusal{needs(field, "a text", value)};
            e.kind = Event::Kind::Text;
            e.text = value.get<std::string>();
        } else if (field == "joystick_axis") {
            e.kind = Event::Kind::JoystickAxis;
            readJoystickAxis(value, e);
        } else if (field == "joystick_connect") {
            e.kind = Event::Kind::JoystickConnect;
            // The field name is passed on as the parent, so a refusal reads
            // "joystick_connect.axes" here and "joysticks.axes" for the list at the top of a
            // document.
            e.joystick = readJoystick(value, field);
        } else if (field == "joystick_disconnect") {
            e.kind = Event::Kind::JoystickDisconnect;
            e.joystick.name = nameField(value, field);
        } else {
            throw Refusal{"field \"" + field + "\" is not an event kind (key_down, key_up, button_down, "
                          "button_up, axis, touch, pointer, mouse_move, call, text, joystick_axis, "
                          "joystick_connect, joystick_disconnect)"};
        }
    }
    // Refuses none as well as several. With two actions the later one has already replaced `kind`,
    // so the event could not carry out both.
    if (actions != 1)
        throw Refusal{"needs exactly one of key_down, key_up, button_down, button_up, axis, touch, pointer, "
                      "mouse_move, call, text, joystick_axis, joystick_connect, joystick_disconnect"};
    return e;
}

}  // namespace

ScriptedInput::ScriptedInput() : m_sourceName("scripted input") {}

// Destroying the stored events needs the full Event type, which is defined in this .cpp.
ScriptedInput::~ScriptedInput() = default;

Result<std::unique_ptr<ScriptedInput>> ScriptedInput::fromFile(const std::filesystem::path& path) {
    auto text = readTextFile(path, FileSizeLimit::kInputScript);
    if (!text) return Result<std::unique_ptr<ScriptedInput>>::failure(text.error());
    // The path becomes the source name that starts the error texts and the log lines during play.
    return fromJson(text.value(), path.string());
}

Result<std::unique_ptr<ScriptedInput>> ScriptedInput::fromJson(std::string_view text, std::string sourceName) {
    using R = Result<std::unique_ptr<ScriptedInput>>;
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& e) {
        return R::failure(jsonSyntaxError(sourceName, text, e));
    } catch (const json::out_of_range& e) {
        return R::failure(jsonNumberError(sourceName, e));
    }
    if (!document.is_object() || !document.contains("events") || !document["events"].is_array())
        return R::failure(sourceName + ": needs an object with a list \"events\"");
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "events" && it.key() != "controllers" && it.key() != "joysticks")
            return R::failure(sourceName + ": field \"" + it.key() + "\" is not known (events, controllers, joysticks)");

    // Filled step by step but handed out only at the end: a refusal further down drops it, so a
    // caller gets a complete script or none.
    auto script = std::make_unique<ScriptedInput>();
    script->m_sourceName = sourceName;
    // These are names only. Each fills a controller slot in poll, ahead of the joysticks marked as
    // game controllers, and gets no axis values there.
    if (auto names = document.find("controllers"); names != document.end()) {
        if (!names->is_array()) return R::failure(sourceName + ": field \"controllers\" needs a list of names");
        for (const json& name : *names) {
            if (!name.is_string()) return R::failure(sourceName + ": field \"controllers\" needs a list of names");
            script->m_controllerNames.push_back(name.get<std::string>());
        }
    }
    if (auto joysticks = document.find("joysticks"); joysticks != document.end()) {
        if (!joysticks->is_array()) return R::failure(sourceName + ": field \"joysticks\" needs a list of joysticks");
        for (std::size_t i = 0; i < joysticks->size(); ++i) {
            try {
                script->m_joysticks.push_back(readJoystick((*joysticks)[i], "joysticks"));
            } catch (const Refusal& refusal) {
                // Entries are counted from 0 in the message, as are the events below.
                return R::failure(sourceName + ": joystick " + std::to_string(i) + ": " + refusal.text);
            }
        }
    }
    const json& events = document["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        try {
            // Events are added in file order, so the index add gives each one equals `i` and log
            // lines during play name the same event as a refusal here would.
            script->add(readEvent(events[i], i));
        } catch (const Refusal& refusal) {
            return R::failure(sourceName + ": event " + std::to_string(i) + ": " + refusal.text);
        }
    }
    return R(std::move(script));
}

void ScriptedInput::add(Event event) {
    // Replaces whatever index the event came with. One count runs across both lists, which lets
    // poll merge them in the order of adding; events added from code after loading simply count
    // on.
    event.index = m_eventCount++;
    // Appended, and put in order once before the next poll: inserting each
    // event at its place made a long script take time quadratic in its size.
    if (event.frame) {
        // Comparing with the last event is enough: as long as no event is earlier than the one
        // before it, the list is in order. Frames 3, 5, 5 need no sorting, while 3, 5, 4 set the
        // flag.
        if (!m_frameEvents.empty() && *event.frame < *m_frameEvents.back().frame) m_isFrameOrderDue = true;
        m_frameEvents.push_back(std::move(event));
    } else {
        if (!m_timeEvents.empty() && event.time < m_timeEvents.back().time) m_isTimeOrderDue = true;
        m_timeEvents.push_back(std::move(event));
    }
}

// Must run before poll looks for due events, since that search stops at the first one not yet due.
// The applied events in front are left in place because m_nextFrameEvent and m_nextTimeEvent are
// indices into the lists.
void ScriptedInput::orderPendingEvents() {
    // Stable over the events not yet applied: file order within one frame or
    // time, and an event added late still waits behind what is due with it.
    if (m_isFrameOrderDue)
        std::stable_sort(m_frameEvents.begin() + static_cast<std::ptrdiff_t>(m_nextFrameEvent), m_frameEvents.end(),
                         [](const Event& a, const Event& b) { return *a.frame < *b.frame; });
    if (m_isTimeOrderDue)
        std::stable_sort(m_timeEvents.begin() + static_cast<std::ptrdiff_t>(m_nextTimeEvent), m_timeEvents.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    m_isFrameOrderDue = m_isTimeOrderDue = false;
}

// The key stays held in each later poll until a release event for it is applied.
void ScriptedInput::press(KeyCode key, std::int64_t frame) {
    Event e;
    e.frame = frame;
    e.kind = Event::Kind::KeyDown;
    e.key = key;
    add(std::move(e));
}

void ScriptedInput::release(KeyCode key, std::int64_t frame) {
    Event e;
    e.frame = frame;
    e.kind = Event::Kind::KeyUp;
    e.key = key;
    add(std::move(e));
}

// Adds text without pressing any key; a press, in turn, adds a typing entry with a key and no
// text.
void ScriptedInput::type(std::string text, std::int64_t frame) {
    Event e;
    e.frame = frame;
    e.kind = Event::Kind::Text;
    e.text = std::move(text);
    add(std::move(e));
}

// The override lasts until another event for the same name replaces it or, with an empty value,
// removes it.
void ScriptedInput::setAxis(const std::string& name, std::optional<float> value, std::int64_t frame) {
    Event e;
    e.frame = frame;
    e.kind = Event::Kind::Axis;
    e.axes.emplace_back(name, value);
    add(std::move(e));
}

// Adds movement only; the mouse position the frame reports is not changed by it.
void ScriptedInput::moveMouse(Vector2 pixels, std::int64_t frame) {
    Event e;
    e.frame = frame;
    e.kind = Event::Kind::MouseMove;
    e.position = pixels;
    add(std::move(e));
}

// Tells that no event is waiting, not that input has stopped: held keys and axis overrides still
// go into later frames. Adding another event makes it false again.
bool ScriptedInput::isFinished() const {
    return m_nextFrameEvent == m_frameEvents.size() && m_nextTimeEvent == m_timeEvents.size();
}

void ScriptedInput::poll(Engine& engine, InputFrame& frame) {
    const std::int64_t frameIndex = engine.time().frameCount();
    // The tolerance keeps "time": 1.5 on the frame that sums to 1.5 at 1/60 s.
    const double now = engine.time().timeAsDouble() + 1e-9;
    orderPendingEvents();

    // Takes what is due up to this frame, not just on it, so events of skipped frames and events
    // added late for a past frame are caught up in this poll.
    std::size_t frameEnd = m_nextFrameEvent;
    while (frameEnd < m_frameEvents.size() && *m_frameEvents[frameEnd].frame <= frameIndex) ++frameEnd;
    std::size_t timeEnd = m_nextTimeEvent;
    while (timeEnd < m_timeEvents.size() && m_timeEvents[timeEnd].time <= now) ++timeEnd;
    // Both runs are in their own order already; interleave them by file order.
    while (m_nextFrameEvent < frameEnd || m_nextTimeEvent < timeEnd) {
        // The lower index goes first, and a run that is used up is never read. Frame events 0 and
        // 3 with time events 1 and 2 are applied as 0, 1, 2, 3.
        bool takeFrame = m_nextTimeEvent == timeEnd ||
                         (m_nextFrameEvent < frameEnd &&
                          m_frameEvents[m_nextFrameEvent].index < m_timeEvents[m_nextTimeEvent].index);
        apply(engine, takeFrame ? m_frameEvents[m_nextFrameEvent++] : m_timeEvents[m_nextTimeEvent++]);
    }

    // A key pressed and released within one poll is no longer held here, but its bit in
    // m_pressedThisFrame still gives the frame one press. Without that bit a quick tap would be
    // lost.
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (m_held.test(k) || m_pressedThisFrame.test(k)) frame.press(static_cast<KeyCode>(k));
    m_pressedThisFrame.reset();
    // Keys and texts go over in the order their events were applied, behind any typing the frame
    // already has.
    frame.typing.insert(frame.typing.end(), std::make_move_iterator(m_typing.begin()),
                        std::make_move_iterator(m_typing.end()));
    // Otherwise the next poll would hand the same entries over again.
    m_typing.clear();
    // The first position gives no movement, as there is nothing to measure from. Going from (10,
    // 10) to (14, 9) gives (4, −1), and several pointer events in one poll count as a single move
    // to the last place.
    if (m_mousePosition) {
        if (m_reportedMousePosition) frame.mouseDelta += *m_mousePosition - *m_reportedMousePosition;
        frame.mousePosition = m_mousePosition;
        m_reportedMousePosition = m_mousePosition;
    }
    frame.mouseDelta += m_mouseMove;
    // Movement belongs to one frame only; kept, it would be repeated in each later one.
    m_mouseMove = {};
    m_touches.emit(frame);
    // Written again in each poll, so an override holds across frames without further events.
    for (const auto& [name, value] : m_axisOverrides) frame.axisOverrides[name] = value;
    frame.joystickNames.insert(frame.joystickNames.end(), m_controllerNames.begin(), m_controllerNames.end());
    for (const RawJoystick& joystick : m_joysticks) {
        // The frame gets its own copy. The slot set below depends on what is connected at the
        // moment and must not stay in m_joysticks, where the number only marks a game controller.
        RawJoystick& listed = frame.joysticks.emplace_back(joystick);
        if (joystick.controllerSlot < 0) continue;
        // A game controller also fills the next slot, with its first axes as
        // the game-controller axes.
        const int slot = static_cast<int>(frame.joystickNames.size());
        // The slot was read before this line makes the list longer: with two names already in it,
        // this joystick gets slot 2.
        frame.joystickNames.push_back(joystick.name);
        listed.controllerSlot = slot;
        // Both limits are needed, since a scripted joystick may have more axes than the controller
        // layout or fewer. Further axes are still found in the joystick's own list.
        for (std::size_t a = 0; a < joystick.axes.size() && a < static_cast<std::size_t>(kControllerAxisCount); ++a)
            frame.setControllerAxis(slot, static_cast<int>(a), joystick.axes[a]);
    }
}

// Changes the stored state and leaves the frame to poll, which writes it once all due events are
// in. Only a call acts at once, on the scene.
void ScriptedInput::apply(Engine& engine, const Event& e) {
    auto keyIndex = static_cast<std::size_t>(e.key);
    switch (e.kind) {
        case Event::Kind::KeyDown:
            // None is an ordinary index in the key sets, so poll would report it as a pressed key.
            if (e.key == KeyCode::None) break;
            m_held.set(keyIndex);
            m_pressedThisFrame.set(keyIndex);
            // Relies on the order of KeyCode, where the keyboard comes before Mouse0: mouse and
            // controller buttons are held but leave no typing entry.
            if (e.key < KeyCode::Mouse0) m_typing.push_back({"", e.key});
            break;
        case Event::Kind::Text:
            if (!e.text.empty()) m_typing.push_back({e.text, KeyCode::None});
            break;
        case Event::Kind::KeyUp:
            m_held.reset(keyIndex);
            break;
        case Event::Kind::Axis:
            // Axes the event does not name keep the override they have.
            for (const auto& [name, value] : e.axes) {
                if (value)
                    m_axisOverrides[name] = *value;
                else if (auto it = m_axisOverrides.find(name); it != m_axisOverrides.end())
                    m_axisOverrides.erase(it);
            }
            break;
        case Event::Kind::Touch:
            switch (e.touchPhase) {
                // readTouch has made sure that this phase and the next carry a position.
                case TouchPhase::Began: m_touches.begin(e.touchId, *e.position); break;
                case TouchPhase::Moved: m_touches.move(e.touchId, *e.position); break;
                // The phase is accepted in a script but changes nothing.
                case TouchPhase::Stationary: break;
                case TouchPhase::Ended: m_touches.end(e.touchId, e.position); break;
                case TouchPhase::Cancelled: m_touches.cancel(e.touchId); break;
            }
            break;
        case Event::Kind::Pointer: {
            m_mousePosition = e.position;
            // The pointer drives the left mouse button and shares its held bit with key events, so
            // a key_up of "mouse 0" also ends a pointer press. A move leaves the button as it is.
            auto button = static_cast<std::size_t>(KeyCode::Mouse0);
            if (e.pointerPhase == PointerPhase::Down) {
                m_held.set(button);
                m_pressedThisFrame.set(button);
            } else if (e.pointerPhase == PointerPhase::Up) {
                m_held.reset(button);
            }
            break;
        }
        case Event::Kind::MouseMove:
            // Several moves due in the same poll add up.
            m_mouseMove += *e.position;
            break;
        case Event::Kind::JoystickAxis: {
            bool isMoved = false;
            // Names need not be unique: each joystick of this name that has the axis is moved, and
            // the warning appears only when there was none.
            for (RawJoystick& joystick : m_joysticks)
                if (joystick.name == e.joystick.name && static_cast<std::size_t>(e.rawAxis) < joystick.axes.size()) {
                    joystick.axes[static_cast<std::size_t>(e.rawAxis)] = e.value;
                    isMoved = true;
                }
            if (!isMoved)
                engine.log().warning(m_sourceName + ": event " + std::to_string(e.index) + ": no joystick \"" +
                                     e.joystick.name + "\" with an axis " + std::to_string(e.rawAxis) +
                                     " is connected");
            break;
        }
        case Event::Kind::JoystickConnect:
            m_joysticks.push_back(e.joystick);
            break;
        case Event::Kind::JoystickDisconnect:
            // Removes each joystick of that name; an unknown name is no error. Slots are dealt out
            // anew in poll, so a game controller listed behind a removed one moves down a slot.
            std::erase_if(m_joysticks, [&](const RawJoystick& j) { return j.name == e.joystick.name; });
            break;
        case Event::Kind::Call: {
            std::string place = m_sourceName + ": event " + std::to_string(e.index) + ": ";
            // Looked up when the event is due and not on loading, so a script can call objects
            // that appear during play.
            GameObject* target = engine.scene().findByPath(e.object);
            if (!target) {
                engine.log().error(place + "no object at \"" + e.object + "\" for the call of " + e.method);
                // A missing object is logged and the script plays on, as it does when no component
                // takes the call.
                break;
            }
            if (target->sendMessage(e.method, e.arg) == 0)
                engine.log().warning(place + "no component of \"" + e.object + "\" took the call of " + e.method);
            break;
        }
    }
}
