/*
 * Registers the seven flight component classes by type, with ElisaScript entered separately from
 * DronePropelers, which derives from it, so a new component class needs its own add call here.
 */
#include "flight/flight_components.h"

#include "flight/custom_input_demo.h"
#include "flight/drone_collision.h"
#include "flight/drone_movement.h"
#include "flight/drone_movement_script.h"
#include "flight/elisa_script.h"
#include "flight/proppeler_collision_script.h"
#include "platform/scenes/component_registry.h"

void registerFlightComponents(ComponentRegistry& registry) {
    registry.add<DroneMovementScript>();
    registry.add<DroneMovement>();
    registry.add<CustomInputDemo>();
    registry.add<ElisaScript>();
    registry.add<DronePropelers>();
    registry.add<ProppelerCollisionScript>();
    registry.add<DroneCollision>();
}
