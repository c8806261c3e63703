/*
 * Converts between scene JSON and the engine's values, from single numbers up to whole records,
 * curves and references. A decoder checks the shape and range of the JSON before it stores a
 * value; on a mismatch it returns the result of context.fail, so the false travels up through the
 * callers. The context is shared by the whole descent: steps added on the way down give a failure
 * its location. References are not resolved here, only parsed into a request that the Ref codec
 * passes to the context.
 */
#include "platform/fields/field_codec.h"

#include <charconv>
#include <cmath>

#include "platform/core/scene.h"

// ------------------------------------------------------------ FieldContext

std::string FieldContext::location() const {
    // Steps bring their own punctuation, so they are joined without a separator: ".gates" and
    // "[3]" give ".gates[3]".
    std::string out;
    for (const auto& step : m_steps) out += step;
    return out;
}

// Keeps the first failure and ignores later ones, so the most direct cause is what gets reported.
// The location is stored at once because the steps change as decoding leaves the nested value. The
// result is false in both cases, which lets callers write "return context.fail(...)".
bool FieldContext::fail(std::string what) {
    if (!m_hasFailed) {
        m_hasFailed = true;
        m_failure = std::move(what);
        m_failureLocation = location();
    }
    return false;
}

// Clearing the flag matters as much as clearing the texts: while it is set, fail records nothing
// new.
void FieldContext::reset() {
    m_steps.clear();
    m_failure.clear();
    m_failureLocation.clear();
    m_hasFailed = false;
}

// -------------------------------------------------------------- RecordType

const FieldInfo* RecordType::findField(std::string_view fieldName) const {
    // A linear search in table order, so the first of two fields with the same name is found. The
    // table keeps ownership of the result.
    for (const auto& f : fields)
        if (f->name == fieldName) return f.get();
    return nullptr;
}

// makeField sets remap only when the field's codec can hold references, so its presence is the
// test.
bool RecordType::hasReferences() const {
    for (const auto& f : fields)
        if (f->remap) return true;
    return false;
}

// Writes straight into the record, field by field, in the order the JSON object is iterated. A
// failure therefore leaves the fields before it already changed.
bool decodeRecord(const RecordType& table, void* record, const SceneJson& j, FieldContext& context) {
    if (!j.is_object()) return context.fail("needs an object of " + table.name + " fields, got " + describeJson(j));
    for (const auto& [key, value] : j.items()) {
        const FieldInfo* f = table.findField(key);
        // Tested before the step is added, so an unknown name is reported at the record that lacks
        // it.
        if (!f) return context.fail(table.name + " has no field '" + key + "'");
        FieldContext::Step step(context, "." + key);
        // Fields built by makeState have no set function, so this check has to come before the
        // call below.
        if (f->isReadOnly()) return context.fail("is read-only");
        if (!f->set(record, value, context)) return false;
    }
    return true;
}

void encodeRecord(const RecordType& table, const void* record, SceneJson& out) {
    // Starting from an object makes a table without fields give {} and not null. Read-only fields
    // are written too.
    out = SceneJson::object();
    for (const auto& f : table.fields) f->get(record, out[f->name]);
}

// Points references in the record at the copied objects: the Ref codec looks up its current target
// in the map and leaves the reference alone when there is no entry.
void remapRecord(const RecordType& table, void* record, const ReferenceMap& copies) {
    for (const auto& f : table.fields)
        if (f->remap) f->remap(record, copies);
}

// ------------------------------------------------------------ JSON helpers

std::string describeJson(const SceneJson& value) {
    switch (value.type()) {
    case SceneJson::value_t::null: return "null";
    case SceneJson::value_t::boolean: return std::string("a bool (") + (value.get<bool>() ? "true" : "false") + ")";
    case SceneJson::value_t::string: {
        std::string text = value.get<std::string>();
        // 37 characters plus the three dots keep a shortened text at 40.
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return "a string (\"" + text + "\")";
    }
    case SceneJson::value_t::array: return "a list of " + std::to_string(value.size());
    case SceneJson::value_t::object: return "an object";
    case SceneJson::value_t::number_integer:
    case SceneJson::value_t::number_unsigned:
    case SceneJson::value_t::number_float: return "a number (" + value.dump() + ")";
    default: return "an unreadable value";
    }
}

SceneJson floatJson(float value) {
    // Infinity and NaN have no decimal digits to shorten, so they skip the trip through text.
    if (!std::isfinite(value)) return SceneJson(static_cast<double>(value));
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float.
    // Parsing that text as a double gives 0.2 for 0.2f, where a plain cast would give 0.200000003.
    // No terminator is written, so the parse must stop at written.ptr.
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    std::from_chars(text, written.ptr, shortest);
    return SceneJson(shortest);
}

bool decodeFloatNumber(const SceneJson& j, float& out, FieldContext& context) {
    if (!j.is_number()) return context.fail("needs a number, got " + describeJson(j));
    const double d = j.get<double>();
    // Written as a negated "<=" so that NaN, which fails every comparison, is refused as well.
    // 1e39 is a valid double but lies above the float maximum of about 3.4e38, so it stops here,
    // before the cast.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        return context.fail("is out of range for float: " + describeJson(j));
    out = static_cast<float>(d);
    return true;
}

namespace {

using field_codec_detail::indexStep;

// Exactly `count` numbers in a list, e.g. [x, y, z].
bool decodeNumbers(const SceneJson& j, float* out, std::size_t count, const char* shape, FieldContext& context) {
    if (!j.is_array() || j.size() != count) return context.fail(std::string("needs ") + shape + ", got " + describeJson(j));
    // Numbers are stored as they are read. The callers pass a local array, so a bad third number
    // does not leave a vector or colour half changed.
    for (std::size_t i = 0; i < count; ++i) {
        FieldContext::Step step(context, indexStep(i));
        if (!decodeFloatNumber(j[i], out[i], context)) return false;
    }
    return true;
}

void encodeNumbers(const float* values, std::size_t count, SceneJson& out) {
    out = SceneJson::array();
    for (std::size_t i = 0; i < count; ++i) out.push_back(floatJson(values[i]));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A tangent is a number, or "Infinity" / "-Infinity" for a stepped key.
bool decodeTangent(const SceneJson& j, float& out, FieldContext& context) {
    // Numbers keep the finite float range, so 1e39 is an error and not a stepped key; infinity has
    // to be spelled out as a string.
    if (j.is_number()) return decodeFloatNumber(j, out, context);
    if (j.is_string() && j.get<std::string>() == "Infinity") {
        out = std::numeric_limits<float>::infinity();
        return true;
    }
    if (j.is_string() && j.get<std::string>() == "-Infinity") {
        out = -std::numeric_limits<float>::infinity();
        return true;
    }
    return context.fail("needs a number, \"Infinity\" or \"-Infinity\", got " + describeJson(j));
}

// JSON has no literal for infinity and the library would print null, hence the strings that
// decodeTangent accepts.
void encodeTangent(float tangent, SceneJson& out) {
    if (std::isinf(tangent))
        out = tangent > 0 ? "Infinity" : "-Infinity";
    else
        out = floatJson(tangent);
}

}  // namespace

// ------------------------------------------------------------ value codecs

bool FieldCodec<bool>::decode(const SceneJson& j, bool& out, FieldContext& context) {
    if (!j.is_boolean()) return context.fail("needs true or false, got " + describeJson(j));
    out = j.get<bool>();
    return true;
}

bool FieldCodec<std::string>::decode(const SceneJson& j, std::string& out, FieldContext& context) {
    if (!j.is_string()) return context.fail("needs a string, got " + describeJson(j));
    out = j.get<std::string>();
    return true;
}

bool FieldCodec<Vector2>::decode(const SceneJson& j, Vector2& out, FieldContext& context) {
    float v[2];
    if (!decodeNumbers(j, v, 2, "[x, y]", context)) return false;
    out = {v[0], v[1]};
    return true;
}

void FieldCodec<Vector2>::encode(const Vector2& v, SceneJson& out) {
    float values[] = {v.x, v.y};
    encodeNumbers(values, 2, out);
}

bool FieldCodec<Vector3>::decode(const SceneJson& j, Vector3& out, FieldContext& context) {
    float v[3];
    if (!decodeNumbers(j, v, 3, "[x, y, z]", context)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

void FieldCodec<Vector3>::encode(const Vector3& v, SceneJson& out) {
    float values[] = {v.x, v.y, v.z};
    encodeNumbers(values, 3, out);
}

bool FieldCodec<Vector4>::decode(const SceneJson& j, Vector4& out, FieldContext& context) {
    float v[4];
    if (!decodeNumbers(j, v, 4, "[x, y, z, w]", context)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

void FieldCodec<Vector4>::encode(const Vector4& v, SceneJson& out) {
    float values[] = {v.x, v.y, v.z, v.w};
    encodeNumbers(values, 4, out);
}

bool FieldCodec<Color>::decode(const SceneJson& j, Color& out, FieldContext& context) {
    const char* shape = "[r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            return context.fail(std::string("needs ") + shape + ", got " + describeJson(j));
        float channels[4] = {0, 0, 0, 1};
        // i walks the digit pairs after the "#" and c the channels. "#FF8000" has pairs at 1, 3
        // and 5, giving 1, 128/255 (about 0.502) and 0, with alpha left at 1. The length check
        // above guarantees that a pair is complete and that c stays below 4.
        for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
            int high = hexDigit(text[i]);
            int low = hexDigit(text[i + 1]);
            if (high < 0 || low < 0) return context.fail(std::string("needs ") + shape + ", got " + describeJson(j));
            channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    float v[4] = {0, 0, 0, 1};
    // Three numbers keep the default alpha of 1. Anything else, a non-list included, goes to the
    // four-number call, which reports the accepted shapes. List channels are checked for float
    // range but not clamped to 0..1.
    if (j.is_array() && j.size() == 3) {
        if (!decodeNumbers(j, v, 3, shape, context)) return false;
    } else if (!decodeNumbers(j, v, 4, shape, context)) {
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

void FieldCodec<Color>::encode(const Color& v, SceneJson& out) {
    float values[] = {v.r, v.g, v.b, v.a};
    encodeNumbers(values, 4, out);
}

bool FieldCodec<Quaternion>::decode(const SceneJson& j, Quaternion& out, FieldContext& context) {
    float v[3];
    if (!decodeNumbers(j, v, 3, "Euler degrees [x, y, z]", context)) return false;
    out = Quaternion::euler(v[0], v[1], v[2]);
    return true;
}

// The angles are computed from the rotation, not remembered, so they can differ from the ones in
// the scene: -90 about y reads back as about 270.
void FieldCodec<Quaternion>::encode(const Quaternion& v, SceneJson& out) {
    FieldCodec<Vector3>::encode(v.eulerAngles(), out);
}

bool FieldCodec<CurveRef>::decode(const SceneJson& j, CurveRef& out, FieldContext& context) {
    // Points at the list itself, whether it came bare or wrapped in an object, so the rest handles
    // one form.
    const SceneJson* keys = &j;
    if (j.is_object()) {
        if (j.size() != 1 || !j.contains("keys"))
            return context.fail("needs a list of keys or {\"keys\": [...]}, got an object with other entries");
        keys = &j["keys"];
    }
    // Covers both null and {"keys": null}. An empty list is different: it passes on to curveOf
    // with no keys.
    if (keys->is_null()) {
        out = nullptr;
        return true;
    }
    if (!keys->is_array()) return context.fail("needs a list of keys [time, value, inTangent, outTangent], got " + describeJson(*keys));
    // Keys are gathered here first, so a bad key leaves the field's present curve in place.
    std::vector<CurveKey> parsed;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        FieldContext::Step step(context, indexStep(i));
        const SceneJson& k = (*keys)[i];
        // A key gives both tangents or neither. With two numbers, the tangents keep the values a
        // new CurveKey starts with.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            return context.fail("needs a key [time, value] or [time, value, inTangent, outTangent], got " + describeJson(k));
        CurveKey key;
        for (std::size_t n = 0; n < 2; ++n) {
            // Nested inside the key's own step, so a bad time in the second key is located at
            // "[1][0]".
            FieldContext::Step inner(context, indexStep(n));
            if (!decodeFloatNumber(k[n], n == 0 ? key.time : key.value, context)) return false;
        }
        if (k.size() == 4) {
            FieldContext::Step inner(context, "[2]");
            if (!decodeTangent(k[2], key.inTangent, context)) return false;
        }
        if (k.size() == 4) {
            FieldContext::Step inner(context, "[3]");
            if (!decodeTangent(k[3], key.outTangent, context)) return false;
        }
        parsed.push_back(key);
    }
    out = context.curveOf(std::move(parsed));
    return true;
}

void FieldCodec<CurveRef>::encode(const CurveRef& v, SceneJson& out) {
    if (!v) {
        out = nullptr;
        return;
    }
    out = SceneJson::array();
    for (const CurveKey& k : v->keys()) {
        // Keys are written in the four-element form, even if the scene gave just time and value.
        SceneJson key = SceneJson::array({floatJson(k.time), floatJson(k.value)});
        SceneJson tangent;
        encodeTangent(k.inTangent, tangent);
        // push_back copies the value here, so the same variable can be filled again for the other
        // tangent.
        key.push_back(tangent);
        encodeTangent(k.outTangent, tangent);
        key.push_back(tangent);
        out.push_back(std::move(key));
    }
}

// --------------------------------------------------------------- references

namespace field_codec_detail {

std::string indexStep(std::size_t index) {
    std::string step = "[";
    step += std::to_string(index);
    step += ']';
    return step;
}

std::string missingComponent(const GameObject& target, const std::string& typeName) {
    std::string message = "'";
    message += target.path();
    message += "' has no ";
    message += typeName;
    return message;
}

bool parseReference(const SceneJson& j, ReferenceRequest& request, FieldContext& context) {
    // False without a recorded failure means an empty reference. The Ref codec tells the two apart
    // with hasFailed and treats this one as success.
    if (j.is_null()) return false;
    if (j.is_string()) {
        request.path = j.get<std::string>();
        if (request.path.empty()) return context.fail("needs an object path, got an empty string");
        return true;
    }
    // The size test refuses extra entries beside "template", and the type test must precede get,
    // which throws on a value that is not a string.
    if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string() &&
        !j["template"].get<std::string>().empty()) {
        request.path = j["template"].get<std::string>();
        request.isTemplate = true;
        return true;
    }
    return context.fail("needs an object path or {\"template\": \"Name\"}, got " + describeJson(j));
}

void encodeReference(const GameObject* target, SceneJson& out) {
    if (!target) {
        out = nullptr;
        return;
    }
    // The scene lists its templates by root object, so the climb to the root comes first. The
    // match below is by address, not by name.
    const GameObject* root = target;
    while (root->parent()) root = root->parent();
    for (const auto& t : target->scene().templates())
        if (t.get() == root) {
            out = SceneJson::object();
            out["template"] = root->name();
            if (target != root) out["path"] = target->path();
            return;
        }
    out = target->path();
}

// For the names Off and On this gives: one of "Off", "On".
std::string enumTypeName(const std::vector<std::string>& names) {
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", \"" : "\"") + names[i] + "\"";
    return out;
}

// Matching is exact, including case, and the first equal name wins. The index also fits the enum
// table, because makeEnumField builds the names from it in the same order.
int findEnumName(const SceneJson& j, const std::vector<std::string>& names, FieldContext& context) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == text) return static_cast<int>(i);
    }
    // Reached by an unknown name and by JSON that is not a string, so both get the full list of
    // choices.
    context.fail("needs " + enumTypeName(names) + ", got " + describeJson(j));
    return -1;
}

}  // namespace field_codec_detail
