/*
 * Fills a component registry with the engine's concrete component types, one add per type, grouped
 * by physics, rendering and sound, and UI. The headers are all needed in full because each add
 * names its class as a template argument. The function keeps no state and leaves the registry to
 * its caller, who may add further types to it.
 */
#include "platform/platform_components.h"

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
#include "platform/ui/button.h"
#include "platform/ui/focus_group.h"
#include "platform/ui/canvas.h"
#include "platform/ui/mask.h"
#include "platform/ui/outline.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_image.h"

void registerPlatformComponents(ComponentRegistry& registry) {
    // Physics (abstract Collider is left out: a scene cannot make one).
    registry.add<Rigidbody>();
    // Each collider shape is registered by itself; adding one does not bring in the others, though
    // they share a base.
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
    // UI.
    registry.add<Canvas>();
    // UI parts are separate components too, so the layout rectangle needs its own entry beside the
    // things drawn in it.
    registry.add<RectTransform>();
    registry.add<UiImage>();
    registry.add<RawImage>();
    registry.add<Text>();
    registry.add<Outline>();
    registry.add<Mask>();
    registry.add<Button>();
    registry.add<Slider>();
    registry.add<FocusGroup>();
    registry.add<TextField>();
}
