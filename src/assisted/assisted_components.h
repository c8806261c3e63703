#pragma once

class ComponentRegistry;

// The assisted-flight drone's components: FlashImg so far.
void registerAssistedComponents(ComponentRegistry& registry);
