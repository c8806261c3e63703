#pragma once

class ComponentRegistry;

// The assisted-flight drone's components: the drone and the flashing image.
void registerAssistedComponents(ComponentRegistry& registry);
