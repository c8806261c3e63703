/*
 * Adds the telemetry component types to the registry passed in, and keeps no state of its own.
 */
#include "telemetry/telemetry_components.h"

#include "platform/scenes/component_registry.h"
#include "telemetry/angular_rotation_manager.h"
#include "telemetry/fps_manager.h"
#include "telemetry/input_type_manager.h"
#include "telemetry/joystick_movement_display_manager.h"
#include "telemetry/joystick_throttle_manager.h"
#include "telemetry/motor_ui_manager.h"
#include "telemetry/profile_mod_manager.h"
#include "telemetry/speed_manager.h"
#include "telemetry/tilt_manager.h"

// A new panel needs its header included above, since add() is instantiated with the full class,
// and a line here before scene files can name it.
void registerTelemetryComponents(ComponentRegistry& registry) {
    registry.add<JoystickThrottleManager>();
    registry.add<MotorUIManager>();
    registry.add<JoystickMovementDisplayManager>();
    registry.add<TiltManager>();
    registry.add<SpeedManager>();
    registry.add<AngularRotationManager>();
    registry.add<FPSManager>();
    registry.add<InputTypeManager>();
    registry.add<ProfileModManager>();
}
