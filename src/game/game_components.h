#pragma once

class ComponentRegistry;

// Makes the race game's own components nameable in scene files: DemoPilot
// and BestLapGhost.
void registerGameComponents(ComponentRegistry& registry);
