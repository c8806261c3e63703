/*
 * Edits one line of UTF-8 text and mirrors it to a label and a hint. Typed text and edit keys
 * change the stored text and a caret kept as a byte offset, and listeners hear of a change once
 * both are updated. lateUpdate then copies the state to the label. The caret has to stay within
 * the text and at the start of a character, since inserting and erasing cut there.
 */
#include "platform/ui/text_field.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/fields/field_codec.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event_codec.h"

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. Of the two bytes C3 A9 (é)
// just A9 matches, so the pair counts as one character.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int countCharacters(std::string_view s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

// One line, whole characters only: line breaks and other control bytes go.
std::string cleaned(std::string_view s) {
    // The cast below matters where char is signed: bytes from 0x80 up would compare as negative,
    // and accented letters would be dropped with the control bytes.
    std::string out;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
    return out;
}

// `s` cut to at most `limit` characters (0 = no limit).
std::string limitedTo(std::string s, int limit) {
    if (limit <= 0) return s;
    int seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isContinuation(s[i])) continue;
        // Cuts before the first byte of the character after the limit: "aéb" with limit 2 stops at
        // byte 3 and keeps "aé" whole.
        if (seen++ == limit) return s.substr(0, i);
    }
    return s;
}

}  // namespace

const ComponentType& TextField::type() {
    static const ComponentType t = ComponentType::define<TextField, Selectable>("TextField")
        .field("textComponent", &TextField::textComponent)
        .field("placeholder", &TextField::placeholder)
        .field("characterLimit", &TextField::characterLimit)
        .field("text", &TextField::m_text)
        .field("onValueChanged", &TextField::onValueChanged)
        .field("onSubmit", &TextField::onSubmit)
        .field("onEndEdit", &TextField::onEndEdit)
        .method("setText", &TextField::setText);
    return t;
}

void TextField::awake() {
    Selectable::awake();
    // Loaded text has not passed through setText, so it is cleaned and cut here, without raising
    // onValueChanged.
    m_text = limitedTo(cleaned(m_text), characterLimit);
    m_caret = static_cast<int>(m_text.size());
    lateUpdate();
}

void TextField::setText(std::string text) {
    text = limitedTo(cleaned(text), characterLimit);
    m_caret = static_cast<int>(text.size());
    // An unchanged text still moves the caret to the end but raises nothing, so a listener that
    // sets the same text again does not loop.
    if (text == m_text) return;
    m_text = std::move(text);
    onValueChanged.invoke(*this, m_text);
}

void TextField::insert(std::string_view utf8) {
    std::string piece = cleaned(utf8);
    if (characterLimit > 0) piece = limitedTo(piece, std::max(0, characterLimit - countCharacters(m_text)));
    if (piece.empty()) return;
    m_text.insert(static_cast<std::size_t>(m_caret), piece);
    // Counted in bytes, not characters: after an é the caret moves by 2.
    m_caret += static_cast<int>(piece.size());
    onValueChanged.invoke(*this, m_text);
}

void TextField::editKey(UiEditKey key) {
    const int size = static_cast<int>(m_text.size());
    auto previous = [&](int at) {
        // Steps back at least one byte, then on over continuation bytes: in "aé" from 3 to 2 (A9)
        // to 1 (C3), where it stops.
        while (at > 0 && isContinuation(m_text[static_cast<std::size_t>(--at)])) {}
        return at;
    };
    auto next = [&](int at) {
        // The mirror of previous: in "aé" it goes from 1 to 2, then past A9 to 3.
        if (at < size) ++at;
        while (at < size && isContinuation(m_text[static_cast<std::size_t>(at)])) ++at;
        return at;
    };
    switch (key) {
        case UiEditKey::Backspace:
            if (m_caret > 0) {
                int from = previous(m_caret);
                m_text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(m_caret - from));
                m_caret = from;
                onValueChanged.invoke(*this, m_text);
            }
            break;
        case UiEditKey::Delete:
            if (m_caret < size) {
                int to = next(m_caret);
                m_text.erase(static_cast<std::size_t>(m_caret), static_cast<std::size_t>(to - m_caret));
                onValueChanged.invoke(*this, m_text);
            }
            break;
        case UiEditKey::Left: m_caret = previous(m_caret); break;
        case UiEditKey::Right: m_caret = next(m_caret); break;
        case UiEditKey::Home: m_caret = 0; break;
        case UiEditKey::End: m_caret = size; break;
        case UiEditKey::Submit:
            // Falls through, so submitting also ends the edit. Focus is tested after this call, so
            // if a listener has moved it to another field, it stays there.
            onSubmit.invoke(*this, m_text);
            [[fallthrough]];
        // Cancel keeps the text typed so far; nothing is restored.
        case UiEditKey::Cancel:
            if (auto* ui = engine().service<UiSystem>(); ui && ui->focusedField() == this)
                ui->focus(nullptr);
            else
                setFocused(false);
            break;
    }
}

void TextField::setFocused(bool isFocused) {
    // Ignoring a repeated state gives one onEndEdit per edit, even if its listener calls back in
    // here, because the flag is changed before the event.
    if (m_isFocused == isFocused) return;
    m_isFocused = isFocused;
    if (isFocused) {
        m_caret = static_cast<int>(m_text.size());
    } else {
        onEndEdit.invoke(*this, m_text);
    }
    lateUpdate();
}

void TextField::onDisable() {
    if (auto* ui = engine().service<UiSystem>(); ui && ui->focusedField() == this) ui->focus(nullptr);
    Selectable::onDisable();
}

void TextField::lateUpdate() {
    Selectable::lateUpdate();
    if (Text* label = textComponent.get()) {
        // The caret is a byte offset into m_text, and markup taken out of the label's text would
        // shift it.
        label->supportRichText = false;
        if (label->text != m_text) label->text = m_text;
        label->setCaret(m_isFocused ? m_caret : -1);
    }
    if (Graphic* hint = placeholder.get()) {
        // Depends on the text alone, so the hint stays visible in a focused field until something
        // is typed.
        const bool isShown = m_text.empty();
        if (hint->enabled() != isShown) hint->setEnabled(isShown);
    }
}
