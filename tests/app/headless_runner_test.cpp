/*
 * Runs the headless game end to end against small scenes written into a temporary folder, and
 * checks the exit status, the error text, the JSON report, the trace and the saved pictures. The
 * fixture registers two probe components, writes the scene files and hands out ready options; a
 * test adjusts those, calls run, then reads the report from a file or from the captured output.
 * Refusals are table-driven: one table alters the options passed to runHeadless, the other goes
 * through the command line and looks for the option's name on stderr. The demo test stands apart,
 * as it loads the scene "demo" without the fixture's folder or registry.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli.h"
#include "app/headless_runner.h"
#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/settings_store.h"
#include "platform/fields/field_codec.h"
#include "platform/platform_components.h"
#include "platform/scenes/component_registry.h"
#include "scene/debug_tools.h"
#include "support/headless_world.h"

namespace {

// Counts its frames, stores a setting when it starts and logs on one frame.
class Counter : public Component {
public:
    DRONESIM_COMPONENT(Counter)
    Color tint = Color::white();
    // The scene file gives this as an object name; "Base" is written there and "Base" comes back
    // in the report.
    Ref<GameObject> target;
    // The frame count at which update logs. With the default 0 nothing is logged, because updates
    // is already 1 at the first comparison.
    int logAt = 0;

    // Counts from 1 while frames count from 0, so "update 3" is logged on frame 2.
    int updates = 0;
    int bumps = 0;

    // Each Counter in a scene stores the same value, so two of them in "tiny" still leave a single
    // "visits" entry of 1.5 in the report.
    void start() override { engine().settings().setFloat("visits", 1.5f); }
    void update() override {
        // The increment comes before the comparison and happens on every update, whether or not a
        // line is logged. Passing the object makes the log entry carry its path.
        if (++updates == logAt) log().info("update " + std::to_string(updates), gameObject());
    }
    void Bump() { ++bumps; }
};

// Ties the JSON names to the members. The scenes set tint, target and logAt through field, while
// updates and bumps are declared with state and are expected in the report beside them. Naming
// Bump as a method lets a script's "call" event or a button's onClick reach it. A renamed entry
// must be renamed in the scenes and the expected reports too.
const ComponentType& Counter::type() {
    static const ComponentType t = ComponentType::define<Counter, Component>("Counter")
                                       .field("tint", &Counter::tint)
                                       .field("target", &Counter::target)
                                       .field("logAt", &Counter::logAt)
                                       .state("updates", &Counter::updates)
                                       .state("bumps", &Counter::bumps)
                                       .method("Bump", &Counter::Bump);
    return t;
}

// Draws from the scene's random generator.
class Dice : public Component {
public:
    DRONESIM_COMPONENT(Dice)
    float roll = 0;
    // Drawn once at start, so the value depends on the seed and on how many draws came before it
    // in the run.
    void start() override { roll = engine().random().range(0.0f, 1.0f); }
};

const ComponentType& Dice::type() {
    // Declaring roll as state puts it in the report, which is how a different seed becomes visible
    // there.
    static const ComponentType t = ComponentType::define<Dice, Component>("Dice").state("roll", &Dice::roll);
    return t;
}

// Gives each test its own folder and component registry, so the files of one test can't reach
// another. The scenes "tiny" and "drop" are ready for use by name; a test that needs something
// else writes its own file and passes the path.
class HeadlessRun : public ::testing::Test {
protected:
    HeadlessRun() {
        // The probes must be registered under the type names the scenes use, before a scene is
        // loaded: an unregistered type ends the run with "unknown component type".
        m_registry.add<Counter>();
        m_registry.add<Dice>();
        m_registry.add<DebugTools>();
        registerPlatformComponents(m_registry);
        std::filesystem::create_directories(scenes());
        // Names are looked up in this list. The order matters to the test that expects "(the
        // scenes: tiny, drop)", and a scene absent from it has to be given by its path.
        write(scenes() / "index.json", R"({"scenes": ["tiny", "drop"]})");
        // Covers what a report includes and leaves out: a marked child below a moved parent, an
        // unmarked object, a visible text and a text on an inactive object.
        write(scenes() / "tiny.json", R"({"objects": [
          {"name": "Base", "position": [1, 0, 0], "children": [
            {"name": "Counter", "position": [0, 2, 0], "euler": [0, 90, 0], "report": true,
             "components": [{"type": "Counter", "tint": [1, 0.5, 0], "target": "Base", "logAt": 3}]}]},
          {"name": "Quiet", "components": [{"type": "Counter"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Speed", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "12 km/h"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text", "text": "-"}]}]}]})");
        // Nothing here is marked for the report. The Box gets in through its Rigidbody, and its
        // Dice makes the outcome depend on the seed.
        write(scenes() / "drop.json", R"({"objects": [
          {"name": "Ground", "components": [{"type": "PlaneCollider"}]},
          {"name": "Box", "position": [0, 3, 0], "euler": [10, 20, 30],
           "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "Dice"}]}]})");
    }

    std::filesystem::path scenes() const { return m_folder.path() / "assets" / "scenes"; }
    std::filesystem::path file(const std::string& name) const { return m_folder.path() / name; }
    // Replaces an existing file but creates no folders, so the parent folder must be there
    // already. Binary mode keeps line ends as given, which matters where texts are compared
    // exactly.
    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // A file that can't be opened reads as an empty string, so a missing report shows up as a
    // failed comparison or a parse error.
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The options point at this fixture's registry rather than copying it, so they must not
    // outlive the test. Without a reportPath the report lands in `printed`.
    HeadlessRunOptions options(const std::string& scene, int frames) const {
        HeadlessRunOptions o;
        o.scene = scene;
        o.frames = frames;
        o.assetsFolder = m_folder.path() / "assets";
        o.registry = &m_registry;
        o.logToConsole = false;
        return o;
    }
    // Runs and returns the exit status; the error text lands in `errors`.
    int run(const HeadlessRunOptions& o) {
        // Fresh streams for each run: errors and printed hold the latest run alone, so a test that
        // compares runs has to copy the text in between.
        std::ostringstream out, err;
        int status = runHeadless(o, out, err);
        errors = err.str();
        printed = out.str();
        return status;
    }

    std::string errors;
    std::string printed;

private:
    TempFolder m_folder;
    ComponentRegistry m_registry;
};

}  // namespace

TEST_F(HeadlessRun, ReportsWhatTheSceneAndScriptImply) {
    // One call on frame 1, hence "bumps": 1 in the report.
    write(file("script.json"), R"({"events": [{"frame": 1, "call": {"object": "Base/Counter", "method": "Bump"}}]})");
    HeadlessRunOptions o = options("tiny", 5);
    // A quarter of a second is exact in binary, so five frames add up to exactly 1.25 and the time
    // can be compared as text.
    o.frameSeconds = 0.25;
    o.inputScript = file("script.json");
    o.reportPath = file("report.json").string();
    ASSERT_EQ(run(o), kExitSuccess) << errors;

    // Parsing and dumping again gives the layout of the JSON library with an indent of 2, so the
    // comparison covers number format and line ends as well as values. The position is in world
    // space: Base at (1, 0, 0) plus the child's (0, 2, 0) gives (1, 2, 0). The three-number tint
    // gains an alpha of 1. Quiet is missing because it is not marked, and Hidden because it is
    // inactive.
    const std::string expected = SceneJson::parse(R"({
      "frames": 5, "time": 1.25, "scene": "tiny",
      "log": [{"frame": 2, "level": "info", "text": "update 3", "object": "Base/Counter"}],
      "objects": {"Base/Counter": {
        "active": true, "active_in_hierarchy": true,
        "position": [1.0, 2.0, 0.0], "euler": [0.0, 90.0, 0.0],
        "velocity": [0.0, 0.0, 0.0], "angular_velocity": [0.0, 0.0, 0.0],
        "components": {"Counter": {"enabled": true, "tint": [1.0, 0.5, 0.0, 1.0], "target": "Base", "logAt": 3,
                                   "updates": 5, "bumps": 1}}}},
      "texts": {"Canvas/Speed": "12 km/h"}, "settings": {"visits": 1.5}, "ads_requested": 0})").dump(2) + "\n";
    EXPECT_EQ(read(file("report.json")), expected);
    // With a report path set, nothing goes to the output stream.
    EXPECT_TRUE(printed.empty());
}

// A script's pointer pixels hit the widget they hit in the default window
// (1280 x 720): a button in the top-right corner is there, not 640 pixels
// further right where a full-HD screen would put it.
TEST_F(HeadlessRun, ScriptedPointersUseTheWindowsPixels) {
    // Anchors and pivot at (1, 1) with a size of 100 put the button at x 1180 to 1280 and y 620 to
    // 720, so the pointer at (1230, 670) hits its middle. On a screen 1920 wide it would begin at
    // x 1820 and the click would miss.
    write(scenes() / "corner.json", R"({"objects": [
      {"name": "Counter", "report": true, "components": [{"type": "Counter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Corner", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Counter", "component": "Counter", "method": "Bump"}]}]}]}]})");
    write(file("click.json"), R"({"events": [
      {"frame": 1, "pointer": {"phase": "down", "x": 1230, "y": 670}},
      {"frame": 2, "pointer": {"phase": "up", "x": 1230, "y": 670}}]})");
    // Passed as a path because "corner" is not in index.json.
    HeadlessRunOptions o = options((scenes() / "corner.json").string(), 4);
    o.inputScript = file("click.json");
    o.reportPath = file("report.json").string();
    ASSERT_EQ(run(o), kExitSuccess) << errors;
    const SceneJson report = SceneJson::parse(read(file("report.json")));
    EXPECT_EQ(report["objects"]["Counter"]["components"]["Counter"]["bumps"], 1);
}

TEST_F(HeadlessRun, ADamagedSettingsFileIsWarnedAboutInTheReportLog) {
    std::filesystem::create_directories(file("data"));
    // The text breaks off after the key, so it can't be parsed as JSON.
    write(file("data") / "settings.json", "{\"TRAVOLK\": ");
    // One frame keeps the Counter's own line out of the log, as that comes with its third update.
    HeadlessRunOptions o = options("tiny", 1);
    o.dataFolder = file("data");
    o.reportPath = file("report.json").string();
    ASSERT_EQ(run(o), kExitSuccess) << errors;
    const SceneJson report = SceneJson::parse(read(file("report.json")));
    const SceneJson& first = report.at("log").at(0);
    EXPECT_EQ(first.at("level"), "warning");
    EXPECT_EQ(first.at("text"), "Settings file '" + (file("data") / "settings.json").string() +
                                    "' is damaged (not valid JSON); it is kept as it is until a setting changes");
}

TEST_F(HeadlessRun, RepeatsByteForByteAndFollowsTheSeed) {
    // Events can be placed by frame or by time in seconds; this script mixes both.
    write(file("keys.json"), R"({"events": [{"frame": 2, "key_down": "I"}, {"time": 0.2, "key_up": "I"}]})");
    // Returns a copy of the printed report, since the next run overwrites `printed`.
    auto reportOf = [&](std::uint64_t seed) {
        HeadlessRunOptions o = options("drop", 40);
        o.inputScript = file("keys.json");
        o.seed = seed;
        EXPECT_EQ(run(o), kExitSuccess) << errors;
        return printed;
    };
    const std::string first = reportOf(7);
    EXPECT_EQ(reportOf(7), first);
    // Guards the check above: if the seed never reached the report, two runs with the same seed
    // would match without proving anything.
    EXPECT_NE(reportOf(8), first);

    // Objects with a body are reported without being marked, with their motion.
    SceneJson report = SceneJson::parse(first);
    ASSERT_TRUE(report["objects"].contains("Box")) << first;
    EXPECT_FALSE(report["objects"].contains("Ground"));
    // Index 1 is the vertical part; below zero means the Box is still moving down after 40 frames.
    EXPECT_LT(report["objects"]["Box"]["velocity"][1].get<double>(), 0);
    EXPECT_TRUE(report["objects"]["Box"]["components"].contains("Rigidbody"));
}

// The trace follows the run frame by frame: a falling box and a marked
// object without a body, one line per frame, the last line where the
// report leaves them.
TEST_F(HeadlessRun, TracesTheReportedObjectsAfterEveryFrame) {
    // Two objects share the name Marker on purpose: the second is reported as "Marker#2".
    write(scenes() / "both.json", R"({"objects": [
      {"name": "Ground", "components": [{"type": "PlaneCollider"}]},
      {"name": "Box", "position": [0, 3, 0], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
      {"name": "Marker", "report": true, "position": [4, 5, 6]},
      {"name": "Marker", "report": true}]})");
    // The run must end before the box lands, because its height has to drop on every frame. 30
    // frames of 0.02 s make 0.6 s, in which a fall at 9.8 m/s² covers about 1.8 of the 3 units.
    HeadlessRunOptions o = options((scenes() / "both.json").string(), 30);
    o.frameSeconds = 0.02;
    o.reportPath = file("report.json").string();
    o.tracePath = file("trace.jsonl").string();
    ASSERT_EQ(run(o), kExitSuccess) << errors;

    std::vector<SceneJson> lines;
    std::istringstream trace(read(file("trace.jsonl")));
    for (std::string line; std::getline(trace, line);) lines.push_back(SceneJson::parse(line));
    ASSERT_EQ(lines.size(), 30u);
    double height = 3;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SceneJson& line = lines[i];
        EXPECT_EQ(line["frame"], static_cast<int>(i));
        // A line carries the time at the end of its frame: frame 0 says 0.02 and frame 29 says
        // 0.6.
        EXPECT_NEAR(line["time"].get<double>(), 0.02 * static_cast<double>(i + 1), 1e-6);
        // Box, Marker and Marker#2; the Ground has neither a body nor a mark.
        EXPECT_EQ(line["objects"].size(), 3u) << line.dump();
        EXPECT_EQ(line["objects"]["Marker"]["position"], SceneJson::parse("[4.0, 5.0, 6.0]"));
        EXPECT_EQ(line["objects"]["Marker#2"]["velocity"], SceneJson::parse("[0.0, 0.0, 0.0]"));
        const double y = line["objects"]["Box"]["position"][1].get<double>();
        // The first comparison is with the starting height 3, so the box must already have moved
        // within frame 0.
        EXPECT_LT(y, height) << "frame " << i;
        height = y;
    }
    const SceneJson report = SceneJson::parse(read(file("report.json")));
    // Compared exactly, not within a tolerance: the last trace line and the report must describe
    // the same moment.
    for (const char* key : {"position", "velocity"})
        EXPECT_EQ(lines.back()["objects"]["Box"][key], report["objects"]["Box"][key]) << key;
}

namespace {

struct BadRun {
    const char* name;
    // Changes otherwise valid options so that one thing is wrong. The second argument writes a
    // file with the given name and text and returns its path.
    std::function<void(HeadlessRunOptions&, const std::function<std::filesystem::path(const std::string&, const std::string&)>&)> setUp;
    int status;
    std::string message;   // part of the error text
};

// GoogleTest finds this through the type's namespace and shows the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const BadRun& run, std::ostream* out) { *out << run.name; }

// Data that can't be used is expected to end in kExitBadData, option values out of range in
// kExitUsage. The limits are picked from the number types: 1e-300 added to a running clock changes
// nothing in a double, 1e39 is above the largest float (about 3.4e38), and 4294967296 is 2^32, one
// more than 32 bits hold. In "broken.json:1:14" the 14 is the column of the brace that closes too
// early.
const BadRun kBadRuns[] = {
    {"SceneWithAnUnknownComponent",
     [](auto& o, auto& put) { o.scene = put("broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Thruster"}]}]})").string(); },
     kExitBadData, "broken.json: object 'X', component 'Thruster': unknown component type"},
    {"SceneThatIsNotJson", [](auto& o, auto& put) { o.scene = put("broken.json", "{\"objects\": [}").string(); },
     kExitBadData, "broken.json:1:14: not valid JSON"},
    {"SceneNotInTheList", [](auto& o, auto&) { o.scene = "nowhere"; }, kExitBadData,
     "no scene 'nowhere' in the scene list"},
    {"SceneNotInTheListNamesTheScenes", [](auto& o, auto&) { o.scene = "tinny"; }, kExitBadData,
     "(the scenes: tiny, drop)"},
    {"MissingSceneFile", [](auto& o, auto&) { o.scene = "/no/such/scene.json"; }, kExitBadData, "/no/such/scene.json"},
    {"ScriptThatIsNotJson", [](auto& o, auto& put) { o.inputScript = put("script.json", "{\"events\": [{]}"); },
     kExitBadData, "script.json"},
    {"ScriptWithABadKey", [](auto& o, auto& put) { o.inputScript = put("script.json", R"({"events": [{"frame": 0, "key_down": "NoSuchKey"}]})"); },
     kExitBadData, "script.json"},
    {"ZeroFrameDuration", [](auto& o, auto&) { o.frameSeconds = 0; }, kExitUsage, "--dt"},
    {"NegativeFrames", [](auto& o, auto&) { o.frames = -1; }, kExitUsage, "--frames"},
    {"FrameDurationThatStallsTheClock", [](auto& o, auto&) { o.frameSeconds = 1e-300; }, kExitUsage, "--dt"},
    {"FrameDurationBeyondAFloat", [](auto& o, auto&) { o.frameSeconds = 1e39; }, kExitUsage, "--dt"},
    {"SeedBeyond32Bits", [](auto& o, auto&) { o.seed = 4294967296u; }, kExitUsage, "--seed"},
    {"UnknownAdvertProvider", [](auto& o, auto&) { o.ads = "loud"; }, kExitUsage, "--ads"},
    {"TraceInAFolderThatIsMissing", [](auto& o, auto&) { o.tracePath = "/no/such/folder/trace.jsonl"; }, kExitBadData,
     "cannot write the trace to '/no/such/folder/trace.jsonl'"},
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one from HeadlessRun.
class HeadlessRunErrors : public HeadlessRun, public ::testing::WithParamInterface<BadRun> {};

}  // namespace

TEST_P(HeadlessRunErrors, ExitWithAStatusAndAMessageAndNoReport) {
    HeadlessRunOptions o = options("tiny", 3);
    o.reportPath = file("report.json").string();
    // Runs after the report path is set, so a case starts from options that would otherwise
    // produce a report.
    GetParam().setUp(o, [&](const std::string& name, const std::string& text) {
        write(file(name), text);
        return file(name);
    });
    EXPECT_EQ(run(o), GetParam().status);
    EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
    // The first line break must also be the last character, so the message is exactly one line.
    // The check above rules out an empty text, for which both sides here would be npos.
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
    EXPECT_FALSE(std::filesystem::exists(file("report.json")));
}

// The case name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HeadlessRunErrors, ::testing::ValuesIn(kBadRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessRun, CommandLineHandsEveryOptionToTheRunner) {
    write(file("walls.json"), R"({"objects": [{"name": "Wall", "report": true, "position": [0, 1, 0]}]})");
    write(file("empty.json"), R"({"events": []})");
    const std::string report = file("out.json").string();
    const std::string assets = (scenes().parent_path()).string();
    const std::string scene = file("walls.json").string();
    const std::string script = file("empty.json").string();
    // These strings own the characters argv points into, so the vector must not change once argv
    // is filled.
    std::vector<std::string> args = {"dronesim", "run", "--headless", "--scene", scene, "--frames", "3", "--dt", "0.5",
                                     "--input", script, "--report", report, "--seed", "4", "--assets", assets,
                                     "--trace", file("trace.jsonl").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ASSERT_EQ(runCli(static_cast<int>(argv.size()), argv.data()), kExitSuccess);

    SceneJson written = SceneJson::parse(read(report));
    EXPECT_EQ(written["frames"], 3);
    // Three frames of 0.5 s; both values are exact in binary.
    EXPECT_EQ(written["time"], 1.5);
    // A scene given by path is reported under its file name without folder and extension.
    EXPECT_EQ(written["scene"], "walls");
    EXPECT_EQ(written["objects"]["Wall"]["position"], SceneJson::parse("[0.0, 1.0, 0.0]"));
    const std::string trace = read(file("trace.jsonl"));
    // One line break per frame, the last line included.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 3) << trace;

    // Without --headless there is nothing to run yet.
    std::vector<char*> windowed = {argv[0], argv[1], argv[3], argv[4], argv[5], argv[6]};
    // The list leaves out argv[2], the --headless flag, and keeps the scene and the frame count,
    // so the missing flag is the one difference that matters here.
    EXPECT_EQ(runCli(static_cast<int>(windowed.size()), windowed.data()), kExitUsage);
}

TEST_F(HeadlessRun, ScreenshotsGoToThePicturesFolderOrAFreshOneNeverTheUsers) {
    write(scenes() / "shots.json", R"({"objects": [{"name": "Debug", "components": [{"type": "DebugTools", "superSize": 1}]}]})");
    write(file("shoot.json"), R"({"events": [{"frame": 0, "key_down": "Delete"}, {"frame": 1, "key_down": "Return"}]})");
    const std::filesystem::path users = file("users-pictures");
    const char* saved = std::getenv("DRONESIM_PICTURES_DIR");
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    const std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("DRONESIM_PICTURES_DIR", users.c_str(), 1);
    // With an error code the iterator doesn't throw on a missing folder but is at its end at once,
    // so a folder that was never created counts as empty.
    auto pictures = [](const std::filesystem::path& folder) {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            names.push_back(entry.path().filename().string());
        return names;
    };

    HeadlessRunOptions o = options(file("assets/scenes/shots.json").string(), 3);
    o.inputScript = file("shoot.json");
    // EXPECT rather than ASSERT for both runs: an early return would skip restoring the
    // environment variable below, and later tests in this process would see the changed value.
    EXPECT_EQ(run(o), kExitSuccess) << errors;
    EXPECT_NE(printed.find("Screenshot_"), std::string::npos) << printed;
    o.picturesFolder = file("chosen");
    EXPECT_EQ(run(o), kExitSuccess) << errors;
    // A variable that was not set before is removed rather than set to an empty text.
    if (old) ::setenv("DRONESIM_PICTURES_DIR", old->c_str(), 1); else ::unsetenv("DRONESIM_PICTURES_DIR");

    EXPECT_TRUE(pictures(users).empty());
    const std::vector<std::string> chosen = pictures(file("chosen"));
    // Just the second run was given this folder, and its two key presses leave one picture.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(chosen[0].starts_with("Screenshot_") && chosen[0].ends_with(".png")) << chosen[0];
}

TEST(HeadlessDemo, TheDemoSceneLoadsByNameAndMoves) {
    HeadlessRunOptions o;
    o.scene = "demo";
    // The turn of 20 degrees expected below is one second's worth, so it relies on the default
    // frame lasting about 1/60 s.
    o.frames = 60;
    o.logToConsole = false;
    std::ostringstream out, err;
    ASSERT_EQ(runHeadless(o, out, err), kExitSuccess) << err.str();
    SceneJson report = SceneJson::parse(out.str());
    EXPECT_EQ(report["scene"], "demo");
    EXPECT_TRUE(report["log"].empty()) << report["log"].dump();
    EXPECT_EQ(report["texts"]["Canvas/Title"], "dronesim demo   F3 debug view   F11 full screen");
    // 20 degrees a second about the world's up axis, from the scene's 0.
    EXPECT_NEAR(report["objects"]["Quadcopter"]["euler"][1].get<double>(), 20, 0.5) << report["objects"].dump();
}

namespace {

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    const char* option;   // named in the message
};

// Shows the case name in failure messages, as for BadRun.
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

class CommandLineRefusals : public ::testing::TestWithParam<CommandLineCase> {};

// Must stay above kRefusals: runWith reads it while that table is being initialised, and globals
// in one source file are initialised in the order they are defined.
const std::vector<std::string> kRun = {"dronesim", "run", "--headless", "--scene", "quad_test"};

std::vector<std::string> runWith(std::vector<std::string> extra) {
    std::vector<std::string> args = kRun;
    // Adds a valid frame count unless the case brings its own, so the refusal comes from the
    // option under test. {"--dt", "nan"} becomes --frames 1 --dt nan, while {"--frames", ""} stays
    // as it is.
    if (std::find(extra.begin(), extra.end(), "--frames") == extra.end()) extra.insert(extra.begin(), {"--frames", "1"});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The large values sit one past a limit: 2147483648 is the largest int plus 1, then come 2^32 and
// 2^64. The last cases are written out in full because they concern the windowed game, with and
// without the word "play".
const CommandLineCase kRefusals[] = {
    {"EmptyFrames", runWith({"--frames", ""}), "--frames"},
    {"FramesInFloatNotation", runWith({"--frames", "1e3"}), "--frames"},
    {"FramesBeyondAnInt", runWith({"--frames", "2147483648"}), "--frames"},
    {"FrameDurationThatStallsTheClock", runWith({"--dt", "1e-300"}), "--dt"},
    {"FrameDurationBeyondAFloat", runWith({"--dt", "1e39"}), "--dt"},
    {"FrameDurationNotANumber", runWith({"--dt", "nan"}), "--dt"},
    {"NegativeSeed", runWith({"--seed", "-1"}), "--seed"},
    {"SeedOf2To32", runWith({"--seed", "4294967296"}), "--seed"},
    {"SeedOf2To64", runWith({"--seed", "18446744073709551616"}), "--seed"},
    {"PlayFramesBelowMinusOne", {"dronesim", "play", "--frames", "-2"}, "--frames"},
    {"PlayScaleZero", {"dronesim", "play", "--scale", "0"}, "--scale"},
    {"PlayEmptyScale", {"dronesim", "play", "--scale", ""}, "--scale"},
    {"PlayWindowWidthZero", {"dronesim", "--width", "0"}, "--width"},
};

}  // namespace

TEST_P(CommandLineRefusals, ExitWithTheUsageStatusNamingTheOption) {
    // A copy, because argv needs writable characters and the parameter is const.
    std::vector<std::string> args = GetParam().args;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    const int status = runCli(static_cast<int>(argv.size()), argv.data());
    // Ends the capture before anything is checked, so stderr works normally again whatever the
    // outcome.
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kExitUsage) << message;
    EXPECT_NE(message.find(GetParam().option), std::string::npos) << message;
}

// The prefix "Cases" is used twice in this file without a clash, as the full test name also
// contains the suite's name.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });
