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

namespace blocks::platform {

std::size_t CountCharacters(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

namespace {

void RemoveLastCharacter(std::string& utf8) {
    while (!utf8.empty()) {
        bool continuation = (static_cast<unsigned char>(utf8.back()) & 0xC0) == 0x80;
        utf8.pop_back();
        if (!continuation) return;
    }
}

}  // namespace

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
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (value == _value) return;
    _value = value;
    ShowValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    SetFromPointer(event);
}

void Slider::OnBeginDrag(const PointerEvent& event) { SetFromPointer(event); }

void Slider::OnDrag(const PointerEvent& event) { SetFromPointer(event); }

void Slider::SetFromPointer(const PointerEvent& event) {
    if (!IsInteractable() || !event.camera) return;
    const auto* rect = RectTransform::Of(Owner());
    if (!rect) return;
    Vec3 world = event.camera->ScreenToWorldPoint({event.position.x, event.position.y, 0});
    Vec3 local = Owner().InverseTransformPoint(world);
    Rect area = rect->LocalRect();
    float t = area.width > 0 ? std::clamp((local.x - area.x) / area.width, 0.0f, 1.0f) : 0.0f;
    SetValue(Lerp(minValue, maxValue, t));
}

void Slider::ShowValue() {
    if (!fill) return;
    auto* rect = fill->GetComponent<RectTransform>();
    if (!rect) return;
    float range = maxValue - minValue;
    float t = range != 0 ? (_value - minValue) / range : 0.0f;
    rect->SetStretch({0, 0}, {t, 1});
}

// --- Dropdown ---

void Dropdown::SetValue(int index, bool notify) {
    if (options.empty()) return;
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
    _list = nullptr;
}

void Dropdown::Open() {
    const auto* rect = RectTransform::Of(Owner());
    Rect area = rect ? rect->LocalRect() : Rect{-100, -25, 200, 50};
    _list = &Owner().CreateChild("List");
    float height = optionHeight * static_cast<float>(options.size());
    _list->SetLocalPosition({area.Center().x, area.y - height / 2, 0});
    _list->AddComponent<RectTransform>(Vec2{area.width, height});
    _list->AddComponent<Image>(Color::Hex(0x243252), 8);
    for (std::size_t i = 0; i < options.size(); ++i) {
        SceneObject& option = _list->CreateChild("Option");
        option.SetLocalPosition({0, height / 2 - optionHeight * (static_cast<float>(i) + 0.5f), 0});
        option.AddComponent<RectTransform>(Vec2{area.width - 8, optionHeight - 4});
        option.AddComponent<Image>(static_cast<int>(i) == _value ? Color::Hex(0x3F5A8A) : Color::Hex(0x2F3E5C), 6);
        option.AddComponent<Text>(options[i], optionHeight * 0.5f);
        auto& button = option.AddComponent<Button>();
        int index = static_cast<int>(i);
        button.onClick.Add([this, index] {
            SetValue(index);
            Close();
        });
    }
}

// --- TextInput ---

void TextInput::OnInject(const Container& container) {
    _keys = container.Find<KeyState>();
    _events = container.Find<EventSystem>();
}

bool TextInput::IsFocused() const { return _events && _events->Selected() == &Owner(); }

void TextInput::SetValue(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    ShowText();
    onValueChanged.Invoke(_text);
}

void TextInput::OnPointerClick(const PointerEvent&) {
    if (_events && IsInteractable()) _events->SetSelected(&Owner());
}

void TextInput::OnUpdate(const FrameTime&) {
    bool focused = IsFocused() && IsInteractable();
    if (_wasFocused && !focused) onEndEdit.Invoke(_text);
    _wasFocused = focused;
    if (!focused || !_keys) return;
    std::string edited = _text;
    for (char c : _keys->TypedText()) {
        bool startsCharacter = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (startsCharacter && characterLimit > 0 && CountCharacters(edited) >= characterLimit) break;
        edited.push_back(c);
    }
    if (_keys->WasPressed(Key::Backspace)) RemoveLastCharacter(edited);
    SetValue(std::move(edited));
    if (_keys->WasPressed(Key::Enter)) {
        _events->SetSelected(nullptr);
        _wasFocused = false;
        onEndEdit.Invoke(_text);
    }
}

void TextInput::ShowText() {
    if (!textComponent) return;
    textComponent->text = _text.empty() ? placeholder : _text;
}

}  // namespace blocks::platform
