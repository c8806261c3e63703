#pragma once

class ComponentRegistry;

// The display's styling widgets (colour, sprite, scale, fill, string) and
// the status sync.
void registerStylingComponents(ComponentRegistry& registry);
