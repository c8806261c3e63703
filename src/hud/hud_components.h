#pragma once

class ComponentRegistry;

// The head-up display itself (the widgets it drives register apart).
void registerHudComponents(ComponentRegistry& registry);
