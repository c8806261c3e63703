#pragma once
#include <string>
#include <string_view>

#include "platform/core/object_ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_system.h"

class Graphic;
class Text;

// A one-line text input. Pressing it gives it the keyboard (the UI system
// routes typing and editing keys to it, and opens the on-screen keyboard on
// touch devices); pressing elsewhere, Return or Escape ends editing. It shows
// its text on `textComponent` (with a caret while editing) and
// `placeholder` while the text is empty.
class TextField : public Selectable {
public:
    DRONESIM_COMPONENT(TextField)

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // Longest text in characters; 0 = no limit.
    int characterLimit = 0;
    // Raised with the text after each edit.
    UiEvent<std::string> onValueChanged;
    // Raised with the text when the player confirms it with Return, before
    // editing ends.
    UiEvent<std::string> onSubmit;
    // Raised with the text when editing ends.
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return m_text; }
    // Replaces the text (limited, line breaks removed); raises onValueChanged when it changes.
    void setText(std::string text);
    bool isFocused() const { return m_isFocused; }
    // Caret position, a byte index into the text.
    int caret() const { return m_caret; }

    // Typing and editing keys (the UI system calls these on the focused field).
    void insert(std::string_view utf8);
    void editKey(UiEditKey key);

    void awake() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    friend class UiSystem;
    void setFocused(bool isFocused);
    std::string m_text;
    int m_caret = 0;
    bool m_isFocused = false;
};
