/*
 * Turns pointer events, keys and setter calls into a control's new value, its looks and its
 * signals. The toggle, slider and drop-down share one setter pattern: drop an unchanged value,
 * store the new one, refresh the visuals, then invoke the signal, so listeners see a finished
 * state. Text entry is polled in OnUpdate instead: it follows the event system's selected object
 * and keeps its caret as a byte offset that moves by whole UTF-8 characters.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/input/Input.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/text/PlayerName.h"

namespace blocks::platform {

// --- Button ---

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

// --- Toggle ---

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    ShowState();
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::ShowState() {
    if (checkmark) checkmark->SetEnabled(_isOn);
}

// --- Slider ---

void Slider::SetValue(float value, bool notify) {
    // The bounds are sorted first because minValue may be the larger one and std::clamp needs low
    // before high: a range of 10 to 0 turns 12 into 10.
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (value == _value) return;
    _value = value;
    ShowValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // The value jumps to the pressed point at once, without waiting for the drag threshold.
    SetFromPointer(event);
}

// EventSystem::Move sends OnDrag right after this with the same event; SetValue then normally
// finds the value unchanged and sends no second signal.
void Slider::OnBeginDrag(const PointerEvent& event) { SetFromPointer(event); }

void Slider::OnDrag(const PointerEvent& event) { SetFromPointer(event); }

void Slider::SetFromPointer(const PointerEvent& event) {
    if (!IsInteractable() || !event.camera) return;
    const auto* rect = RectTransform::Of(Owner());
    if (!rect) return;
    Vec3 world = event.camera->ScreenToWorldPoint({event.position.x, event.position.y, 0});
    Vec3 local = Owner().InverseTransformPoint(world);
    Rect area = rect->LocalRect();
    // With area.x -100, width 200 and local.x 50, t is 0.75, so a range of 0 to 10 gives 7.5.
    // Points past an end stick to that end.
    float t = area.width > 0 ? std::clamp((local.x - area.x) / area.width, 0.0f, 1.0f) : 0.0f;
    SetValue(Lerp(minValue, maxValue, t));
}

void Slider::ShowValue() {
    if (!fill) return;
    auto* rect = fill->GetComponent<RectTransform>();
    if (!rect) return;
    float range = maxValue - minValue;
    // A reversed range works too: 10 to 0 at value 7 gives -3 / -10 = 0.3. Equal bounds would
    // divide by zero, so they show an empty fill.
    float t = range != 0 ? (_value - minValue) / range : 0.0f;
    rect->SetStretch({0, 0}, {t, 1});
}

// --- Dropdown ---

void Dropdown::SetValue(int index, bool notify) {
    if (options.empty()) return;
    // The empty check above keeps the upper bound at 0 or more, as std::clamp needs; with three
    // options an index of 7 becomes 2.
    index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (index == _value) return;
    _value = index;
    ShowValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::ShowValue() {
    if (label && _value < static_cast<int>(options.size())) label->text = options[_value];
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void Dropdown::Close() {
    if (!_list) return;
    _list->Destroy();
    // IsOpen reads this pointer, so clearing it lets the next click open a new list.
    _list = nullptr;
}

void Dropdown::Open() {
    const auto* rect = RectTransform::Of(Owner());
    Rect area = rect ? rect->LocalRect() : Rect{-100, -25, 200, 50};
    _list = &Owner().CreateChild("List");
    float height = optionHeight * static_cast<float>(options.size());
    // The list hangs from the control's bottom edge: with the fallback rectangle and three options
    // of 56, height is 168 and the centre lies at -25 - 84 = -109.
    _list->SetLocalPosition({area.Center().x, area.y - height / 2, 0});
    _list->AddComponent<RectTransform>(Vec2{area.width, height});
    _list->AddComponent<Image>(listColor, 8);
    for (std::size_t i = 0; i < options.size(); ++i) {
        SceneObject& option = _list->CreateChild("Option");
        // Rows run downward from the list's top; three options of 56 get their centres at 56, 0
        // and -56.
        option.SetLocalPosition({0, height / 2 - optionHeight * (static_cast<float>(i) + 0.5f), 0});
        option.AddComponent<RectTransform>(Vec2{area.width - 8, optionHeight - 4});
        option.AddComponent<Image>(static_cast<int>(i) == _value ? chosenColor : optionColor, 6);
        option.AddComponent<Text>(options[i], optionHeight * 0.5f, optionTextColor);
        // This button is the nearest click handler for its row, so choosing an option does not
        // also click the drop-down. A click in the gap between rows does reach the drop-down and
        // closes the list.
        auto& button = option.AddComponent<Button>();
        int index = static_cast<int>(i);
        button.onClick.Add([this, index] {
            SetValue(index);
            Close();
        });
    }
}

// --- TextInput ---

namespace {

constexpr double kCaretBlinkSeconds = 0.5;

std::size_t PreviousCharacter(const std::string& text, std::size_t caret) {
    return caret == 0 ? 0 : LastCharacterStart(std::string_view(text).substr(0, caret));
}

std::size_t NextCharacter(const std::string& text, std::size_t caret) {
    return caret + FirstCharacters(std::string_view(text).substr(caret), 1).size();
}

}  // namespace

// Either pointer may be null: without the event system the input never counts as focused, and
// without keys OnUpdate stops after handling the focus change.
void TextInput::OnInject(const Container& container) {
    _keys = container.Find<KeyState>();
    _events = container.Find<EventSystem>();
}

bool TextInput::IsFocused() const { return _events && _events->Selected() == &Owner(); }

void TextInput::SetValue(std::string text) {
    text = CleanName(text, characterLimit > 0 ? characterLimit : std::string::npos);
    _caret = std::min(_caret, text.size());
    // Setting the same text again leaves the caret in place and sends no signal.
    if (text == _text) return;
    _text = std::move(text);
    _caret = _text.size();
    ShowText();
    onValueChanged.Invoke(_text);
}

void TextInput::OnPointerClick(const PointerEvent&) {
    if (_events && IsInteractable()) _events->SetSelected(&Owner());
}

void TextInput::OnUpdate(const FrameTime& time) {
    bool focused = IsFocused() && IsInteractable();
    if (focused != _wasFocused) {
        // Stored before ShowText, which reads it to choose between the editing view and the plain
        // text or placeholder.
        _wasFocused = focused;
        _caret = _text.size();
        _focusTime = time.time;
        ShowText();
        if (!focused) onEndEdit.Invoke(_text);
    }
    if (!focused || !_keys) return;
    bool caretShown = CaretShown(time.time - _focusTime);
    std::string composition = _keys->Composition();
    bool edited = Edit();
    if (edited || composition != _shownComposition || caretShown != _caretShown) {
        _shownComposition = std::move(composition);
        _caretShown = caretShown;
        ShowText();
    }
    if (_keys->WasPressed(Key::Enter)) {
        _events->SetSelected(nullptr);
        // Marks the focus loss as handled; otherwise the next frame's focus check would invoke
        // onEndEdit a second time.
        _wasFocused = false;
        ShowText();
        onSubmit.Invoke(_text);
        onEndEdit.Invoke(_text);
    }
}

bool TextInput::CaretShown(double focusedFor) const {
    // Even half-seconds show the caret: 0.2 s gives 0 (shown), 0.7 s gives 1 (hidden), 1.2 s gives
    // 2 (shown). Counting from the focus time makes it start visible.
    return static_cast<long long>(focusedFor / kCaretBlinkSeconds) % 2 == 0;
}

// Applies the frame's typing and editing keys at the caret; true when the text changed.
bool TextInput::Edit() {
    // Typing is applied first, then erasing, then caret keys, so a Backspace in the same frame
    // removes the character just typed.
    std::string edited = _text;
    std::size_t caret = _caret;
    // Control characters and invalid UTF-8 never enter the text.
    std::string typed = CleanName(_keys->TypedText(), std::string::npos);
    for (std::size_t pos = 0; pos < typed.size();) {
        std::size_t next = NextCharacter(typed, pos);
        // The limit counts characters, not bytes; typed characters that no longer fit are dropped.
        if (characterLimit > 0 && CountCharacters(edited) >= characterLimit) break;
        edited.insert(caret, typed, pos, next - pos);
        caret += next - pos;
        pos = next;
    }
    if (_keys->WasPressed(Key::Backspace) && caret > 0) {
        std::size_t start = PreviousCharacter(edited, caret);
        edited.erase(start, caret - start);
        caret = start;
    }
    if (_keys->WasPressed(Key::Delete) && caret < edited.size()) edited.erase(caret, NextCharacter(edited, caret) - caret);
    if (_keys->WasPressed(Key::Left)) caret = PreviousCharacter(edited, caret);
    if (_keys->WasPressed(Key::Right)) caret = NextCharacter(edited, caret);
    if (_keys->WasPressed(Key::Home)) caret = 0;
    if (_keys->WasPressed(Key::End)) caret = edited.size();
    // Compared before _caret is overwritten. A caret move alone also returns true, so that
    // OnUpdate redraws, but it does not invoke onValueChanged.
    bool moved = caret != _caret;
    _caret = caret;
    if (edited == _text) return moved;
    _text = std::move(edited);
    onValueChanged.Invoke(_text);
    return true;
}

void TextInput::ShowText() {
    if (!textComponent) return;
    if (!_wasFocused) {
        textComponent->text = _text.empty() ? placeholder : _text;
        return;
    }
    // While editing: the text with what the input method is composing and the caret at the
    // caret's place; the caret blinks as a thin bar, kept as a space when hidden so the text
    // does not shift.
    std::string shown = _text.substr(0, _caret);
    // With "abcd", the caret at 2 and "x" being composed, the result is "abx|cd"; composition and
    // bar exist only in the shown string, not in _text.
    shown += _shownComposition;
    shown += _caretShown ? "|" : " ";
    shown += _text.substr(_caret);
    textComponent->text = std::move(shown);
}

}  // namespace blocks::platform
