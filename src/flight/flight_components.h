#pragma once

class ComponentRegistry;

// Makes the flight components nameable in scene files: DroneMovementScript,
// DroneMovement and CustomInputDemo.
void registerFlightComponents(ComponentRegistry& registry);
