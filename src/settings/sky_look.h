#pragma once
#include <memory>

#include "platform/math/color.h"

class Material;
class RecordType;

// How a scene looks under one of the menu's skies: the sky itself and the
// light and ground that go with it, so that a night sky gets a dark ground
// and a dim sun rather than a daylit field under a black sky.
struct SkyLook {
    // A scene material by name; null leaves the sky as it is.
    std::shared_ptr<Material> sky;
    Color ambientSkyColor{0.55f, 0.62f, 0.72f, 1};
    Color ambientGroundColor{0.30f, 0.28f, 0.24f, 1};
    Color fogColor{0.70f, 0.78f, 0.88f, 1};
    Color sunColor{1, 0.96f, 0.88f, 1};
    float sunIntensity = 0.95f;
    // The ground material's "_Color".
    Color groundColor{0.38f, 0.53f, 0.31f, 1};

    static const RecordType& fieldTable();
};
