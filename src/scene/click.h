#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class Material;
class UiImage;

// The sky picker: ten buttons, one per sky. Its own object's children 0..9
// carry the buttons' images, which light up (opaque) and dim (half
// transparent) as the pointer comes and goes.
class Click : public Component {
public:
    DRONESIM_COMPONENT(Click)

    // The skies to pick from, by button index: scene materials by name
    // (shared with whatever else names them, such as RenderSettings.skybox).
    std::vector<std::shared_ptr<Material>> skies;
    // Filled when the component starts: entry k is the image on child k
    // (empty where that child or its image is missing).
    std::vector<Ref<UiImage>> images;

    // For 0 <= i < 10 with a sky at i: that sky becomes the scene's sky.
    void SetSky(int i);
    // For 0 <= i <= 9: image i becomes opaque white / half-transparent white.
    void LightUp(int i);
    void LightOff(int i);

    void start() override;

private:
    void tint(int i, float alpha);
};
