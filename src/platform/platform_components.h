#pragma once

class ComponentRegistry;

// Registers the engine's own component types (physics bodies and colliders,
// cameras, lights, renderers, audio sources and the UI's) so scene files can
// name them. It sits above every layer of the engine, the only file that
// names them all, so that no layer includes another above it; a new engine
// component is one line here. The game's registry (registry/game_registry.h)
// starts with it; engine tests call it alone.
void registerPlatformComponents(ComponentRegistry& registry);
