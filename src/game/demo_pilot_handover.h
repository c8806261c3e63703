#pragma once
#include "platform/core/engine.h"

// `--demo-pilot`: an engine service that hands the player's drone of every
// scene the engine runs to a DemoPilot (handPlayerDroneToDemoPilot), so the
// pilot keeps flying across reloads and scene changes (the menu loading the
// race). After each scene change it looks once per frame, before the
// frame's components run, until the scene has a player drone; a scene
// without one is told once in the log. Main thread only.
class DemoPilotHandover : public EngineService {
public:
    void pollInput(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

private:
    bool m_isHandedOver = false;
    bool m_isMissingTold = false;
};
