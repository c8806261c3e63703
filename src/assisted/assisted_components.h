#pragma once

class ComponentRegistry;

// The assisted-flight drone's components: the flashing image and the
// propeller spinner.
void registerAssistedComponents(ComponentRegistry& registry);
