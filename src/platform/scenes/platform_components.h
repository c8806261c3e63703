#pragma once

class ComponentRegistry;

// Registers the engine's own component types (physics bodies and colliders,
// cameras, lights, renderers, audio sources and the UI's) so scene files can
// name them. The application calls it once, beside
// each game subsystem's registration call.
void registerPlatformComponents(ComponentRegistry& registry);
