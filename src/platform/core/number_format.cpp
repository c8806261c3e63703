#include "platform/core/number_format.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {

// A finite value as decimal digits: value = ±0.d0d1d2… × 10^scale. No trailing
// zeros; zero has no digits and no sign. The shortest round-trip digits of a
// double need at most 17 places, and rounding never lengthens them (a carry out
// of all nines leaves "1").
struct Decimal {
    char digits[20] = {};
    int count = 0;
    int scale = 0;
    bool isNegative = false;
};

// Reads the "[-]d[.ddd]e±xx" text of std::to_chars' shortest scientific form,
// which is exact and locale-independent.
Decimal decimalFromScientific(const char* text, const char* end) {
    Decimal d;
    const char* p = text;
    if (*p == '-') {
        d.isNegative = true;
        ++p;
    }
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits[d.count++] = *p;
        }
    }
    int exponent = 0;
    ++p;   // 'e'
    const bool isExponentNegative = *p == '-';
    for (++p; p != end; ++p) {
        exponent = exponent * 10 + (*p - '0');
    }
    d.scale = (isExponentNegative ? -exponent : exponent) + 1;
    while (d.count > 0 && d.digits[d.count - 1] == '0') {
        --d.count;
    }
    if (d.count == 0) {
        d.scale = 0;
        d.isNegative = false;
    }
    return d;
}

Decimal toDecimal(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    return decimalFromScientific(text, result.ptr);
}

// Two digits per table look-up halve the divisions of a digit-by-digit loop,
// which is most of the cost of a record line.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t kIntegerPowersOfTen[] = {1,
                                                 10,
                                                 100,
                                                 1000,
                                                 10000,
                                                 100000,
                                                 1000000,
                                                 10000000,
                                                 100000000,
                                                 1000000000,
                                                 10000000000,
                                                 100000000000,
                                                 1000000000000,
                                                 10000000000000,
                                                 100000000000000,
                                                 1000000000000000,
                                                 10000000000000000,
                                                 100000000000000000,
                                                 1000000000000000000,
                                                 10000000000000000000u};

// Decimal digits of `value`; 1 for zero.
int digitCount(std::uint64_t value) {
    int count = 1;
    while (count < 20 && value >= kIntegerPowersOfTen[count]) {
        ++count;
    }
    return count;
}

// Writes the last `count` digits of `value` so that they end just before
// `end`, with leading zeros when `value` has fewer.
void writeDigitsBefore(char* end, std::uint64_t value, int count) {
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        end -= 2;
        end[0] = kDigitPairs[pair];
        end[1] = kDigitPairs[pair + 1];
    }
    if (count > 0) {
        *--end = static_cast<char>('0' + value % 10);
    }
}

// Writes ±rounded / 10^Decimals with every decimal. A constant divisor lets the
// compiler split the integer and the fraction with multiplications.
template <int Decimals>
char* writeScaledFixedFor(char* out, std::uint64_t rounded, bool isNegative) {
    if (isNegative && rounded != 0) {
        *out++ = '-';
    }
    constexpr std::uint64_t kScale = kIntegerPowersOfTen[Decimals];
    const std::uint64_t whole = rounded / kScale;
    const int wholeDigits = digitCount(whole);
    out += wholeDigits;
    writeDigitsBefore(out, whole, wholeDigits);
    if constexpr (Decimals > 0) {
        *out = '.';
        out += 1 + Decimals;
        writeDigitsBefore(out, rounded % kScale, Decimals);
    }
    return out;
}

// Writes ±rounded / 10^decimals with every decimal; `rounded` comes from
// roundScaledFast, so decimals is 0 to kMaxFastShift.
char* writeScaledFixed(char* out, std::uint64_t rounded, int decimals, bool isNegative) {
    switch (decimals) {
        case 0: return writeScaledFixedFor<0>(out, rounded, isNegative);
        case 1: return writeScaledFixedFor<1>(out, rounded, isNegative);
        case 2: return writeScaledFixedFor<2>(out, rounded, isNegative);
        case 3: return writeScaledFixedFor<3>(out, rounded, isNegative);
        case 4: return writeScaledFixedFor<4>(out, rounded, isNegative);
        case 5: return writeScaledFixedFor<5>(out, rounded, isNegative);
        case 6: return writeScaledFixedFor<6>(out, rounded, isNegative);
        case 7: return writeScaledFixedFor<7>(out, rounded, isNegative);
        case 8: return writeScaledFixedFor<8>(out, rounded, isNegative);
        case 9: return writeScaledFixedFor<9>(out, rounded, isNegative);
        default: assert(decimals == 10); return writeScaledFixedFor<10>(out, rounded, isNegative);
    }
}

bool isExactFloat(double value) {
    return std::fabs(value) <= FLT_MAX && static_cast<double>(static_cast<float>(value)) == value;
}

// A double that is exactly a float (every float a caller passes) takes the
// float's digits: 2.675f must round as "2.675", not as 2.67499995231628.
Decimal toDecimal(double value) {
    if (isExactFloat(value)) {
        return toDecimal(static_cast<float>(value));
    }
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    return decimalFromScientific(text, result.ptr);
}

// Keeps the first `keep` digits, rounding half away from zero on the decimal
// digits. A result of zero loses its sign, so nothing prints "-0" or "-0.0".
void roundDigits(Decimal& d, int keep) {
    if (keep >= d.count) {
        return;
    }
    int kept = std::max(keep, 0);
    if (keep >= 0 && d.digits[keep] >= '5') {
        while (kept > 0 && d.digits[kept - 1] == '9') {
            --kept;
        }
        if (kept > 0) {
            ++d.digits[kept - 1];
        } else {
            d.digits[0] = '1';
            kept = 1;
            ++d.scale;
        }
    } else {
        while (kept > 0 && d.digits[kept - 1] == '0') {
            --kept;
        }
    }
    d.count = kept;
    if (d.count == 0) {
        d.scale = 0;
        d.isNegative = false;
    }
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
constexpr int kMaxFastShift = 10;

// The record writer's hot path: rounds |value| × 10^shift to an integer without
// producing the shortest digits, which takes several times longer. The answer is
// the same whenever every real that reads back as this float rounds to the same
// integer, because the shortest digits are one of those reals; when a half may
// lie inside that interval, it gives up.
// The interval is taken as half the gap to the next float up on either side,
// which holds the true one (the gap below is the same or half as wide) and
// costs one neighbour instead of two; a value whose own interval is narrower
// gives up a little more often, never with another answer.
// Exactness: a float has 24 significant bits and 5^10 < 2^24, so the product and
// the half gap need at most 48 bits and are exact, and so is the distance to the
// nearest integer. The test of the sum against 0.5 may round, but rounding is
// monotone and 0.5 a double, so a sum that passes is truly below 0.5; a candidate
// that rounding made one too large (scaled + 0.5 inexact below 2^51) is more
// than 0.5 away and fails the test.
bool roundScaledFast(float value, int shift, std::uint64_t& rounded) {
    const float magnitude = std::fabs(value);
    if (shift < 0 || shift > kMaxFastShift) {
        return false;
    }
    if (magnitude < FLT_MIN) {   // zero or subnormal: below 1e-37, so zero at any shift allowed here
        rounded = 0;
        return true;
    }
    const double scale = kPowersOfTen[shift];
    const double scaled = static_cast<double>(magnitude) * scale;
    if (!(scaled < 0x1p52)) {   // halves must stay representable; NaN and infinities fail too
        return false;
    }
    // The neighbour by bit pattern: the magnitude is a positive normal float below 2^52.
    const double above = std::bit_cast<float>(std::bit_cast<std::uint32_t>(magnitude) + 1);
    const double halfGap = (above - static_cast<double>(magnitude)) * (0.5 * scale);
    // Truncation is floor for a positive value; a signed conversion is one instruction.
    const auto candidate = static_cast<std::int64_t>(scaled + 0.5);
    if (!(std::fabs(scaled - static_cast<double>(candidate)) + halfGap < 0.5)) {
        return false;
    }
    rounded = static_cast<std::uint64_t>(candidate);
    return true;
}

// The digits of `rounded` / 10^shift as a Decimal.
Decimal decimalFromScaled(std::uint64_t rounded, int shift, bool isNegative) {
    Decimal d;
    if (rounded == 0) {
        return d;
    }
    d.count = digitCount(rounded);
    writeDigitsBefore(d.digits + d.count, rounded, d.count);
    d.scale = d.count - shift;
    while (d.digits[d.count - 1] == '0') {
        --d.count;
    }
    d.isNegative = isNegative;
    return d;
}

// The value rounded to `decimals` decimals.
Decimal roundedToDecimals(float value, int decimals) {
    std::uint64_t rounded = 0;
    if (roundScaledFast(value, decimals, rounded)) {
        return decimalFromScaled(rounded, decimals, value < 0);
    }
    Decimal d = toDecimal(value);
    roundDigits(d, d.scale + decimals);
    return d;
}

Decimal roundedToDecimals(double value, int decimals) {
    if (isExactFloat(value)) {
        return roundedToDecimals(static_cast<float>(value), decimals);
    }
    Decimal d = toDecimal(value);   // a true double: its own digits
    roundDigits(d, d.scale + decimals);
    return d;
}

// roundScaledFast's give-up case for seven significant digits: a half n + 0.5
// (scaled, n of seven digits) lies within the float's interval. When no integer
// does, no text of seven digits or fewer reads back as the float, but the half
// (eight digits) does; so the shortest digits are the multiple of 0.1 inside
// the interval nearest the float, and they round up exactly when that is the
// half or above it. Ties between two multiples and interval ends that land
// on one of the numbers compared are left to the general way, which knows
// which ends read back.
// Exactness: the interval ends need 49 bits, ten times them 52, and twenty
// times the scaled value 51, so every comparison below is exact.
bool roundHalfWithinReach(float magnitude, int shift, std::uint64_t& rounded) {
    const double scale = kPowersOfTen[shift];
    const double scaled = static_cast<double>(magnitude) * scale;
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    const double above = std::bit_cast<float>(bits + 1);
    const double below = std::bit_cast<float>(bits - 1);
    const double low = (static_cast<double>(magnitude) + below) * 0.5 * scale;
    const double high = (static_cast<double>(magnitude) + above) * 0.5 * scale;
    const auto whole = static_cast<std::int64_t>(scaled);
    const auto n = static_cast<double>(whole);
    const double half = n + 0.5;
    if (!(n < low && high < n + 1 && low < half && half < high)) {
        return false;
    }
    if (scaled >= half) {   // every multiple of 0.1 below the half is farther than the half
        rounded = static_cast<std::uint64_t>(whole + 1);
        return true;
    }
    // Below the half, the rival is n + 0.4: the float is nearer the half when
    // 20 × scaled > 20n + 9, i.e. above n + 0.45.
    const double twentyScaled = scaled * 20;
    const double twentyMiddle = n * 20 + 9;
    if (twentyScaled == twentyMiddle) {
        return false;
    }
    if (twentyScaled < twentyMiddle) {
        const double tenLow = low * 10;
        const double tenRival = n * 10 + 4;
        if (tenRival == tenLow) {
            return false;
        }
        if (tenRival > tenLow) {   // n + 0.4 reads back: the digits lie below the half
            rounded = static_cast<std::uint64_t>(whole);
            return true;
        }
    }
    rounded = static_cast<std::uint64_t>(whole + 1);
    return true;
}

constexpr int kSignificantDigits = 7;

// The float's magnitude rounded to seven significant digits as rounded / 10^shift,
// when the answer is certain and stays out of exponent form before the carry
// of rounding: the exponent is -4 to 6, so the shift is 0 to 10. `rounded` is
// 10^6 to 10^7, the latter only after a carry out of seven nines.
bool roundSevenDigitsFast(float value, std::uint64_t& rounded, int& shift) {
    constexpr float kFloors[] = {1e-4f, 1e-3f, 1e-2f, 1e-1f, 1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f};
    const float magnitude = std::fabs(value);
    if (!(magnitude >= kFloors[0] && magnitude < 1e7f)) {
        return false;
    }
    int exponent = 6;
    while (exponent > -4 && magnitude < kFloors[exponent + 4]) {
        --exponent;
    }
    shift = kSignificantDigits - 1 - exponent;
    const double scaled = static_cast<double>(magnitude) * kPowersOfTen[shift];
    // The float powers of ten are approximate; the exact product confirms the exponent.
    return scaled >= 1e6 && scaled < 1e7 &&
           (roundScaledFast(value, shift, rounded) || roundHalfWithinReach(magnitude, shift, rounded));
}

// The float rounded to seven significant digits, the slow way: what
// roundSevenDigitsFast leaves (exponent form, a half within the float's reach).
Decimal roundedToSevenDigits(float value) {
    Decimal d = toDecimal(value);
    roundDigits(d, kSignificantDigits);
    return d;
}

// The same words .NET's invariant culture uses, whatever the format asked for.
std::string_view nonFiniteWord(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string nonFiniteText(double value) {
    return std::string(nonFiniteWord(value));
}

char* writeNonFinite(char* out, double value) {
    const std::string_view word = nonFiniteWord(value);
    return std::copy(word.begin(), word.end(), out);
}

// Fixed text of an already rounded value. Writers fill a buffer sized from the
// length first, so a short text costs no heap and no per-character checks.
std::size_t fixedLength(const Decimal& d, int decimals) {
    const std::size_t integerDigits = static_cast<std::size_t>(std::max(d.scale, 1));
    return (d.isNegative ? 1 : 0) + integerDigits + (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
}

char* writeDecimalFixed(char* out, const Decimal& d, int decimals) {
    if (d.isNegative) {
        *out++ = '-';
    }
    if (d.scale <= 0) {
        *out++ = '0';
    }
    for (int i = 0; i < d.scale; ++i) {
        *out++ = i < d.count ? d.digits[i] : '0';
    }
    if (decimals > 0) {
        *out++ = '.';
        for (int i = d.scale; i < d.scale + decimals; ++i) {
            *out++ = (i >= 0 && i < d.count) ? d.digits[i] : '0';
        }
    }
    return out;
}

// Narrows like a float conversion would, without the undefined behaviour of
// converting a double beyond the float range.
float toFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

// The characters counted as white space around a number, as .NET's parsers do.
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the whole (trimmed) text against the number grammar and returns the
// power of ten of its first significant digit (saturated; INT_MIN when all digits
// are zero), which tells an overflow from an underflow when the text is out of
// range.
std::optional<int> checkRealGrammar(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    constexpr int kSaturated = 100000000;   // far beyond any range, and ten times it fits an int
    int leadPower = INT_MIN;
    const std::size_t integerStart = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    const std::size_t integerDigits = i - integerStart;
    // The power of ten of the digit at k.
    int digitPower = static_cast<int>(std::min<std::size_t>(integerDigits, kSaturated)) - 1;
    for (std::size_t k = integerStart; k < i; ++k, --digitPower) {
        if (text[k] != '0') {
            leadPower = digitPower;
            break;
        }
    }
    std::size_t fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fractionStart = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        fractionDigits = i - fractionStart;
        if (leadPower == INT_MIN) {
            for (std::size_t k = fractionStart; k < i; ++k) {
                if (text[k] != '0') {
                    leadPower = -static_cast<int>(std::min<std::size_t>(k - fractionStart + 1, kSaturated));
                    break;
                }
            }
        }
    }
    if (integerDigits + fractionDigits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool isExponentNegative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            isExponentNegative = text[i] == '-';
            ++i;
        }
        const std::size_t exponentStart = i;
        int exponent = 0;
        while (i < text.size() && isDigit(text[i])) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), kSaturated);
            ++i;
        }
        if (i == exponentStart) {
            return std::nullopt;
        }
        if (leadPower != INT_MIN) {
            leadPower += isExponentNegative ? -exponent : exponent;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    return leadPower;
}

template <typename Real>
std::optional<Real> parseReal(std::string_view text) {
    text = trim(text);
    const std::optional<int> leadPower = checkRealGrammar(text);
    if (!leadPower) {
        return std::nullopt;
    }
    const bool isNegative = text.front() == '-';
    if (text.front() == '+') {
        text.remove_prefix(1);   // from_chars takes "-" but not "+"
    }
    Real value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range means the nearest value is zero or an infinity.
        const Real magnitude = *leadPower >= 0 ? std::numeric_limits<Real>::infinity() : Real{0};
        return isNegative ? -magnitude : magnitude;
    }
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Most texts read are short plain decimals ("-12.34567", "0.5"): record
// files, settings, read-outs. Those with at most 2^24 as their digits and at
// most ten decimals are d / 10^k with both numbers exact floats, and one float
// division rounds that to the nearest float, ties to even, as the general
// reader does; so they skip the grammar check and the general conversion.
// Anything else (exponents, "+", ".5", long digit strings) gives false and
// takes the general way.
bool parseShortDecimal(std::string_view text, float& value) {
    constexpr std::uint32_t kMaxExact = 1u << 24;
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr std::size_t kMaxDecimals = 10;
    text = trim(text);
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool isNegative = p != end && *p == '-';
    if (isNegative) {
        ++p;
    }
    const char* const integerStart = p;
    std::uint32_t digits = 0;
    for (; p != end && isDigit(*p); ++p) {
        digits = digits * 10 + static_cast<std::uint32_t>(*p - '0');
        if (digits > kMaxExact) {
            return false;
        }
    }
    if (p == integerStart) {
        return false;
    }
    std::size_t decimals = 0;
    if (p != end && *p == '.') {
        const char* const fractionStart = ++p;
        for (; p != end && isDigit(*p); ++p) {
            digits = digits * 10 + static_cast<std::uint32_t>(*p - '0');
            if (digits > kMaxExact) {
                return false;
            }
        }
        decimals = static_cast<std::size_t>(p - fractionStart);
        if (decimals > kMaxDecimals) {
            return false;
        }
    }
    if (p != end) {
        return false;
    }
    const float magnitude = static_cast<float>(digits) / kPowers[decimals];
    value = isNegative ? -magnitude : magnitude;
    return true;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lowerWord[i]) {
            return false;
        }
    }
    return true;
}

}   // namespace

// Follows .NET's custom numeric formatting for "0", "#" and ".", so read-outs
// keep the texts players know: digits left over when the pattern runs out of
// integer places are written before its first placeholder, a "0" forces every
// place from it to the point (or from the point to it), and the point is written
// only when a decimal follows.
std::string formatPattern(double value, std::string_view pattern) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    constexpr int kNone = INT_MAX;
    int digitCount = 0;
    int decimalPos = -1;
    int firstZero = kNone;   // placeholder index of the first "0"
    int lastZero = 0;        // placeholder index just after the last "0"
    for (const char c : pattern) {
        if (c == '#') {
            ++digitCount;
        } else if (c == '0') {
            if (firstZero == kNone) {
                firstZero = digitCount;
            }
            ++digitCount;
            lastZero = digitCount;
        } else if (c == '.' && decimalPos < 0) {
            decimalPos = digitCount;
        }
    }
    if (decimalPos < 0) {
        decimalPos = digitCount;
    }

    const Decimal d = roundedToDecimals(value, digitCount - decimalPos);

    // From here on, places are counted from the point: 1 is the units digit,
    // 0 the first decimal, -1 the second.
    const int forcedFrom = firstZero < decimalPos ? decimalPos - firstZero : 0;
    const int forcedTo = lastZero > decimalPos ? decimalPos - lastZero : 0;
    int place = std::max(d.scale, decimalPos);
    int surplus = d.scale - decimalPos;   // > 0: integer digits the pattern has no place for
    int next = 0;
    bool isPointWritten = false;

    std::string out;
    if (d.isNegative) {
        out += '-';
    }
    for (const char c : pattern) {
        if (surplus > 0 && (c == '#' || c == '0' || c == '.')) {
            for (; surplus > 0; --surplus, --place) {
                out += next < d.count ? d.digits[next++] : '0';
            }
        }
        if (c == '#' || c == '0') {
            if (surplus < 0) {
                ++surplus;
                if (place <= forcedFrom) {
                    out += '0';
                }
            } else if (next < d.count) {
                out += d.digits[next++];
            } else if (place > forcedTo) {
                out += '0';
            }
            --place;
        } else if (c == '.') {
            if (place == 0 && !isPointWritten && (forcedTo < 0 || (decimalPos < digitCount && next < d.count))) {
                out += '.';
                isPointWritten = true;
            }
        } else {
            out += c;
        }
    }
    return out;
}

std::string formatFixed(double value, int decimals) {
    assert(decimals >= 0);
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    decimals = std::max(decimals, 0);
    if (isExactFloat(value) && decimals <= kMaxWriterDecimals) {
        char text[kMaxFloatFixedText];
        return std::string(text, writeFixed(text, static_cast<float>(value), decimals));
    }
    const Decimal d = roundedToDecimals(value, decimals);
    std::string out(fixedLength(d, decimals), '\0');
    writeDecimalFixed(out.data(), d, decimals);
    return out;
}

std::string formatNumber(double value, std::string_view format) {
    if (format.empty()) {
        return formatFloat(toFloat(value));
    }
    if ((format[0] == 'F' || format[0] == 'f') && format.size() <= 3 &&
        std::all_of(format.begin() + 1, format.end(), isDigit)) {
        int decimals = 2;   // "F" alone: the invariant culture's two decimals
        if (format.size() > 1) {
            std::from_chars(format.data() + 1, format.data() + format.size(), decimals);
        }
        return formatFixed(value, decimals);
    }
    return formatPattern(value, format);
}

char* writeFixed(char* out, float value, int decimals) {
    assert(decimals >= 0 && decimals <= kMaxWriterDecimals);
    if (!std::isfinite(value)) {
        return writeNonFinite(out, value);
    }
    decimals = std::clamp(decimals, 0, kMaxWriterDecimals);
    std::uint64_t rounded = 0;
    if (roundScaledFast(value, decimals, rounded)) {
        return writeScaledFixed(out, rounded, decimals, value < 0);
    }
    return writeDecimalFixed(out, roundedToDecimals(value, decimals), decimals);
}

std::string formatFloat(float value) {
    char text[kMaxFloatText];
    return std::string(text, writeFloat(text, value));
}

char* writeFloat(char* out, float value) {
    if (!std::isfinite(value)) {
        return writeNonFinite(out, value);
    }
    std::uint64_t rounded = 0;
    int shift = 0;
    if (roundSevenDigitsFast(value, rounded, shift)) {
        // The common case written straight from the integer: the fixed text
        // with the decimals the shift gives, trailing zeros and point dropped.
        if (rounded == kIntegerPowersOfTen[7]) {   // the carry made an eighth digit
            rounded = kIntegerPowersOfTen[6];
            --shift;
        }
        if (shift < 0) {   // 9999999.5 and up: now 10^7, in exponent form
            if (value < 0) {
                *out++ = '-';
            }
            constexpr std::string_view kTenMillion = "1E+07";
            return std::copy(kTenMillion.begin(), kTenMillion.end(), out);
        }
        out = writeScaledFixed(out, rounded, shift, value < 0);
        if (shift > 0) {   // a nonzero digit stands before any trailing zero, as rounded >= 10^6
            while (out[-1] == '0') {
                --out;
            }
            if (out[-1] == '.') {
                --out;
            }
        }
        return out;
    }
    const Decimal d = roundedToSevenDigits(value);
    if (d.count == 0) {
        *out++ = '0';
        return out;
    }
    // Longest: "-0.0001234567" or "-1.234567E-45".
    if (d.isNegative) {
        *out++ = '-';
    }
    const int exponent = d.scale - 1;
    if (exponent <= -5 || exponent >= 7) {
        *out++ = d.digits[0];
        if (d.count > 1) {
            *out++ = '.';
            out = std::copy(d.digits + 1, d.digits + d.count, out);
        }
        *out++ = 'E';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);   // at most 45 for a float
        *out++ = static_cast<char>('0' + magnitude / 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    } else if (d.scale <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -d.scale, '0');
        out = std::copy(d.digits, d.digits + d.count, out);
    } else {
        for (int i = 0; i < d.scale; ++i) {
            *out++ = i < d.count ? d.digits[i] : '0';
        }
        if (d.count > d.scale) {
            *out++ = '.';
            out = std::copy(d.digits + d.scale, d.digits + d.count, out);
        }
    }
    return out;
}

std::string formatVector3(float x, float y, float z) {
    char text[kMaxVector3Text];
    return std::string(text, writeVector3(text, x, y, z));
}

char* writeVector3(char* out, float x, float y, float z) {
    const float components[3] = {x, y, z};
    *out++ = '(';
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            *out++ = ',';
            *out++ = ' ';
        }
        out = writeFixed(out, components[i], 1);
    }
    *out++ = ')';
    return out;
}

std::string formatInt(long long value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string formatBool(bool value) {
    return value ? "True" : "False";
}

std::string padLeft(std::string_view text, int width) {
    const auto length = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    std::string out;
    if (length < width) {
        out.append(static_cast<std::size_t>(width - length), ' ');
    }
    out += text;
    return out;
}

std::optional<float> parseFloat(std::string_view text) {
    float value = 0;
    if (parseFloatInto(text, value)) {
        return value;
    }
    return std::nullopt;
}

bool parseFloatInto(std::string_view text, float& value) {
    if (parseShortDecimal(text, value)) {
        return true;
    }
    const std::optional<float> general = parseReal<float>(text);
    if (!general) {
        return false;
    }
    value = *general;
    return true;
}

std::optional<double> parseDouble(std::string_view text) {
    return parseReal<double>(text);
}

std::optional<long long> parseInt(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> parseBool(std::string_view text) {
    text = trim(text);
    if (equalsIgnoringCase(text, "true")) {
        return true;
    }
    if (equalsIgnoringCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}
