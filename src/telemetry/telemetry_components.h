#pragma once

class ComponentRegistry;

// Makes the telemetry panels nameable in scene files: JoystickThrottleManager,
// MotorUIManager, JoystickMovementDisplayManager, TiltManager, SpeedManager,
// AngularRotationManager, FPSManager, InputTypeManager and ProfileModManager.
void registerTelemetryComponents(ComponentRegistry& registry);
