#pragma once

class ComponentRegistry;

// Makes the camera components nameable in scene files: CameraScript,
// DroneCamera, ShowoffCamera and FirstPersonMarks.
void registerCamerasComponents(ComponentRegistry& registry);
