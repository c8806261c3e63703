#pragma once

class ComponentRegistry;

// Registers the controller settings' component types.
void registerControlsComponents(ComponentRegistry& registry);
