#include "recorder/flight_record_format.h"

#include <array>
#include <cmath>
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

bool parseVector(std::string_view field, Vector3& out) {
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
    std::array<std::string_view, 3> parts;
    if (splitInto(std::string_view(cleaned, n), ',', parts) < 3) return false;
    auto x = parseFloat(parts[0]), y = parseFloat(parts[1]);
    // The third part may be followed by more commas; those parts are ignored.
    std::string_view third = parts[2];
    if (auto comma = third.find(','); comma != std::string_view::npos) third = third.substr(0, comma);
    auto z = parseFloat(third);
    if (!x || !y || !z) return false;
    out = {*x, *y, *z};
    return true;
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
    std::array<std::string_view, 12> fields;
    std::size_t count = splitInto(line, '#', fields);
    if (count < 11)
        return Result<DataReadingStructure>::failure("has " + std::to_string(count) +
                                                 (count == 1 ? " field" : " fields") + ", needs 11");
    DataReadingStructure s;
    static constexpr const char* kVectorNames[] = {"position", "rotation", "velocity", "angular velocity"};
    Vector3* vectors[] = {&s.Position, &s.Rotation, &s.Velocity, &s.AngularVelocity};
    for (int i = 0; i < 4; ++i)
        if (!parseVector(fields[4 + i], *vectors[i]))
            return Result<DataReadingStructure>::failure(std::string("bad ") + kVectorNames[i] + " \"" +
                                                         std::string(fields[4 + i]) + "\"");
    static constexpr const char* kScalarNames[] = {"roll", "pitch", "yaw", "throttle"};
    float* scalars[] = {&s.Roll, &s.Pitch, &s.Yaw, &s.Throttle};
    for (int i = 0; i < 4; ++i) {
        auto value = parseFloat(fields[i]);
        if (!value)
            return Result<DataReadingStructure>::failure(std::string("bad ") + kScalarNames[i] + " \"" +
                                                         std::string(fields[i]) + "\"");
        *scalars[i] = *value;
    }
    auto drag = parseFloat(fields[8]);
    if (!drag) return Result<DataReadingStructure>::failure("bad drag \"" + std::string(fields[8]) + "\"");
    auto angularDrag = parseFloat(fields[9]);
    if (!angularDrag)
        return Result<DataReadingStructure>::failure("bad angular drag \"" + std::string(fields[9]) + "\"");
    s.Drag = *drag;
    s.AngularDrag = *angularDrag;
    s.LeftHanded = std::string(fields[10]);
    return s;
}

Result<std::vector<DataReadingStructure>> parseRecordLines(const std::vector<std::string>& lines) {
    std::vector<DataReadingStructure> samples;
    samples.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto sample = parseRecordLine(lines[i]);
        if (!sample)
            return Result<std::vector<DataReadingStructure>>::failure("line " + std::to_string(i + 1) + " " +
                                                                      sample.error());
        samples.push_back(std::move(sample).value());
    }
    return samples;
}

Result<std::vector<DataReadingStructure>> readFlightRecordFile(const std::filesystem::path& path) {
    auto lines = readAllLines(path);
    if (!lines) return Result<std::vector<DataReadingStructure>>::failure(lines.error());
    return parseRecordLines(lines.value());
}
