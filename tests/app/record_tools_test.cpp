/*
 * Checks the record dump, info and plot commands on small flight records written into a temporary
 * folder. The expected distances, speeds and altitudes follow from three shared sample lines, so
 * changing one of those lines moves the numbers asserted further down. Each test goes through the
 * command line with the standard streams captured, and two of them also call recordDump directly
 * with streams of their own. A captured run replaces the text of the one before, so its output has
 * to be checked before the next run.
 */
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/cli.h"
#include "app/headless_runner.h"
#include "app/record_tools.h"
#include "support/headless_world.h"

namespace {

// Eleven fields separated by "#". The velocity (3, 0, 4) has length 5, the greatest of the three
// samples, which gives the 5 m/s and 18 km/h expected of the info command.
const std::string kFirst =
    "0.00000#0.25000#-0.50000#1.00000#(0,10,0)#(350.2, 90.0, 0.0)#(3.0, 0.0, 4.0)#(0.1, 0.5, 2.0)#0.5#0.05#False";
// The highest sample, at 12 m. Its 1E-05 pins the canonical spelling of a small number: capital E
// and a two-digit exponent.
const std::string kSecond =
    "0.00000#0.00000#0.00000#0.00000#(3,12,4)#(0.0, 0.0, 0.0)#(0.0, 1.0, 0.0)#(0.0, 0.0, 0.0)#1E-05#0.05#True";
const std::string kThird =
    "0.00000#0.00000#0.00000#0.00000#(6,8,8)#(0.0, 0.0, 0.0)#(0.0, -2.0, 0.0)#(0.0, 0.0, 0.0)#0.5#0.05#True";

class RecordTools : public ::testing::Test {
protected:
    // Binary mode keeps CR LF and the byte-order mark exactly as given. The temporary stream
    // closes at the end of its statement, so the file is complete before its path is handed to a
    // command.
    std::string file(const std::string& name, const std::string& bytes) {
        const auto path = m_folder.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::string path(const std::string& name) const { return (m_folder.path() / name).string(); }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the dronesim command line with standard output and error captured.
    int cli(std::vector<std::string> args) {
        // The program name takes the place of argv[0]. It goes in before the pointers below are
        // collected, because an insertion may move the strings and leave those pointers dangling.
        args.insert(args.begin(), "dronesim");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        std::ostringstream out, err;
        auto* oldOut = std::cout.rdbuf(out.rdbuf());
        auto* oldErr = std::cerr.rdbuf(err.rdbuf());
        const int status = runCli(static_cast<int>(argv.size()), argv.data());
        // The old buffers go back before out and err are destroyed; otherwise std::cout and
        // std::cerr would keep writing into dead objects.
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
        output = out.str();
        errors = err.str();
        return status;
    }

    TempFolder m_folder;
    std::string output, errors;
};

}  // namespace

// The byte-order mark has a literal of its own because a hex escape swallows every hex digit after
// it, so the 0 that starts the first field would become part of \xBF.
TEST_F(RecordTools, DumpWritesEverySampleInTheCanonicalForm) {
    // What other writers produce (a byte-order mark, CR LF, "," in every
    // vector, exponents in small letters) comes out as the game writes it.
    const std::string loose =
        "\xEF\xBB\xBF" "0#0.25#-0.5#1#(0,10,0)#(350.2,90,0)#(3,0,4)#(0.1,0.5,2)#0.5#0.05#False#extra\r\n"
        "+0#0#0#0#(3,12,4)#(0,0,0)#(0,1,0)#(0,0,0)#1e-5#5E-2#True\r\n"
        "0#0#0#0#(6.0,8.0,8.0)#(0,0,0)#(0,-2,0)#(0,0,0)#.5#0.05#True";
    // Among the differences smoothed out are a surplus twelfth field, which is dropped, "+0"
    // becoming 0.00000, ".5" becoming 0.5, "5E-2" becoming 0.05, and a last line without a line
    // end, which gains one.
    EXPECT_EQ(cli({"record", "dump", file("loose.txt", loose)}), kExitSuccess) << errors;
    EXPECT_EQ(output, kFirst + "\n" + kSecond + "\n" + kThird + "\n");

    const std::string canonical = kFirst + "\n" + kSecond + "\n" + kThird + "\n";
    std::ostringstream out, err;
    EXPECT_EQ(recordDump(file("canonical.txt", canonical), out, err), kExitSuccess);
    EXPECT_EQ(out.str(), canonical);   // a file the game wrote comes back byte for byte
}

TEST_F(RecordTools, ABadOrMissingFileFailsWithTheReasonAndTheLineNumber) {
    const std::string bad = file("bad.txt", kFirst + "\n" + kSecond.substr(0, 20) + "\n" + kThird + "\n");
    std::ostringstream out, err;
    EXPECT_EQ(recordDump(bad, out, err), kExitBadData);
    // The good first line must not be printed either: a record that fails part way leaves standard
    // output empty.
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("line 2 has 3 fields"), std::string::npos) << err.str();

    const struct {
        std::vector<std::string> args;
        const char* error;
    } runs[] = {
        {{"record", "dump", bad}, "line 2 has 3 fields"},
        {{"record", "info", bad, "--json"}, "line 2 has 3 fields"},
        {{"record", "plot", bad, "--out", path("bad.svg")}, "line 2 has 3 fields"},
        {{"record", "info", path("missing.txt")}, "missing.txt"},
    };
    for (const auto& run : runs) {
        EXPECT_NE(cli(run.args), kExitSuccess) << run.args[1];
        EXPECT_EQ(output, "") << run.args[1];
        EXPECT_NE(errors.find(run.error), std::string::npos) << errors;
    }
    // The failed plot must not leave a picture behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(path("bad.svg")));
    EXPECT_NE(cli({"record", "info", bad, "--fps", "0"}), kExitSuccess);
}

TEST_F(RecordTools, InfoSummarisesTheFlight) {
    const std::string flight = file("flight.txt", kFirst + "\n" + kSecond + "\n" + kThird + "\n");
    // Three samples at 50 fps last 3 / 50 = 0.06 s. Without --fps the run further down counts 60
    // per second, and 3 / 60 = 0.05 s.
    ASSERT_EQ(cli({"record", "info", flight, "--json", "--fps", "50"}), kExitSuccess) << errors;
    const auto j = nlohmann::json::parse(output);
    EXPECT_EQ(j["samples"], 3);
    EXPECT_DOUBLE_EQ(j["duration_seconds"].get<double>(), 0.06);
    // (0,10,0) → (3,12,4) → (6,8,8): √29 + √41 metres.
    EXPECT_NEAR(j["distance_metres"].get<double>(), std::sqrt(29.0) + std::sqrt(41.0), 1e-5);
    EXPECT_NEAR(j["top_speed_mps"].get<double>(), 5, 1e-6);
    EXPECT_NEAR(j["top_speed_kmh"].get<double>(), 18, 1e-5);
    // Altitude is the y of the position, here 10, 12 and 8, so neither extreme is the first
    // sample.
    EXPECT_EQ(j["altitude_min_metres"], 8);
    EXPECT_EQ(j["altitude_max_metres"], 12);

    ASSERT_EQ(cli({"record", "info", flight}), kExitSuccess);
    EXPECT_NE(output.find("samples:        3\n"), std::string::npos) << output;
    EXPECT_NE(output.find("duration:       0.05 s at 60 fps\n"), std::string::npos) << output;
    EXPECT_NE(output.find("top speed:      5.0 m/s (18.0 km/h)\n"), std::string::npos) << output;
    EXPECT_NE(output.find("altitude:       8.00 to 12.00 m\n"), std::string::npos) << output;

    // A record without samples is a success, not bad data. Its distance is 0, but its altitude is
    // null because there is no lowest value to report.
    ASSERT_EQ(cli({"record", "info", file("empty.txt", ""), "--json"}), kExitSuccess);
    const auto empty = nlohmann::json::parse(output);
    EXPECT_EQ(empty["samples"], 0);
    EXPECT_EQ(empty["distance_metres"], 0);
    EXPECT_TRUE(empty["altitude_min_metres"].is_null());
}

TEST_F(RecordTools, PlotDrawsThePathFromAboveAndTheAltitudeProfile) {
    const std::string flight = file("flight.txt", kFirst + "\n" + kSecond + "\n" + kThird + "\n");
    const std::string svg = path("flight.svg");
    ASSERT_EQ(cli({"record", "plot", flight, "--out", svg}), kExitSuccess) << errors;
    const std::string picture = read(svg);
    EXPECT_EQ(picture.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_EQ(picture.substr(picture.size() - 7), "</svg>\n");
    // Both lines have one point per sample; the top view keeps x and z to one
    // scale, so equal steps in x and z are equal steps on the picture.
    auto pointsOf = [&](const std::string& cls) {
        // Finds the element by its class, then the first points attribute after it, so the class
        // has to be written first. The 8 skips the characters of points=" itself. Pairs are split
        // at white space, and std::stod stops at the comma, so "12.5,40" gives 12.5 and 40.
        const auto at = picture.find("class=\"" + cls + "\"");
        const auto start = picture.find("points=\"", at) + 8;
        std::istringstream in(picture.substr(start, picture.find('"', start) - start));
        std::vector<std::pair<double, double>> points;
        std::string pair;
        while (in >> pair) points.emplace_back(std::stod(pair), std::stod(pair.substr(pair.find(',') + 1)));
        return points;
    };
    const auto top = pointsOf("path");
    const auto profile = pointsOf("altitude");
    ASSERT_EQ(top.size(), 3u);
    ASSERT_EQ(profile.size(), 3u);
    // From the first sample to the second, x grows by 3 and z by 4. Dividing each picture step by
    // its own distance must give the same scale; the minus is there because picture y grows
    // downwards while z is drawn upwards.
    EXPECT_NEAR((top[1].first - top[0].first) / 3, -(top[1].second - top[0].second) / 4, 0.01);
    EXPECT_LT(profile[1].second, profile[0].second);   // higher is further up the picture
    EXPECT_GT(profile[2].second, profile[0].second);
    EXPECT_NE(output.find("(3 samples)"), std::string::npos);

    // A single sample and an empty record still give a picture.
    EXPECT_EQ(cli({"record", "plot", file("one.txt", kFirst + "\n"), "--out", svg}), kExitSuccess);
    // Writes over the same flight.svg, so the picture read next is the one of the empty record.
    EXPECT_EQ(cli({"record", "plot", file("none.txt", ""), "--out", svg}), kExitSuccess);
    EXPECT_NE(read(svg).find("(0 samples)"), std::string::npos);
}
