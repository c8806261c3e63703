/*
 * Adds five concrete camera component types to the registry it is given; DroneFollower, whose type
 * also goes by the name "CameraScript", is not among them.
 */
#include "cameras/cameras_components.h"

#include "cameras/camera_script.h"
#include "cameras/chase_camera.h"
#include "cameras/drone_camera.h"
#include "cameras/first_person_marks.h"
#include "cameras/showoff_camera.h"
#include "platform/scenes/component_registry.h"

void registerCamerasComponents(ComponentRegistry& registry) {
    registry.add<CameraScript>();
    registry.add<ChaseCamera>();
    registry.add<DroneCamera>();
    registry.add<ShowoffCamera>();
    registry.add<FirstPersonMarks>();
}
