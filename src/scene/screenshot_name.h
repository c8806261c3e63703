#pragma once
#include <string>

struct LocalDateTime;

// "Screenshot_yyyyMMdd-hhmmss-fff.png": the file a debug-key screenshot is
// written to. hh is the 12-hour clock (01..12), so a morning and an evening
// shot at the same minute differ only by the milliseconds.
std::string screenshotFileName(const LocalDateTime& t);

// "Screenshot_yyyyMMdd-hhmmss-MS-fff.png": the line logged for it, where "M"
// is the month without a leading zero and "S" a literal letter.
std::string screenshotLogName(const LocalDateTime& t);
