/*
 * Keeps a list of sparks that fly on their own once thrown. start() seeds the private generator
 * and, if playOnStart is set, calls emit(), which appends sparks with random direction, speed and
 * lifetime; update() then ages and moves them and drops the expired ones. Origin, rotation and
 * speed scale are taken at the throw, so moving the object later does not disturb sparks in
 * flight.
 */
#include "platform/render/spark_emitter.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/fields/field_codec.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"

const ComponentType& SparkEmitter::type() {
    // Built on the first call and shared from then on; ComponentRegistry::add() compares
    // addresses, so this must stay one object.
    static const ComponentType t = ComponentType::define<SparkEmitter, Component>("SparkEmitter")
                                       .field("count", &SparkEmitter::count)
                                       .field("speed", &SparkEmitter::speed)
                                       .field("speedSpread", &SparkEmitter::speedSpread)
                                       .field("coneAngle", &SparkEmitter::coneAngle)
                                       .field("lifetime", &SparkEmitter::lifetime)
                                       .field("lifetimeSpread", &SparkEmitter::lifetimeSpread)
                                       .field("gravityScale", &SparkEmitter::gravityScale)
                                       .field("drag", &SparkEmitter::drag)
                                       .field("size", &SparkEmitter::size)
                                       .field("streakSeconds", &SparkEmitter::streakSeconds)
                                       .field("startColor", &SparkEmitter::startColor)
                                       .field("endColor", &SparkEmitter::endColor)
                                       .field("playOnStart", &SparkEmitter::playOnStart)
                                       .method("emit", &SparkEmitter::emit);
    return t;
}

float SparkEmitter::uniform() {
    // xorshift32: the same sequence on every machine.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    // The top 24 bits fit a float exactly: 0 to 16777215 times 1/16777216 gives 0 up to just below
    // 1.
    return static_cast<float>(m_seed >> 8) * (1.0f / 16777216.0f);
}

float SparkEmitter::worldSize() const {
    Vector3 s = transform().lossyScale();
    // Absolute values make a mirrored axis count by its length: scale (2, -3, 1) and size 0.03
    // give 0.09.
    return size * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void SparkEmitter::start() {
    // Seeded from where and when the burst happens: repeatable run to run,
    // different from one strike to the next.
    const Vector3 p = transform().position();
    m_seed = std::bit_cast<std::uint32_t>(p.x) * 73856093u ^ std::bit_cast<std::uint32_t>(p.y) * 19349663u ^
             std::bit_cast<std::uint32_t>(p.z) * 83492791u ^ static_cast<std::uint32_t>(time().frameCount());
    // Xorshift never leaves 0, which is what an emitter at the origin on frame 0 would hash to.
    if (m_seed == 0) m_seed = 0x9e3779b9u;
    if (playOnStart) emit(count);
}

void SparkEmitter::emit(int sparks) {
    if (sparks <= 0) return;
    // Covers a call made before start() has seeded the generator.
    if (m_seed == 0) m_seed = 0x9e3779b9u;
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rotation = t.rotation();
    Vector3 s = t.lossyScale();
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // At 35 degrees the cosine is about 0.819, so z below runs from 0.819 to 1. Equal steps of
    // height on a sphere cover equal area, which makes the spread even.
    const float cosCone = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * Mathf::kDeg2Rad);
    for (int i = 0; i < sparks; ++i) {
        // Uniform over the cone's cap of the unit sphere.
        float z = 1 - uniform() * (1 - cosCone);
        float ring = std::sqrt(std::max(0.0f, 1 - z * z));
        float a = uniform() * 2 * Mathf::kPi;
        Vector3 local{ring * std::cos(a), ring * std::sin(a), z};
        float v = speed * scale * (1 - speedSpread * uniform());
        float life = lifetime * (1 - lifetimeSpread * uniform());
        // The floor on the lifetime keeps colorOf() from dividing by zero.
        m_sparks.push_back({origin, rotation * local * v, 0, std::max(life, 1e-3f)});
    }
}

Color SparkEmitter::colorOf(const Spark& spark) const {
    return Color::lerp(startColor, endColor, spark.age / spark.lifetime);
}

void SparkEmitter::update() {
    const float dt = time().deltaTime();
    const Vector3 gravity{0, -9.81f * gravityScale, 0};
    // Exponential, so two half frames damp as much as one whole frame: drag 2 over 0.5 s leaves
    // about 37% of the velocity. Negative drag counts as 0.
    const float slow = std::exp(-std::max(drag, 0.0f) * dt);
    for (Spark& s : m_sparks) {
        s.age += dt;
        s.velocity = (s.velocity + gravity * dt) * slow;
        s.position += s.velocity * dt;
    }
    std::erase_if(m_sparks, [](const Spark& s) { return s.age >= s.lifetime; });
}
