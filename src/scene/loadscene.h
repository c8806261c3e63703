#pragma once
#include <string>

#include "platform/core/component.h"

// Scene changes and adverts for UI buttons.
class loadscene : public Component {
public:
    DRONESIM_COMPONENT(loadscene)

    // Loads the scene of that name after this frame. A name the scene list
    // does not hold is logged and the running scene stays.
    void LoadScene(const std::string& sceneName);
    // Asks the advertising service for an interstitial advert; nothing
    // happens in runs without one.
    void Showadss();
};
