#pragma once
#include "platform/scenes/component_registry.h"

// Every component type the game's scene files may name. Its own library,
// which links the engine and every subsystem but no device back end, so the
// executable, the tests and the benchmarks all load scenes with this one
// list.
ComponentRegistry gameComponentRegistry();
