#pragma once

// The two hover mappings of the assisted drone's throttle channel. Lift is
// throttle × throttleFactor weights, so a throttle of 1 / throttleFactor
// holds the drone in the air; both mappings put that value under the
// pilot's resting stick. throttleFactor must not be 0 (the callers skip
// the mapping then).

// One-way throttle (stick 0..1): a band of ± deadZone around mid-stick
// holds hover; below it the throttle rises linearly from 0 to hover, above
// it from hover to throttleFactor, so full stick lifts throttleFactor²
// weights. With the defaults (2, 0.1): 0.3 → 0.3, 0.45 and 0.55 → 0.5,
// 0.6 → 0.8, 1 → 2.
//
// Not idempotent (0.6 → 0.8 → 1.4 → 2): map the pilot's stick, never an
// earlier result.
float oneWayHoverThrottle(float stick, float throttleFactor, float deadZone);

// Two-way throttle (stick −1..1 around a centre): inside ± deadZone the
// throttle is hover, in the rest of ± 0.5 it is offset by hover, beyond
// that unchanged. Hover points along world up, so it is negative while
// the drone is upside down (`isUpright` false). With the defaults:
// 0.05 → 0.5, 0.3 → 0.8, 0.6 → 0.6, upside down 0.05 → −0.5.
float twoWayHoverThrottle(float stick, float throttleFactor, float deadZone, bool isUpright);
