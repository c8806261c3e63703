/*
 * Stores a material's properties by name and supplies the shader's value for those not set. A
 * getter looks in the material's own map first, then in the default tables for the current shader,
 * and last falls back to zero. Defaults are looked up at each read and never copied into the maps,
 * so changing the shader also changes what unset properties read as. The name table at the end of
 * the unnamed namespace turns shader kinds into scene names and back.
 */
#include "platform/render/material.h"

#include <array>
#include <utility>

namespace {

struct ColorDefault {
    std::string_view property;
    Color value;
};
struct FloatDefault {
    std::string_view property;
    float value;
};

// The sky the game shows when a scene names none: a clear noon.
constexpr Color kSkyTop{0.22f, 0.45f, 0.82f, 1};
constexpr Color kSkyHorizon{0.72f, 0.83f, 0.95f, 1};
constexpr Color kSkyBottom{0.36f, 0.38f, 0.40f, 1};

template <std::size_t N>
const ColorDefault* findIn(const std::array<ColorDefault, N>& table, std::string_view property) {
    for (const auto& d : table)
        if (d.property == property) return &d;
    return nullptr;
}
template <std::size_t N>
const FloatDefault* findIn(const std::array<FloatDefault, N>& table, std::string_view property) {
    for (const auto& d : table)
        if (d.property == property) return &d;
    return nullptr;
}

// An empty result means the shader has no default for that property, which differs from a default
// that happens to be black or zero. The caller picks the fallback.
std::optional<Color> defaultColor(ShaderKind shader, std::string_view property) {
    static constexpr std::array<ColorDefault, 2> surface{{{"_Color", Color::white()}, {"_EmissionColor", Color::black()}}};
    static constexpr std::array<ColorDefault, 3> grid{
        {{"_Color", Color::white()}, {"_EmissionColor", Color::black()}, {"_LineColor", {0.1f, 0.12f, 0.1f, 0.55f}}}};
    static constexpr std::array<ColorDefault, 1> line{{{"_Color", Color::white()}}};
    static constexpr std::array<ColorDefault, 4> sky{{{"_TopColor", kSkyTop},
                                                      {"_HorizonColor", kSkyHorizon},
                                                      {"_BottomColor", kSkyBottom},
                                                      {"_SunColor", {1, 0.95f, 0.8f, 1}}}};
    const ColorDefault* found = nullptr;
    switch (shader) {
        case ShaderKind::Standard:
        case ShaderKind::Unlit: found = findIn(surface, property); break;
        case ShaderKind::Grid: found = findIn(grid, property); break;
        case ShaderKind::Line: found = findIn(line, property); break;
        case ShaderKind::SkyGradient: found = findIn(sky, property); break;
    }
    if (!found) return std::nullopt;
    return found->value;
}

std::optional<float> defaultFloat(ShaderKind shader, std::string_view property) {
    static constexpr std::array<FloatDefault, 1> standard{{{"_Glossiness", 0.3f}}};
    // The same property may differ between shaders: an unset _Glossiness reads 0.1 here but 0.3 on
    // Standard, so a switch from Standard to Grid dulls the highlight unless the material sets its
    // own.
    static constexpr std::array<FloatDefault, 3> grid{{{"_Glossiness", 0.1f}, {"_GridSpacing", 1}, {"_MajorEvery", 10}}};
    static constexpr std::array<FloatDefault, 2> line{{{"_FadeNear", 0}, {"_FadeFar", 0}}};
    static constexpr std::array<FloatDefault, 2> sky{{{"_Exponent", 1}, {"_SunSize", 2.5f}}};
    const FloatDefault* found = nullptr;
    switch (shader) {
        case ShaderKind::Standard: found = findIn(standard, property); break;
        case ShaderKind::Unlit: break;
        case ShaderKind::Grid: found = findIn(grid, property); break;
        case ShaderKind::Line: found = findIn(line, property); break;
        case ShaderKind::SkyGradient: found = findIn(sky, property); break;
    }
    if (!found) return std::nullopt;
    return found->value;
}

// Both directions of the name lookup read this one table, so a name written out parses back to the
// same kind. A new shader kind needs a row here, or shaderKindName calls it "Standard" and
// parseShaderKind rejects its name.
constexpr std::array<std::pair<ShaderKind, std::string_view>, 5> kShaderNames{{
    {ShaderKind::Standard, "Standard"},
    {ShaderKind::Unlit, "Unlit"},
    {ShaderKind::Grid, "Grid"},
    {ShaderKind::Line, "Line"},
    {ShaderKind::SkyGradient, "SkyGradient"},
}};

}  // namespace

std::optional<ShaderKind> parseShaderKind(std::string_view name) {
    for (const auto& [kind, text] : kShaderNames)
        if (text == name) return kind;
    return std::nullopt;
}

std::string_view shaderKindName(ShaderKind kind) {
    for (const auto& [k, text] : kShaderNames)
        if (k == kind) return text;
    return "Standard";
}

Material::Material(ShaderKind shader, std::string name) : m_shader(shader), m_name(std::move(name)) {}

void Material::setColor(std::string_view property, Color value) {
    // The maps compare with std::less<>, so a string_view is looked up without building a string;
    // one is built just when the property is first set.
    if (auto it = m_colors.find(property); it != m_colors.end()) it->second = value;
    else m_colors.emplace(std::string(property), value);
}

Color Material::getColor(std::string_view property) const {
    if (auto it = m_colors.find(property); it != m_colors.end()) return it->second;
    return defaultColor(m_shader, property).value_or(Color::clear());
}

void Material::setVector(std::string_view property, Vector4 value) {
    if (auto it = m_vectors.find(property); it != m_vectors.end()) it->second = value;
    else m_vectors.emplace(std::string(property), value);
}

Vector4 Material::getVector(std::string_view property) const {
    if (auto it = m_vectors.find(property); it != m_vectors.end()) return it->second;
    // Vectors have no default table: an unset _PlayerPosition is the zero vector for every shader.
    return Vector4::zero();
}

void Material::setFloat(std::string_view property, float value) {
    if (auto it = m_floats.find(property); it != m_floats.end()) it->second = value;
    else m_floats.emplace(std::string(property), value);
}

float Material::getFloat(std::string_view property) const {
    if (auto it = m_floats.find(property); it != m_floats.end()) return it->second;
    return defaultFloat(m_shader, property).value_or(0.0f);
}

bool Material::hasProperty(std::string_view property) const {
    // The three maps are separate, so one name can be held as a colour and as a float at once; a
    // match in any of them counts.
    return m_colors.contains(property) || m_vectors.contains(property) || m_floats.contains(property);
}

bool Material::isTransparent() const {
    switch (m_shader) {
        case ShaderKind::Line: return true;
        case ShaderKind::SkyGradient: return false;
        // An unset _Color is white with alpha 1, hence opaque. The margin below 1 lets an alpha
        // such as 0.9995 still count as opaque, while 0.99 is see-through. Grid's _LineColor alpha
        // plays no part, so faint grid lines do not make the surface transparent.
        default: return color().a < 0.999f;
    }
}
