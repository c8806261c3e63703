#pragma once

class ComponentRegistry;

// The assisted-flight drone's components: the drone, the flashing image,
// the touch stick and the propeller spinner.
void registerAssistedComponents(ComponentRegistry& registry);
