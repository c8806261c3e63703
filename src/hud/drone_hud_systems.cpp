#include "hud/drone_hud.h"

void DroneHUD::updateSystems(float /*dt*/) {}

void DroneHUD::update() {}

void DroneHUD::flapsUp() {}
void DroneHUD::flapsDown() {}
void DroneHUD::toogleGear() {}
