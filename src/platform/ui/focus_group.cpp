/*
 * Keeps one control focused and drives it from keys, D-pad and stick axes. onEnable() only marks
 * the first focus as pending; update() settles it, then turns changes of the held direction into
 * slider steps or moves, and handles Tab and submit last. Focus changes go through focus(), which
 * keeps the controls' own focused state in step with m_focused. The list of usable controls is
 * gathered anew for each search, so controls switched on or off in between are taken into account.
 */
#include "platform/ui/focus_group.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/fields/field_codec.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_system.h"

namespace {

// Controller buttons of the Xbox layout (see SdlInput).
constexpr int kButtonA = 0;
constexpr int kDpadUp = 12, kDpadDown = 13, kDpadLeft = 14, kDpadRight = 15;

// Whether the player can use it: read from the flags rather than from
// isInteractable(), so that a group switched on together with its controls
// finds them before their own enable handlers have run.
bool isUsable(const Selectable& control) {
    return control.interactable && control.enabled() && control.gameObject()->activeInHierarchy();
}

void addControlsBelow(const GameObject& root, std::vector<Selectable*>& out) {
    for (Selectable* s : root.getComponentsInChildren<Selectable>())
        if (isUsable(*s)) out.push_back(s);
}

// Midpoint of two opposite corners, which is the centre even of a rotated rectangle. A control
// without a RectTransform counts as lying at the origin.
Vector2 screenCenter(const Selectable& control) {
    const auto* rect = control.gameObject()->getComponent<RectTransform>();
    if (!rect) return {};
    const auto corners = rect->worldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

}  // namespace

const ComponentType& FocusGroup::type() {
    static const ComponentType t = ComponentType::define<FocusGroup, Component>("FocusGroup")
        .field("firstSelected", &FocusGroup::firstSelected)
        .field("alsoControlsBelow", &FocusGroup::alsoControlsBelow)
        .field("horizontalAxis", &FocusGroup::horizontalAxis)
        .field("verticalAxis", &FocusGroup::verticalAxis)
        .field("stickThreshold", &FocusGroup::stickThreshold)
        .method("submit", &FocusGroup::submit);
    return t;
}

// Controls below the group's own object come first, then those of the other panels in list order.
// step() follows this order, and the front entry is the fallback wherever a first control is
// needed.
std::vector<Selectable*> FocusGroup::controls() const {
    std::vector<Selectable*> out;
    addControlsBelow(*gameObject(), out);
    for (const auto& other : alsoControlsBelow)
        if (const GameObject* root = other.get(); root && root->activeInHierarchy()) addControlsBelow(*root, out);
    return out;
}

void FocusGroup::focus(Selectable* control) {
    Selectable* old = m_focused.get();
    // Focusing the same control again does nothing, so it is not told twice.
    if (old == control) return;
    if (old) old->setFocused(false);
    m_focused = Ref<Selectable>(control);
    if (control) control->setFocused(true);
}

void FocusGroup::onEnable() {
    // update() compares against this frame number to ignore keys during the frame in which the
    // group came on.
    m_enabledFrame = time().frameCount();
    // Its controls may be switched on after it (children come later).
    m_isFirstFocusPending = true;
}

void FocusGroup::focusFirst() {
    m_isFirstFocusPending = false;
    Selectable* first = firstSelected.get();
    // A preferred control that is missing, disabled or hidden gives way to the first usable one;
    // with none at all the focus is cleared.
    if (!first || !isUsable(*first)) {
        std::vector<Selectable*> candidates = controls();
        first = candidates.empty() ? nullptr : candidates.front();
    }
    focus(first);
}

void FocusGroup::onDisable() {
    m_isFirstFocusPending = false;
    focus(nullptr);
}

bool FocusGroup::move(Vector2 direction) {
    std::vector<Selectable*> candidates = controls();
    Selectable* from = focused();
    // With no usable starting point there is nothing to measure from, so the direction is ignored
    // and the first control takes the focus, which counts as a successful move.
    if (!from || std::find(candidates.begin(), candidates.end(), from) == candidates.end()) {
        focus(candidates.empty() ? nullptr : candidates.front());
        return focused() != nullptr;
    }
    const Vector2 origin = screenCenter(*from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* control : candidates) {
        if (control == from) continue;
        const Vector2 d = screenCenter(*control) - origin;
        // `direction` is expected to have length 1, as heldDirection() supplies: `along` is then
        // the distance that way and `across` the sideways offset. Going right, a control at (100,
        // 0) scores 100 and one at (60, 40) scores 60 + 2 * 40 = 140, so the first wins.
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1) continue;   // beside or behind: not that way
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Straight on beats a nearer control far off to the side.
        const float score = along + 2 * across;
        // Strictly less, so on a tie the control earlier in the list is kept.
        if (score < bestScore) {
            bestScore = score;
            best = control;
        }
    }
    if (best) focus(best);
    return best != nullptr;
}

void FocusGroup::step(int by) {
    std::vector<Selectable*> candidates = controls();
    if (candidates.empty()) {
        focus(nullptr);
        return;
    }
    const auto n = static_cast<int>(candidates.size());
    auto at = std::find(candidates.begin(), candidates.end(), focused());
    // With nothing in the list focused, forwards starts at the first control and backwards at the
    // last.
    if (at == candidates.end()) {
        focus(by >= 0 ? candidates.front() : candidates.back());
        return;
    }
    const int index = static_cast<int>(at - candidates.begin());
    // The remainder of a negative number is negative in C++, hence the added n: from index 0 of 3,
    // a step of -1 gives -1, then 2, the last control.
    focus(candidates[static_cast<std::size_t>(((index + by) % n + n) % n)]);
}

void FocusGroup::submit() {
    Selectable* control = focused();
    if (!control || !control->isInteractable()) return;
    if (auto* button = dynamic_cast<Button*>(control)) {
        button->click();
    } else if (auto* field = dynamic_cast<TextField*>(control)) {
        // Hands the keys to the field through the UI system; without that service nothing happens.
        // Other kinds of control, such as sliders, ignore submit.
        if (UiSystem* ui = engine().service<UiSystem>()) ui->focus(field);
    }
}

// Gives a unit step along one axis, or zero. Keys and D-pad override the stick, and with opposite
// keys held right beats left and up beats down. A lean of (0.7, 0.6) gives (1, 0), since the
// larger axis wins and a tie goes to horizontal.
Vector2 FocusGroup::heldDirection(const Input& input) const {
    float x = input.getAxisRaw(horizontalAxis);
    float y = input.getAxisRaw(verticalAxis);
    if (input.getKey(KeyCode::LeftArrow) || input.getKey(joystickButton(kDpadLeft))) x = -1;
    if (input.getKey(KeyCode::RightArrow) || input.getKey(joystickButton(kDpadRight))) x = 1;
    if (input.getKey(KeyCode::DownArrow) || input.getKey(joystickButton(kDpadDown))) y = -1;
    if (input.getKey(KeyCode::UpArrow) || input.getKey(joystickButton(kDpadUp))) y = 1;
    // One axis at a time, the one leaning furthest: a stick is never quite straight.
    if (std::fabs(x) >= std::fabs(y)) return {std::fabs(x) >= stickThreshold ? (x > 0 ? 1.0f : -1.0f) : 0.0f, 0};
    return {0, std::fabs(y) >= stickThreshold ? (y > 0 ? 1.0f : -1.0f) : 0.0f};
}

void FocusGroup::update() {
    // Comes before the input checks so that the focus shows even without an Input service or while
    // a text field has the keys.
    if (m_isFirstFocusPending) focusFirst();
    const Input* input = engine().service<Input>();
    if (!input || input->isKeyboardCaptured()) return;
    if (time().frameCount() == m_enabledFrame) {
        // What is held as it comes on (the key that brought it) is no press.
        m_lastDirection = heldDirection(*input);
        return;
    }
    // Dropped before the direction is handled, so the next press starts again from the first
    // usable control.
    if (Selectable* current = focused(); current && !isUsable(*current)) focus(nullptr);

    const Vector2 direction = heldDirection(*input);
    // A change straight from one direction to another also counts as a press, without passing
    // through zero.
    const bool isNewPress = direction != Vector2{} && direction != m_lastDirection;
    // Stored even when zero: that is how letting go allows the same direction to count again.
    m_lastDirection = direction;
    if (isNewPress) {
        auto* slider = dynamic_cast<Slider*>(focused());
        if (slider && direction.x != 0) {
            // A range of 0 to 10 moves by 0.5 per press. Up and down still leave the slider.
            const float unit = slider->wholeNumbers ? 1 : (slider->maxValue - slider->minValue) / 20;
            slider->setValue(slider->value() + direction.x * unit);
        } else {
            move(direction);
        }
    }
    if (input->getKeyDown(KeyCode::Tab)) {
        const bool isBack = input->getKey(KeyCode::LeftShift) || input->getKey(KeyCode::RightShift);
        step(isBack ? -1 : 1);
    }
    // Acts on whatever the direction or Tab has just focused, and runs last because a click's
    // listeners may switch this group off.
    if (input->getKeyDown(KeyCode::Return) || input->getKeyDown(joystickButton(kButtonA))) submit();
}
