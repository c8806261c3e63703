#include "recorder/flight_record_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/core/file_system.h"
#include "platform/core/number_format.h"

namespace {

// The number forms have no text for NaN or the infinities that every reader
// takes, so one bad value (a body that blew up) would make the whole file
// unreadable; such a value is stored as 0 instead.
float storable(float value) { return std::isfinite(value) ? value : 0.0f; }
Vector3 storable(Vector3 v) { return {storable(v.x), storable(v.y), storable(v.z)}; }

char* writeVectorGeneral(char* out, Vector3 v) {
    *out++ = '(';
    out = writeFloat(out, v.x);
    *out++ = ',';
    out = writeFloat(out, v.y);
    *out++ = ',';
    out = writeFloat(out, v.z);
    *out++ = ')';
    return out;
}

// The line up to the handedness: four sticks, four vectors, two drags and
// their ten separators, each number at its longest.
constexpr std::size_t kMaxLineNumbers =
    4 * (kMaxFloatFixedText + 1) + (3 * kMaxFloatText + 4 + 1) + 3 * (kMaxVector3Text + 1) + 2 * (kMaxFloatText + 1);

// Splits at every separator; empty fields count.
template <std::size_t N>
std::size_t splitInto(std::string_view text, char separator, std::array<std::string_view, N>& parts) {
    std::size_t count = 0;
    std::size_t begin = 0;
    while (count < N) {
        std::size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            parts[count++] = text.substr(begin);
            break;
        }
        parts[count++] = text.substr(begin, end - begin);
        begin = end + 1;
    }
    return count;
}

// The three parts of a vector field whose brackets are removed: split at the
// first two commas, and the third part ends at a further comma if any.
bool parseVectorParts(std::string_view cleaned, Vector3& out) {
    std::array<std::string_view, 3> parts;
    if (splitInto(cleaned, ',', parts) < 3) return false;
    auto x = parseFloat(parts[0]), y = parseFloat(parts[1]);
    // The third part may be followed by more commas; those parts are ignored.
    std::string_view third = parts[2];
    if (auto comma = third.find(','); comma != std::string_view::npos) third = third.substr(0, comma);
    auto z = parseFloat(third);
    if (!x || !y || !z) return false;
    out = {*x, *y, *z};
    return true;
}

bool parseVector(std::string_view field, Vector3& out) {
    // Written fields are "(x,y,z)" with no other bracket: the parts are read in
    // place in the one pass that finds the commas, without a cleaned copy.
    if (field.size() >= 2 && field.front() == '(' && field.back() == ')') {
        const std::string_view inner = field.substr(1, field.size() - 2);
        std::size_t commas[3] = {};
        std::size_t commaCount = 0;
        bool hasBracket = false;
        for (std::size_t i = 0; i < inner.size(); ++i) {
            const char c = inner[i];
            if (c == ',') {
                if (commaCount < 3) commas[commaCount++] = i;
            } else if (c == '(' || c == ')') {
                hasBracket = true;
                break;
            }
        }
        if (!hasBracket) {
            if (commaCount < 2) return false;
            const std::size_t thirdEnd = commaCount == 3 ? commas[2] : inner.size();
            Vector3 v;
            if (!parseFloatInto(inner.substr(0, commas[0]), v.x) ||
                !parseFloatInto(inner.substr(commas[0] + 1, commas[1] - commas[0] - 1), v.y) ||
                !parseFloatInto(inner.substr(commas[1] + 1, thirdEnd - commas[1] - 1), v.z))
                return false;
            out = v;
            return true;
        }
    }
    // Brackets may stand anywhere in the field; only their removal matters.
    // Written fields fit the stack buffer; a longer one (padding in a
    // hand-edited file) is still valid and takes the slow path.
    char buffer[128];
    std::string longField;
    char* cleaned = buffer;
    if (field.size() > sizeof buffer) {
        longField.resize(field.size());
        cleaned = longField.data();
    }
    std::size_t n = 0;
    for (char c : field)
        if (c != '(' && c != ')') cleaned[n++] = c;
    return parseVectorParts(std::string_view(cleaned, n), out);
}

// Splits a line at "#" in one walk instead of a search call per field: the
// fields are a few characters long, shorter than a call's cost. The last
// slot, which no reader looks at, takes the rest of the line.
std::size_t splitFields(std::string_view line, std::array<std::string_view, 12>& fields) {
    std::size_t count = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#') continue;
        fields[count++] = line.substr(begin, i - begin);
        begin = i + 1;
        if (count == fields.size() - 1) break;
    }
    fields[count++] = line.substr(begin);
    return count;
}

// Parses into `s` and returns an empty text, or the reason the line is bad.
// Filling the caller's sample in place spares a Result and a move per line.
std::string parseRecordLineInto(std::string_view line, DataReadingStructure& s) {
    std::array<std::string_view, 12> fields;
    std::size_t count = splitFields(line, fields);
    if (count < 11) return "has " + std::to_string(count) + (count == 1 ? " field" : " fields") + ", needs 11";
    static constexpr const char* kVectorNames[] = {"position", "rotation", "velocity", "angular velocity"};
    Vector3* vectors[] = {&s.Position, &s.Rotation, &s.Velocity, &s.AngularVelocity};
    for (int i = 0; i < 4; ++i)
        if (!parseVector(fields[4 + i], *vectors[i]))
            return std::string("bad ") + kVectorNames[i] + " \"" + std::string(fields[4 + i]) + "\"";
    static constexpr const char* kScalarNames[] = {"roll", "pitch", "yaw", "throttle"};
    float* scalars[] = {&s.Roll, &s.Pitch, &s.Yaw, &s.Throttle};
    for (int i = 0; i < 4; ++i)
        if (!parseFloatInto(fields[i], *scalars[i]))
            return std::string("bad ") + kScalarNames[i] + " \"" + std::string(fields[i]) + "\"";
    if (!parseFloatInto(fields[8], s.Drag)) return "bad drag \"" + std::string(fields[8]) + "\"";
    if (!parseFloatInto(fields[9], s.AngularDrag))
        return "bad angular drag \"" + std::string(fields[9]) + "\"";
    // A number past the float range reads as infinity, which the writer can
    // only store as 0 and which would fling the replay drone away: the line
    // is as bad as one that does not parse.
    auto isFinite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    auto outOfRange = [&](const char* name, std::size_t field) {
        return std::string(name) + " \"" + std::string(fields[field]) + "\" is beyond the float range";
    };
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(*scalars[i])) return outOfRange(kScalarNames[i], static_cast<std::size_t>(i));
    for (int i = 0; i < 4; ++i)
        if (!isFinite(*vectors[i])) return outOfRange(kVectorNames[i], static_cast<std::size_t>(4 + i));
    if (!std::isfinite(s.Drag)) return outOfRange("drag", 8);
    if (!std::isfinite(s.AngularDrag)) return outOfRange("angular drag", 9);
    s.LeftHanded.assign(fields[10]);
    return {};
}

// Appends the sample of each line; `lineAt(i)` gives line i. The first bad
// line fails the whole read.
template <class LineAt>
Result<std::vector<DataReadingStructure>> parseLines(std::size_t lineCount, LineAt lineAt) {
    std::vector<DataReadingStructure> samples(lineCount);
    for (std::size_t i = 0; i < lineCount; ++i) {
        std::string error = parseRecordLineInto(lineAt(i), samples[i]);
        if (!error.empty())
            return Result<std::vector<DataReadingStructure>>::failure("line " + std::to_string(i + 1) + " " + error);
    }
    return samples;
}

}  // namespace

// Written into a stack buffer and appended once: a string per number would
// cost more than the digits.
void appendRecordLine(std::string& out, const DataReadingStructure& s) {
    char line[kMaxLineNumbers];
    char* p = line;
    for (float stick : {s.Roll, s.Pitch, s.Yaw, s.Throttle}) {
        p = writeFixed(p, storable(stick), 5);
        *p++ = '#';
    }
    p = writeVectorGeneral(p, storable(s.Position));
    *p++ = '#';
    for (Vector3 v : {s.Rotation, s.Velocity, s.AngularVelocity}) {
        const Vector3 w = storable(v);
        p = writeVector3(p, w.x, w.y, w.z);
        *p++ = '#';
    }
    p = writeFloat(p, storable(s.Drag));
    *p++ = '#';
    p = writeFloat(p, storable(s.AngularDrag));
    *p++ = '#';
    out.append(line, p);
    out += s.LeftHanded;
    out += '\n';
}

std::string formatRecordLine(const DataReadingStructure& sample) {
    std::string line;
    line.reserve(128);
    appendRecordLine(line, sample);
    line.pop_back();
    return line;
}

Result<DataReadingStructure> parseRecordLine(std::string_view line) {
    DataReadingStructure s;
    std::string error = parseRecordLineInto(line, s);
    if (!error.empty()) return Result<DataReadingStructure>::failure(std::move(error));
    return s;
}

Result<std::vector<DataReadingStructure>> parseRecordLines(const std::vector<std::string>& lines) {
    return parseLines(lines.size(), [&](std::size_t i) { return std::string_view(lines[i]); });
}

// The lines are views into the decoded text, split as readAllLines splits
// them (LF, CR LF or a lone CR; a final line end adds no empty line): a
// string per line would cost an allocation each.
Result<std::vector<DataReadingStructure>> readFlightRecordFile(const std::filesystem::path& path) {
    auto text = readTextFile(path, FileSizeLimit::kFlightRecord);
    if (!text) return Result<std::vector<DataReadingStructure>>::failure(text.error());
    const std::string_view all = text.value();
    std::vector<std::string_view> lines;
    const char* cursor = all.data();
    const char* const end = cursor + all.size();
    if (std::memchr(cursor, '\r', all.size()) == nullptr) {
        lines.reserve(static_cast<std::size_t>(std::count(cursor, end, '\n')) + 1);
        while (cursor < end) {
            const auto* lineEnd = static_cast<const char*>(std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor)));
            if (lineEnd == nullptr) lineEnd = end;
            lines.emplace_back(cursor, static_cast<std::size_t>(lineEnd - cursor));
            cursor = lineEnd + 1;
        }
    } else {
        while (cursor < end) {
            const char* lineEnd = cursor;
            while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
            lines.emplace_back(cursor, static_cast<std::size_t>(lineEnd - cursor));
            if (lineEnd + 1 < end && lineEnd[0] == '\r' && lineEnd[1] == '\n') ++lineEnd;
            cursor = lineEnd + 1;
        }
    }
    return parseLines(lines.size(), [&](std::size_t i) { return lines[i]; });
}
