#pragma once

class ComponentRegistry;

// The player's stored settings and the controls of their pages.
void registerSettingsComponents(ComponentRegistry& registry);
