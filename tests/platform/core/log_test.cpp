/*
 * Logs tagged messages and checks two outputs: the terminal text on stderr loses its known markup
 * tags, while an added sink receives the message unchanged.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace {

struct TerminalCase {
    const char* name;
    const char* logged;
    const char* shown;
};

class LogTerminal : public ::testing::TestWithParam<TerminalCase> {};

}  // namespace

TEST_P(LogTerminal, ShowsTheWordsWithoutTagsWhileSinksKeepTheExactText) {
    Log log;
    auto capture = std::make_shared<LogCapture>();
    log.addSink(capture);
    ::testing::internal::CaptureStderr();
    log.warning(GetParam().logged);
    const std::string terminal = ::testing::internal::GetCapturedStderr();

    // The search text runs from the closing bracket of the prefix to the line end, so a tag left
    // at either end fails the test. Unknown tags and an unmatched closing tag count as plain text
    // and stay.
    EXPECT_NE(terminal.find(std::string("] ") + GetParam().shown + "\n"), std::string::npos) << terminal;
    ASSERT_EQ(capture->entries().size(), 1u);
    EXPECT_EQ(capture->entries()[0].text, GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Log, LogTerminal,
    ::testing::Values(
        TerminalCase{"ColourTags", "<color=green>Best lap</color> 12.50 s", "Best lap 12.50 s"},
        TerminalCase{"NestedAndStyleTags", "<b><color=#ff0000>•</color> <size=20>Saved</size></b>", "• Saved"},
        TerminalCase{"TextThatOnlyLooksLikeATag", "speed <5 and <unknown> </color>", "speed <5 and <unknown> </color>"}),
    [](const auto& info) { return std::string(info.param.name); });
