/*
 * Adds the gauge widgets and the vector feed to the component registry handed in, one add per
 * type; a new widget of this family needs its own line here.
 */
#include "hud/gauge_components.h"

#include "hud/arrow_indicator.h"
#include "hud/circle_indicator.h"
#include "hud/compass_bar.h"
#include "hud/needle_indicator.h"
#include "hud/pointer_indicator.h"
#include "hud/roll_digit_indicator.h"
#include "hud/vector2_feed.h"
#include "platform/scenes/component_registry.h"

void registerGaugeComponents(ComponentRegistry& registry) {
    registry.add<ArrowIndicator>();
    registry.add<CircleIndicator>();
    registry.add<CompassBar>();
    registry.add<NeedleIndicator>();
    registry.add<PointerIndicator>();
    registry.add<RollDigitIndicator>();
    registry.add<Vector2Feed>();
}
