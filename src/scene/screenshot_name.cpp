/*
 * Builds the two names of a screenshot, file and log, from the same date, clock and millisecond
 * pieces, so they differ only in the month part.
 */
#include "scene/screenshot_name.h"

#include <cstdio>

#include "platform/core/time.h"

namespace {

// Hours 0 and 12 both leave remainder 0 and become 12; 13 becomes 1.
int hour12(int hour) {
    int h = hour % 12;
    return h == 0 ? 12 : h;
}

std::string dateAndClock(const LocalDateTime& t) {
    char text[96];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, hour12(t.hour), t.minute,
                  t.second);
    return text;
}

// Zero-padded to three digits: 7 gives "007".
std::string millis(const LocalDateTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", t.millisecond);
    return text;
}

}  // namespace

std::string screenshotFileName(const LocalDateTime& t) {
    return "Screenshot_" + dateAndClock(t) + "-" + millis(t) + ".png";
}

// In March the extra part reads "-3S-".
std::string screenshotLogName(const LocalDateTime& t) {
    return "Screenshot_" + dateAndClock(t) + "-" + std::to_string(t.month) + "S-" + millis(t) + ".png";
}
