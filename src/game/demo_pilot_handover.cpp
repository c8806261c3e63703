/*
 * Retries the handover at each input poll until a pilot is returned, then stays idle. A scene
 * unloading clears both flags, so the next scene is searched, and its missing drone logged,
 * afresh.
 */
#include "game/demo_pilot_handover.h"

#include "game/demo_pilot.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

void DemoPilotHandover::pollInput(Engine& engine) {
    if (m_isHandedOver) return;
    m_isHandedOver = handPlayerDroneToDemoPilot(engine.scene()) != nullptr;
    if (m_isHandedOver || m_isMissingTold) return;
    m_isMissingTold = true;
    engine.log().info("Demo pilot: scene '" + engine.scene().name() +
                      "' has no drone tagged \"Player\" yet; the pilot takes the first that appears");
}

void DemoPilotHandover::sceneUnloading(Engine&) {
    m_isHandedOver = false;
    m_isMissingTold = false;
}
