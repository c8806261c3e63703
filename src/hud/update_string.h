#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

class Text;

// Mirrors a label's text (or a fixed text) onto another label.
class UpdateString : public Component {
public:
    DRONESIM_COMPONENT(UpdateString)

    // scene-settable fields, in declared order
    bool isActive = true;
    // Scene field "onEnable" (the engine handler has that name): copy once when enabled.
    bool copyOnEnable = false;
    // Scene field "update": copy every rendered frame.
    bool copyEveryFrame = true;
    // The own label when the scene leaves it empty.
    Ref<Text> toString;
    // Missing: the target is cleared.
    Ref<Text> fromString;
    bool useCustomString = false;
    std::string customString;

    // Without a target it logs "<object> : null toString!" on every call;
    // the copy of every frame logs it once.
    void updateString();

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void copy(bool isEveryFrame);
    bool m_hasReportedNoTarget = false;
};
