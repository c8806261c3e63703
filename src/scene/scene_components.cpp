/*
 * Adds eleven component types to the registry the caller passes in, and keeps no state of its own.
 */
#include "scene/scene_components.h"

#include "platform/scenes/component_registry.h"
#include "scene/action_events.h"
#include "scene/click.h"
#include "scene/debug_tools.h"
#include "scene/disable_event.h"
#include "scene/display_msg.h"
#include "scene/key_listener.h"
#include "scene/loadscene.h"
#include "scene/look_at.h"
#include "scene/move.h"
#include "scene/move_object.h"
#include "scene/snd_player.h"

// A further component needs its header included above, its own add line here, and a mention in the
// list beside the declaration.
void registerSceneComponents(ComponentRegistry& registry) {
    registry.add<SndPlayer>();
    registry.add<DisplayMsg>();
    registry.add<ActionEvents>();
    registry.add<DisableEvent>();
    registry.add<KeyListener>();
    registry.add<MoveObject>();
    registry.add<DebugTools>();
    registry.add<LookAt>();
    registry.add<Click>();
    registry.add<Move>();
    registry.add<loadscene>();
}
