/*
 * Compares two colours channel by channel, so one channel beyond eps is enough to fail.
 */
#include "platform/math/color.h"

#include <cmath>

bool Color::approximately(Color x, Color y, float eps) {
    return std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps &&
           std::fabs(x.b - y.b) <= eps && std::fabs(x.a - y.a) <= eps;
}
