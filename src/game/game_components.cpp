/*
 * Adds the game's component types to the registry it is given, one call per type; a further
 * component needs both its header and its own add line here.
 */
#include "game/game_components.h"

#include "game/attract_flight.h"
#include "game/best_lap_ghost.h"
#include "game/demo_pilot.h"
#include "game/lap_list.h"
#include "game/last_flight_loader.h"
#include "game/pause_menu.h"
#include "game/settings_screen.h"
#include "game/upright_hint.h"
#include "platform/scenes/component_registry.h"

void registerGameComponents(ComponentRegistry& registry) {
    registry.add<DemoPilot>();
    registry.add<BestLapGhost>();
    registry.add<LastFlightLoader>();
    registry.add<AttractFlight>();
    registry.add<PauseMenu>();
    registry.add<SettingsScreen>();
    registry.add<LapList>();
    registry.add<UprightHint>();
}
