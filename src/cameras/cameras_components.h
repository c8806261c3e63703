#pragma once

class ComponentRegistry;

// Makes the camera components nameable in scene files: CameraScript,
// DroneCamera and ShowoffCamera.
void registerCamerasComponents(ComponentRegistry& registry);
