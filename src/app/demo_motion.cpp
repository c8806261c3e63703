/*
 * Spins an object and fires its spark emitter at intervals, both paced by the frame's delta time
 * and set by two fields that the type description exposes to scene files.
 */
#include "app/demo_motion.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/spark_emitter.h"
#include "platform/fields/field_codec.h"

const ComponentType& DemoMotion::type() {
    static const ComponentType t = ComponentType::define<DemoMotion, Component>("DemoMotion")
                                       .field("degreesPerSecond", &DemoMotion::degreesPerSecond)
                                       .field("burstSeconds", &DemoMotion::burstSeconds);
    return t;
}

void DemoMotion::update() {
    if (degreesPerSecond != 0) transform().rotate(Vector3::up(), degreesPerSecond * time().deltaTime(), Space::World);
    if (burstSeconds <= 0) return;
    m_sinceBurst += time().deltaTime();
    if (m_sinceBurst < burstSeconds) return;
    // Restarting from zero drops any overshoot, so bursts fall on whole frames: with 0.5 s and 0.2
    // s frames, one fires every third frame, 0.6 s apart.
    m_sinceBurst = 0;
    if (auto* sparks = gameObject()->getComponent<SparkEmitter>()) sparks->emit(sparks->count);
}
