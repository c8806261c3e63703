/*
 * Reads flight record files and prints them back, sums them up or draws them as SVG.
 * addRecordCommands ties three subcommands to recordDump, recordInfo and recordPlot, and each of
 * these loads the whole file through readOrReport before it produces output. For info, summarise
 * folds the samples into one Summary; for plot, plotSvg first collects Bounds, then maps every
 * sample through a Panel into picture coordinates. The record functions return an exit status and
 * write to the streams they are given, while the command callbacks turn a status other than
 * success into an exception for CLI11.
 */
#include "app/record_tools.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/headless_runner.h"
#include "platform/core/file_system.h"
#include "platform/core/number_format.h"
#include "recorder/flight_record_format.h"

namespace {

using Samples = std::vector<DataReadingStructure>;

// On failure the message is already printed when nullopt comes back, so callers only have to
// return kExitBadData.
std::optional<Samples> readOrReport(const std::filesystem::path& file, std::ostream& err) {
    auto read = readFlightRecordFile(file);
    if (!read) {
        err << "dronesim record: " << file.string() << ": " << read.error() << "\n";
        return std::nullopt;
    }
    return std::move(read).value();
}

struct Summary {
    std::size_t samples = 0;
    double durationSeconds = 0;
    double distanceMetres = 0;
    double topSpeedMetresPerSecond = 0;
    // Both altitudes stay empty for a record without samples, where a 0 would pass for a real
    // height.
    std::optional<double> lowestAltitude;
    std::optional<double> highestAltitude;
};

// Needs framesPerSecond above 0, which recordInfo checks. Every sample counts as one full frame,
// so 120 samples at 60 fps last 2 s and a single sample lasts 1/60 s.
Summary summarise(const Samples& samples, double framesPerSecond) {
    Summary s;
    s.samples = samples.size();
    s.durationSeconds = static_cast<double>(samples.size()) / framesPerSecond;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const DataReadingStructure& d = samples[i];
        // Adds up straight lines between neighbours: positions (0, 0, 0), (3, 0, 4) and (3, 0, 4)
        // again give 5 + 0 = 5 m. The first sample has no predecessor and adds nothing.
        if (i > 0) s.distanceMetres += Vector3::distance(samples[i - 1].Position, d.Position);
        // Uses the recorded velocity, not the distance between samples, so --fps has no effect on
        // it.
        s.topSpeedMetresPerSecond = std::max(s.topSpeedMetresPerSecond, static_cast<double>(d.Velocity.length()));
        const double y = d.Position.y;
        s.lowestAltitude = s.lowestAltitude ? std::min(*s.lowestAltitude, y) : y;
        s.highestAltitude = s.highestAltitude ? std::max(*s.highestAltitude, y) : y;
    }
    return s;
}

// Bounds of a set of 2-D points, never thinner than a millimetre (a hover or
// a single sample still gives a drawable picture).
struct Bounds {
    // Starts inside out, with each minimum above its maximum, so the first point added sets all
    // four values and an untouched set can be recognised.
    double minX = std::numeric_limits<double>::max(), maxX = std::numeric_limits<double>::lowest();
    double minY = std::numeric_limits<double>::max(), maxY = std::numeric_limits<double>::lowest();
    void add(double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Has to run before the bounds reach a Panel, which divides by their width and height. An
    // empty set becomes -0.5 to 0.5 on both axes; a hover at x = 2 becomes 1.5 to 2.5.
    void widen() {
        if (minX > maxX) minX = maxX = minY = maxY = 0;
        if (maxX - minX < 1e-3) { minX -= 0.5; maxX += 0.5; }
        if (maxY - minY < 1e-3) { minY -= 0.5; maxY += 0.5; }
    }
};

std::string number(double value) { return formatFixed(value, 2); }

// Maps data points into a box of the picture (y up in the data, down in SVG).
struct Panel {
    double left, top, width, height;
    Bounds bounds;
    double scaleX, scaleY;
    double padX = 0, padY = 0;   // centres a same-scale picture in its box

    Panel(double l, double t, double w, double h, Bounds b, bool isSameScale)
        : left(l), top(t), width(w), height(h), bounds(b) {
        scaleX = w / (b.maxX - b.minX);
        scaleY = h / (b.maxY - b.minY);
        // The smaller scale wins so that the whole path fits: 10 m by 5 m in a 480 x 480 box gives
        // 48 and 96, so 48 is used. The picture is then 480 x 240, with padX 0 and padY (480 -
        // 240) / 2 = 120.
        if (isSameScale) {
            scaleX = scaleY = std::min(scaleX, scaleY);
            padX = (w - (b.maxX - b.minX) * scaleX) / 2;
            padY = (h - (b.maxY - b.minY) * scaleY) / 2;
        }
    }
    std::string point(double x, double y) const {
        // The y term is subtracted from the box's lower edge to turn the axis over. In the 10 m by
        // 5 m case with the box's top at 80, the lowest y lands at 80 + 480 - 120 = 440 and the
        // highest at 440 - 5 * 48 = 200.
        return number(left + padX + (x - bounds.minX) * scaleX) + "," +
               number(top + height - padY - (y - bounds.minY) * scaleY);
    }
};

// Works character by character on the input, so the "&" of an entity just written is not escaped
// again.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string plotSvg(const Samples& samples, const std::string& title) {
    constexpr double kMargin = 40;
    constexpr double kTopSize = 480;
    constexpr double kProfileHeight = 200;
    constexpr double kWidth = kTopSize + 2 * kMargin;
    // Comes to 480 + 200 + 4 * 40 = 840. The profile box starts at 3 * 40 + 480 = 600 and ends at
    // 800, which leaves one margin below it.
    constexpr double kHeight = kTopSize + kProfileHeight + 4 * kMargin;

    Bounds top, profile;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The top view looks down the height axis, so the y members of these bounds hold the
        // samples' z.
        top.add(samples[i].Position.x, samples[i].Position.z);
        profile.add(static_cast<double>(i), samples[i].Position.y);
    }
    top.widen();
    profile.widen();
    // One scale for both axes keeps the path's shape true. The profile sets sample numbers against
    // metres, so its axes are stretched separately.
    const Panel topView(kMargin, 2 * kMargin, kTopSize, kTopSize, top, true);
    const Panel altitude(kMargin, 3 * kMargin + kTopSize, kTopSize, kProfileHeight, profile, false);

    // A second pass is needed because no point can be placed until the bounds of all samples are
    // known.
    std::string path, heights;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        path += topView.point(samples[i].Position.x, samples[i].Position.z) + " ";
        heights += altitude.point(static_cast<double>(i), samples[i].Position.y) + " ";
    }

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kWidth) + "\" height=\"" +
                      number(kHeight) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + number(kMargin) + "\" y=\"" + number(kMargin) + "\" font-size=\"16\">" + escapeXml(title) +
           " (" + std::to_string(samples.size()) + " samples)</text>\n";
    // The label goes in without escapeXml, so it must stay free of markup characters; both callers
    // pass plain words and numbers.
    auto frame = [&](const Panel& p, const std::string& label) {
        svg += "<rect x=\"" + number(p.left) + "\" y=\"" + number(p.top) + "\" width=\"" + number(p.width) +
               "\" height=\"" + number(p.height) + "\" fill=\"none\" stroke=\"#bbb\"/>\n";
        svg += "<text x=\"" + number(p.left) + "\" y=\"" + number(p.top - 6) + "\">" + label + "</text>\n";
    };
    frame(topView, "Top view: x " + number(top.minX) + " to " + number(top.maxX) + " m, z " + number(top.minY) +
                       " to " + number(top.maxY) + " m");
    frame(altitude, "Altitude: " + number(profile.minY) + " to " + number(profile.maxY) + " m over " +
                        std::to_string(samples.size()) + " samples");
    // front() and back() need at least one sample; an empty record still gives a valid picture
    // with the title and two empty boxes.
    if (!samples.empty()) {
        svg += "<polyline class=\"path\" fill=\"none\" stroke=\"#1f6fd1\" stroke-width=\"1.5\" points=\"" + path +
               "\"/>\n";
        svg += "<polyline class=\"altitude\" fill=\"none\" stroke=\"#d1531f\" stroke-width=\"1.5\" points=\"" +
               heights + "\"/>\n";
        const std::string start = topView.point(samples.front().Position.x, samples.front().Position.z);
        const std::string end = topView.point(samples.back().Position.x, samples.back().Position.z);
        auto dot = [&](const std::string& at, const char* colour) {
            // Splits a finished point such as "280.00,440.00" back into cx 280.00 and cy 440.00,
            // which relies on number() writing no comma of its own.
            const auto comma = at.find(',');
            svg += "<circle cx=\"" + at.substr(0, comma) + "\" cy=\"" + at.substr(comma + 1) + "\" r=\"4\" fill=\"" +
                   colour + "\"/>\n";
        };
        dot(start, "#2a2");
        // Drawn after the start dot, so it lies on top where a flight ends where it began.
        dot(end, "#c22");
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace

int recordDump(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::optional<Samples> samples = readOrReport(file, err);
    if (!samples) return kExitBadData;
    std::string text;
    // Only spares the string repeated growth; longer lines still fit.
    text.reserve(samples->size() * 112);
    for (const DataReadingStructure& s : *samples) appendRecordLine(text, s);
    out << text;
    // The stream's state decides the status, so output that failed to go through is not passed off
    // as success.
    return out ? kExitSuccess : kExitBadData;
}

int recordInfo(const std::filesystem::path& file, double framesPerSecond, bool asJson, std::ostream& out,
               std::ostream& err) {
    // The negated form refuses NaN as well as zero and negative rates, and so protects the
    // division in summarise.
    if (!(framesPerSecond > 0)) {
        err << "dronesim record info: --fps must be above 0\n";
        return kExitUsage;
    }
    std::optional<Samples> samples = readOrReport(file, err);
    if (!samples) return kExitBadData;
    const Summary s = summarise(*samples, framesPerSecond);
    if (asJson) {
        nlohmann::ordered_json j;
        j["file"] = file.string();
        j["samples"] = s.samples;
        j["fps"] = framesPerSecond;
        j["duration_seconds"] = s.durationSeconds;
        j["distance_metres"] = s.distanceMetres;
        j["top_speed_mps"] = s.topSpeedMetresPerSecond;
        j["top_speed_kmh"] = s.topSpeedMetresPerSecond * 3.6;
        // A record without samples gives null here, so the key is present either way.
        j["altitude_min_metres"] = s.lowestAltitude ? nlohmann::ordered_json(*s.lowestAltitude) : nullptr;
        j["altitude_max_metres"] = s.highestAltitude ? nlohmann::ordered_json(*s.highestAltitude) : nullptr;
        out << j.dump(2) << "\n";
    } else {
        out << "file:           " << file.string() << "\n"
            << "samples:        " << s.samples << "\n"
            << "duration:       " << formatFixed(s.durationSeconds, 2) << " s at " << formatFloat(static_cast<float>(framesPerSecond))
            << " fps\n"
            << "distance flown: " << formatFixed(s.distanceMetres, 2) << " m\n"
            << "top speed:      " << formatFixed(s.topSpeedMetresPerSecond, 1) << " m/s ("
            << formatFixed(s.topSpeedMetresPerSecond * 3.6, 1) << " km/h)\n"
            << "altitude:       ";
        // summarise sets both altitudes from the same sample, so testing one is enough to read the
        // other.
        if (s.lowestAltitude)
            out << formatFixed(*s.lowestAltitude, 2) << " to " << formatFixed(*s.highestAltitude, 2) << " m\n";
        else
            out << "none\n";
    }
    return out ? kExitSuccess : kExitBadData;
}

int recordPlot(const std::filesystem::path& file, const std::filesystem::path& svgFile, std::ostream& out,
               std::ostream& err) {
    std::optional<Samples> samples = readOrReport(file, err);
    if (!samples) return kExitBadData;
    // The title is the file's last path component, so the picture does not change with the folder
    // the record lies in.
    if (Status written = writeTextFileAtomically(svgFile, plotSvg(*samples, lastPathComponent(file))); !written) {
        err << "dronesim record plot: " << written.error() << "\n";
        return kExitBadData;
    }
    out << "wrote " << svgFile.string() << " (" << samples->size() << " samples)\n";
    return kExitSuccess;
}

void addRecordCommands(CLI::App& app) {
    CLI::App* record = app.add_subcommand("record", "Inspect flight record files (FlightRecorder/*.txt).");
    // Exactly one subcommand has to be given, which is why all three can share one Options object
    // and its `file`.
    record->require_subcommand(1);
    record->footer("Commands:\n"
                   "  dronesim record dump FILE\n"
                   "  dronesim record info FILE [--json] [--fps N]\n"
                   "  dronesim record plot FILE --out FILE.svg\n"
                   "Exit status: 0 done; not 0 when the file is missing, unreadable or has a bad line\n"
                   "(named with its number on standard error), the output cannot be written or the\n"
                   "command line is wrong.");

    struct Options {
        std::string file;
        std::string svg;
        double fps = 60;
        bool isJson = false;
    };
    // The callbacks run during parsing, after this function has returned; their copies of the
    // shared_ptr keep the options alive until then.
    auto options = std::make_shared<Options>();
    auto finish = [](int status) {
        // A CLI11 callback returns nothing, so the exception carries the status out of the parse;
        // on success parsing simply goes on to its end.
        if (status != kExitSuccess) throw CLI::RuntimeError(status);
    };

    CLI::App* dump = record->add_subcommand(
        "dump", "Read FILE as the game does and write every sample back in the canonical line form.");
    dump->add_option("FILE", options->file, "Flight record file")->required();
    dump->callback([options, finish] { finish(recordDump(options->file, std::cout, std::cerr)); });

    CLI::App* info = record->add_subcommand(
        "info", "Sample count, duration, distance flown, top speed and altitude range of FILE.");
    info->add_option("FILE", options->file, "Flight record file")->required();
    info->add_flag("--json", options->isJson, "Print one JSON object");
    // PositiveNumber turns away --fps 0 while parsing; the check in recordInfo covers callers that
    // do not come through the command line.
    info->add_option("--fps", options->fps, "Frame rate the samples were taken at (one sample per frame)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    info->callback([options, finish] {
        finish(recordInfo(options->file, options->fps, options->isJson, std::cout, std::cerr));
    });

    CLI::App* plot = record->add_subcommand("plot", "Draw FILE's path from above and its altitude profile as SVG.");
    plot->add_option("FILE", options->file, "Flight record file")->required();
    plot->add_option("--out", options->svg, "SVG file to write")->required();
    plot->callback([options, finish] { finish(recordPlot(options->file, options->svg, std::cout, std::cerr)); });
}
