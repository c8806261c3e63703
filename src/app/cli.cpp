/*
 * Turns the command line into one action of the program and an exit status. The subcommands and
 * their options are declared with CLI11 and bound to local variables, which the parse then fills;
 * validators check number texts during that parse, before a value is stored. Once the parse
 * succeeds, the folder and script strings are copied into the option struct of the chosen command,
 * and runHeadless or runPlay does the work and supplies the status. The version command finishes
 * inside the parse instead, from its callback. The argument list has to be completed with the
 * default command and then reversed before it is parsed.
 */
#include "app/cli.h"

#include "app/play_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/headless_runner.h"
#include "app/record_tools.h"
#include "platform/scenes/asset_folder.h"

namespace {

// Linux answers with the path of the running binary itself. Where that link cannot be read, argv0
// is made absolute against the current directory instead. If argv0 is null as well, the path stays
// empty and so does the returned folder.
std::filesystem::path executableFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

// CLI11 reads '' as 0 and lets a negative or too large unsigned value wrap,
// so each number's text is checked against its documented range first.
CLI::Validator wholeNumberFrom(long long lowest, long long highest) {
    // The range text is built once and used twice, in the refusal message and as the validator's
    // description in the help. The lambda captures by value because CLI11 keeps and calls it long
    // after this function has returned.
    const std::string range = std::to_string(lowest) + " to " + std::to_string(highest);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // The whole text must be consumed: "5x" stops at the x and "1.5" at the point, so both
            // are refused. A number too big for long long comes back as an error, not as a wrapped
            // value. With a range from -1, "-1" passes and "-2" does not.
            if (text.empty() || error != std::errc() || stop != end || value < lowest || value > highest)
                return "needs a whole number from " + range + ", got '" + text + "'";
            // CLI11 takes an empty result as acceptance and any other text as the error message.
            return {};
        },
        range);
}

// The counterpart of wholeNumberFrom for fractions, with both ends of the range allowed.
CLI::Validator secondsFrom(double lowest, double highest) {
    // A stream prints 0.0001 as "0.0001", where std::to_string would give "0.000100" in the help
    // and the messages.
    auto shown = [](double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    const std::string range = shown(lowest) + " to " + shown(highest);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // The range test is written as a negated "inside" because from_chars also reads "nan".
            // Both comparisons are false for it, so the negation refuses it; testing for "below or
            // above" would let it through.
            if (text.empty() || error != std::errc() || stop != end || !(value >= lowest && value <= highest))
                return "needs a number of seconds from " + range + ", got '" + text + "'";
            return {};
        },
        range);
}

// Upper bound for options that have no tighter limit of their own, so that the checked number fits
// an int.
constexpr long long kMaxInt = std::numeric_limits<int>::max();

// The help prints this text as it stands, so its line breaks and indentation are the layout. A
// closing parenthesis directly followed by a double quote would end the literal early. Nothing
// here is generated: a change to the script, report or trace format has to be repeated by hand.
const char* const kRunFooter = R"(Scenes:
  NAME is a scene of the scene list (assets/scenes/index.json), or the path
  of a scene file (it contains a '/' or ends in ".json").
  The asset folder is DRONESIM_ASSETS_DIR if set, else the source tree's
  assets/ when present, else assets/ beside the executable.

Input script (--input), events in any order, each at a 0-based "frame" or a
"time" in seconds:
  {"events": [{"frame": 0, "key_down": "I"}, {"frame": 120, "key_up": "I"},
              {"time": 1.5, "axis": {"Horizontal_UpDown": -1.0}},
              {"frame": 10, "button_down": "joystick button 0"},
              {"frame": 30, "touch": {"id": 0, "phase": "began", "x": 100, "y": 200}},
              {"frame": 40, "pointer": {"phase": "down", "x": 640, "y": 360}},
              {"frame": 45, "mouse_move": {"x": 12, "y": -4}},
              {"frame": 50, "call": {"object": "Recorder", "method": "StartRecording"}},
              {"frame": 55, "call": {"object": "Dial", "method": "setValue", "arg": [0.5, -1]}},
              {"frame": 60, "text": "typed into the focused text field"},
              {"frame": 70, "joystick_axis": {"joystick": "Radio", "axis": 2, "value": 0.5}},
              {"frame": 80, "joystick_connect": {"name": "Pad", "axes": 6}},
              {"frame": 90, "joystick_disconnect": "Radio"}],
   "joysticks": [{"name": "Radio", "axes": 8}]}
  A call's optional "arg" is a text, a number, a bool, or a list of 2 or 3
  numbers for an operation that takes a 2- or 3-vector. "joysticks" are plain
  joysticks (a radio transmitter) connected from the start ("controller": true
  makes one a game controller too); joystick_axis moves one of their raw axes
  (-1 to 1).

Report (JSON; keys stay, new ones may be added):
  frames, time (game seconds), scene, log [{frame, level, text, object?}],
  objects {path: {active, active_in_hierarchy, position, euler (world),
                  velocity, angular_velocity, components {type: {enabled, fields}}}}
    (every object with a Rigidbody and every object the scene marks "report": true),
  texts {path: text}, settings {key: value}, ads_requested,
  paused (true, only when the run ends paused: Escape or controller Start
  in a flight; game time stands still then, so events meant for a paused
  game go by "frame").
  References read as object paths, vectors and colours as arrays.

Trace (--trace FILE): one JSON object a line, after every frame,
  {"frame": f, "time": seconds, "objects": {path: {"position": [x, y, z],
                                                  "velocity": [x, y, z]}}}
  f is the 0-based frame just run, as in an input script; the objects are
  the report's, as they were then.

Stored settings, documents and screenshots go to fresh temporary folders
unless --data-dir / --documents-dir / --pictures-dir name them, so runs
repeat exactly. The scene "demo" (assets/scenes/demo.json) shows everything
the renderer draws.

Exit status: 0 done; 1 bad scene, scene list, input settings or script, or
the report or the trace cannot be written; 2 bad command line.)";

}  // namespace

int runCli(int argc, char** argv) {
    CLI::App app{"dronesim - a quadcopter flight simulator: fly, race the gates, record and replay flights."};
    // Zero subcommands must be allowed, since a bare "dronesim" opens the game window.
    app.require_subcommand(0, 1);
    app.footer("Commands:\n"
               "  dronesim [play] [--scene NAME] [--frames N --screenshot FILE] [--data-dir D]\n"
               "               [--documents-dir D] [--pictures-dir D]   open the game window\n"
               "  dronesim run --headless --scene NAME --frames N [--dt S] [--input script.json]\n"
               "               [--report out.json] [--seed K]   run a scene without a window, report as JSON\n"
               "               (N 0 or more, S from 0.0001 to 10 seconds, K from 0 to 4294967295)\n"
               "  dronesim version\n"
               "Run 'dronesim run --help' for the scene, input script and report formats and exit statuses.");

    // CLI11 holds references to these variables and writes to them during the parse, so they must
    // live until it is done. Values they hold now are the defaults, and capture_default_str copies
    // them into the help at the moment it is called.
    PlayOptions playOptions;
    std::string playInput, playData, playDocuments, playPictures;
    auto* play = app.add_subcommand("play", "Open the game window (the default).");
    play->add_option("--scene", playOptions.scene,
                     "Scene name from the scene list, \"demo\", or path of a scene file (default: the first of the list)");
    play->add_option("--frames", playOptions.frames, "Quit after this many frames (default: -1, play until closed)")
        ->check(wholeNumberFrom(-1, kMaxInt));
    play->add_option("--screenshot", playOptions.screenshotPath, "Write a PNG of the last frame to this file");
    // The check only demands a positive int. An oversized factor is meant to be lowered with a
    // warning, so it is not refused here.
    play->add_option("--scale", playOptions.screenshotScale,
                     "Screenshot size as a multiple of the window; above what the renderer can make "
                     "(16384 pixels a side, 64 megapixels) it is lowered, with a warning")
        ->capture_default_str()
        ->check(wholeNumberFrom(1, kMaxInt));
    play->add_option("--input", playInput, "Input script played on top of the real devices");
    play->add_flag("--fullscreen", playOptions.isFullscreen, "Start in fullscreen (F11 toggles)");
    play->add_option("--ads", playOptions.ads, "Advert provider: none (log only) or demo (placeholder card)")
        ->capture_default_str();
    play->add_flag("--demo-pilot", playOptions.demoPilot, "The demo pilot flies the player's drone through the gates");
    play->add_flag("--handheld", playOptions.handheld,
                   "Run as on a phone or tablet: the touch controls show (also on a touch screen by itself)");
    play->add_option("--draw-hash", playOptions.drawHashPath,
                     "Write per frame a hash of the UI draw list and of the render list to this file "
                     "(runs on a fixed 1/60 s frame, so runs repeat)");
    play->add_option("--ui-layout", playOptions.uiLayoutPath,
                     "Write the last frame's visible UI elements and their screen rectangles (JSON) to this file");
    // A zero or negative size is a usage error here and never reaches runPlay.
    play->add_option("--width", playOptions.width, "Window width")->capture_default_str()->check(wholeNumberFrom(1, 16384));
    play->add_option("--height", playOptions.height, "Window height")->capture_default_str()->check(wholeNumberFrom(1, 16384));
    play->add_option("--data-dir", playData, "Stored-settings folder (default: the user's, see README)");
    play->add_option("--documents-dir", playDocuments, "Documents folder, for flight records (default: the user's)");
    play->add_option("--pictures-dir", playPictures, "Pictures folder, for screenshots (default: the user's)");

    // Both subcommands use option names such as --scene and --input, so each has its own set of
    // variables.
    HeadlessRunOptions run;
    bool isHeadless = false;
    std::string inputScript, assetsFolder, dataFolder, documentsFolder, picturesFolder;
    auto* runCommand = app.add_subcommand("run", "Run a scene without a window and report what happened as JSON.");
    // Not marked as required for the parser; its absence is caught after the parse, with a message
    // of its own.
    runCommand->add_flag("--headless", isHeadless, "Run without window, sound device or GPU (required for now)");
    runCommand->add_option("--scene", run.scene, "Scene name from the scene list, \"demo\", or path of a scene file")
        ->required();
    // Unlike in play, the frame count must be given, and 0 is a valid count while -1 is not.
    runCommand->add_option("--frames", run.frames, "Frames to run")->required()->check(wholeNumberFrom(0, kMaxInt));
    runCommand->add_option("--dt", run.frameSeconds, "Duration of every frame in seconds")
        ->capture_default_str()
        ->check(secondsFrom(kMinFrameSeconds, kMaxFrameSeconds));
    runCommand->add_option("--input", inputScript, "Input script (JSON timeline of keys, axes, touches, calls)");
    runCommand->add_option("--report", run.reportPath, "Write the report to this file (default: standard output)");
    runCommand->add_option("--trace", run.tracePath,
                           "Write the reported objects' position and velocity after every frame to this file");
    // The validator works in long long, which has room beyond the largest seed: 4294967296 is read
    // correctly, found to be one too high and refused.
    runCommand->add_option("--seed", run.seed, "Seed of the scene's random generator")
        ->capture_default_str()
        ->check(wholeNumberFrom(0, static_cast<long long>(kMaxSeed)));
    runCommand->add_option("--ads", run.ads, "Advert provider: none (log only) or demo (placeholder card)")
        ->capture_default_str();
    runCommand->add_flag("--demo-pilot", run.demoPilot, "The demo pilot flies the player's drone through the gates");
    runCommand->add_flag("--handheld", run.handheld, "Run as on a phone or tablet: the touch controls show");
    runCommand->add_option("--assets", assetsFolder, "Asset folder (default: see below)");
    runCommand->add_option("--data-dir", dataFolder, "Stored-settings folder (default: a fresh temporary one)");
    runCommand->add_option("--documents-dir", documentsFolder, "Documents folder (default: a fresh temporary one)");
    runCommand->add_option("--pictures-dir", picturesFolder, "Pictures folder, for screenshots (default: a fresh temporary one)");
    // Attached to the subcommand, so it appears under "dronesim run --help" and not in the
    // program's own help.
    runCommand->footer(kRunFooter);

    app.add_subcommand("version", "Print the version.")->callback([] { std::puts("dronesim 0.1.0"); });
    addRecordCommands(app);

    // "play" is the default command, so its options come without it too
    // ("dronesim --scene race"); the program's own --help stays its own.
    app.name("dronesim");
    // Skips the program name. With an argc of 0 the minimum is 0, so the range is empty instead of
    // starting past its end.
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    // "--scene race" becomes "play --scene race". This has to happen while the first word is still
    // in front, before the list is reversed. An empty list is left alone and handled after the
    // parse.
    if (!args.empty() && args.front().starts_with("-") && args.front() != "-h" && args.front() != "--help")
        args.insert(args.begin(), "play");
    std::reverse(args.begin(), args.end());   // CLI11 takes the arguments last first
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError, with status 0. The exit call prints the
        // help or the error message and returns the matching status.
        int status = app.exit(e);
        // A tool that ran and failed (a bad record file) keeps its own status;
        // everything else the parser refuses is a usage error.
        if (e.get_name() == "RuntimeError") return status;
        // CLI11 has its own number for each kind of error; they are folded into one, so a missing
        // --frames and an out-of-range --dt end with the same status.
        return status == 0 ? kExitSuccess : kExitUsage;
    }

    if (*runCommand) {
        if (!isHeadless) {
            std::cerr << "dronesim run: only --headless runs exist so far\n";
            return kExitUsage;
        }
        run.inputScript = inputScript;
        // The search for an asset folder runs only when --assets was not given, and argv[0] is
        // read only if there is one.
        run.assetsFolder = assetsFolder.empty() ? findAssetsFolder(executableFolder(argc > 0 ? argv[0] : nullptr))
                                                : std::filesystem::path(assetsFolder);
        run.dataFolder = dataFolder;
        run.documentsFolder = documentsFolder;
        run.picturesFolder = picturesFolder;
        // The report and the problems get separate streams, so a report on standard output can be
        // piped on as JSON.
        return runHeadless(run, std::cout, std::cerr);
    }
    // True for a named or inserted "play" and for a command line without any arguments, where
    // playOptions still holds its defaults.
    if (*play || app.get_subcommands().empty()) {
        playOptions.inputScript = playInput;
        // There is no --assets option for play, so the folder always comes from the search.
        playOptions.assetsFolder = findAssetsFolder(executableFolder(argc > 0 ? argv[0] : nullptr));
        playOptions.dataFolder = playData;
        playOptions.documentsFolder = playDocuments;
        playOptions.picturesFolder = playPictures;
        return runPlay(playOptions, std::cerr);
    }
    // Reached after a subcommand other than run and play, such as version, which has already
    // printed its line during the parse.
    return kExitSuccess;
}
