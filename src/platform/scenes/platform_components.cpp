/*
 * Fills the given registry with one explicit call per component type, and leaves the UI types to
 * registerUiComponents(). A new engine component needs its own line here before find() can return
 * it by name.
 */
#include "platform/scenes/platform_components.h"

#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/plane_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/spark_emitter.h"
#include "platform/scenes/component_registry.h"
#include "platform/ui/ui_components.h"

void registerPlatformComponents(ComponentRegistry& registry) {
    // Physics (abstract Collider is left out: a scene cannot make one).
    registry.add<Rigidbody>();
    // The order of these calls is the order in which types() lists them; find() does not depend on
    // it.
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<PlaneCollider>();
    // Rendering and sound.
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<MeshRenderer>();
    registry.add<LineRenderer>();
    registry.add<RenderSettings>();
    registry.add<SparkEmitter>();
    registry.add<AudioSource>();
    registerUiComponents(registry);
}
