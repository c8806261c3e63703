#pragma once
#include "platform/scenes/component_registry.h"

// Every component type the game's scene files may name: one registration
// call per subsystem library.
ComponentRegistry gameComponentRegistry();
