#pragma once
#include <optional>
#include <string>
#include <string_view>

// Number texts for read-outs and flight record files, and the parsers that read
// them back. Every function uses the invariant conventions whatever the C locale
// says: "." as the decimal point, "-" before negatives, no group separators and
// no "+". NaN and the infinities are written "NaN", "Infinity" and "-Infinity"
// by every formatter.
//
// Rounding is decimal: a value is first turned into its shortest round-trip
// decimal digits (those of the float when the double is exactly a float, which is
// what callers passing floats get), and those digits are rounded half away from
// zero. So 0.45f gives "0.5" in "0.0" and 2.675f gives "2.68" in "F2", as the
// numbers read, although their binary values lie just below the halves.
// A value that rounds to zero is written without a sign.
//
// All functions are pure and safe to call from any thread.

// Custom pattern: "0" a digit always shown, "#" a digit shown only when
// significant, "." the decimal point (only the first one counts). Integer digits
// beyond the pattern's are all written ("000" gives "-150" for -150). Any other
// character is copied as it stands; "," grouping, "%", exponents, quoting and ";"
// sections are not supported. "#.#" gives "" for 0, as .NET does.
std::string formatPattern(double value, std::string_view pattern);

// The value with exactly `decimals` decimals (0 and up), e.g. 0.05000, 90.0.
std::string formatFixed(double value, int decimals);

// Format string dispatch: "F" or "f" followed by at most two digits is fixed
// ("F" alone means two decimals); an empty format is the general float text of
// the value taken as a float; anything else is a custom pattern.
std::string formatNumber(double value, std::string_view format);

// Default text of a 32-bit float: at most seven significant digits, trailing
// zeros and point dropped (12.5, 0.05, 7); exponent form "1E-05", "1.234568E+07"
// when the decimal exponent after rounding is -5 or lower, or 7 or higher.
// -0 is written "0". Every float reads back within half a unit of the seventh
// digit, except within a few units of the largest float, whose text rounds past it
// ("3.402824E+38") and so reads back as infinity.
std::string formatFloat(float value);

// Default 3-vector text: each component fixed with one decimal,
// "(350.2, 90.0, 0.0)".
std::string formatVector3(float x, float y, float z);

std::string formatInt(long long value);

// The texts of formatFixed, formatFloat and formatVector3 for a float,
// written into the caller's buffer; each returns the end of what it wrote.
// For writers of many numbers (flight records), which would otherwise build
// a string per number. The buffer must hold the longest text:
// kMaxFloatFixedText for writeFixed (decimals 0 to kMaxWriterDecimals),
// kMaxFloatText for writeFloat, kMaxVector3Text for writeVector3.
constexpr int kMaxWriterDecimals = 9;
constexpr std::size_t kMaxFloatFixedText = 1 + 39 + 1 + kMaxWriterDecimals;   // "-", 39 digits of FLT_MAX, "."
constexpr std::size_t kMaxFloatText = 16;
constexpr std::size_t kMaxVector3Text = 3 * (kMaxFloatFixedText - kMaxWriterDecimals + 1) + 6;
char* writeFixed(char* out, float value, int decimals);
char* writeFloat(char* out, float value);
char* writeVector3(char* out, float x, float y, float z);

// "True" or "False".
std::string formatBool(bool value);

// Right-aligns to `width` characters by adding spaces on the left; longer text is
// returned as it is. Width counts UTF-8 code points, not bytes, so a "°" in a
// read-out counts once.
std::string padLeft(std::string_view text, int width);

// Parsers accept surrounding white space (space, tab, line feed, vertical tab,
// form feed, carriage return) and nothing else around the number. An empty
// result means the text is not a number of that kind.

// Optional "-" or "+", digits with an optional decimal point (".5" and "5." are
// accepted, "." alone is not), then an optional exponent: "E" or "e", optional
// sign, digits. No hexadecimal, "inf", "nan" or group separators. The result is
// the nearest float; magnitudes beyond the float range give the infinity of that
// sign and those below the smallest subnormal give zero, as IEEE rounding does.
[[nodiscard]] std::optional<float> parseFloat(std::string_view text);
// parseFloat for readers of many numbers (flight records), where handing back
// an optional costs about as much as reading the digits. False when the text
// is not a number; `value` is then left as it was.
[[nodiscard]] bool parseFloatInto(std::string_view text, float& value);

// The same grammar and rounding, to double.
[[nodiscard]] std::optional<double> parseDouble(std::string_view text);

// Optional "-" or "+", then decimal digits. Values outside long long fail.
[[nodiscard]] std::optional<long long> parseInt(std::string_view text);

// "True" or "False" in any letter case.
[[nodiscard]] std::optional<bool> parseBool(std::string_view text);
