#pragma once

class ComponentRegistry;

// Makes the shared services and scene scripting components nameable in
// scene files: SndPlayer, DisplayMsg, ActionEvents, DisableEvent,
// KeyListener, MoveObject, DebugTools, LookAt, Click, Move and loadscene.
void registerSceneComponents(ComponentRegistry& registry);
