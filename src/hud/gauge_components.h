#pragma once

class ComponentRegistry;

// The gauge widgets (ArrowIndicator, CircleIndicator, CompassBar,
// NeedleIndicator, PointerIndicator, RollDigitIndicator) and the feed that
// lets two sliders drive a 2-vector.
void registerGaugeComponents(ComponentRegistry& registry);
