#include "hud/drone_hud.h"

void DroneHUD::updateFlightInstruments(float /*dt*/) {}
