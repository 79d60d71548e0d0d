#pragma once
// The standard controls: button, toggle, slider, drop-down and text input.
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/ui/Selectable.h"

namespace blocks::platform {

class Graphic;
class KeyState;
class Text;

class Button final : public Selectable, public PointerClickHandler {
public:
    Signal<> onClick;
    void OnPointerClick(const PointerEvent& event) override;
};

// Flips on every click; an optional check mark is shown while on.
class Toggle final : public Selectable, public PointerClickHandler {
public:
    Signal<bool> onValueChanged;
    Graphic* checkmark = nullptr;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on, bool notify = true);
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnCreate() override { ShowState(); }

private:
    void ShowState();
    bool _isOn = false;
};

// A value between min and max set by pressing or dragging along the object's rectangle.
// An optional fill object (with a rectangle) is stretched from the left edge to the value.
class Slider final : public Selectable, public BeginDragHandler, public DragHandler {
public:
    Slider() { pressedScale = 1; }  // its feedback is the fill following the finger; shrinking would skew it
    float minValue = 0;
    float maxValue = 1;
    Signal<float> onValueChanged;
    SceneObject* fill = nullptr;

    float Value() const { return _value; }
    void SetValue(float value, bool notify = true);

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

protected:
    void OnCreate() override { ShowValue(); }

private:
    void SetFromPointer(const PointerEvent& event);
    void ShowValue();
    float _value = 0;
};

// Shows the chosen option in its label; a click opens the option list below it, a click on
// an option chooses it and closes the list.
class Dropdown final : public Selectable, public PointerClickHandler {
public:
    std::vector<std::string> options;
    Text* label = nullptr;
    float optionHeight = 56;
    Signal<int> onValueChanged;

    int Value() const { return _value; }
    void SetValue(int index, bool notify = true);
    bool IsOpen() const { return _list != nullptr; }
    void Close();
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnCreate() override { ShowValue(); }

private:
    void Open();
    void ShowValue();
    int _value = 0;
    SceneObject* _list = nullptr;
};

// Edits one line of text while it is the selected object: typed characters are added up to
// the limit, Backspace removes the last one, Enter ends the edit.
class TextInput final : public Selectable, public PointerClickHandler {
public:
    Text* textComponent = nullptr;
    std::string placeholder;
    std::size_t characterLimit = 0;  // 0: no limit
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& Value() const { return _text; }
    void SetValue(std::string text);
    bool IsFocused() const;

    void OnInject(const Container& container) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnCreate() override { ShowText(); }
    void OnUpdate(const FrameTime& time) override;

private:
    void ShowText();
    const KeyState* _keys = nullptr;
    EventSystem* _events = nullptr;
    std::string _text;
    bool _wasFocused = false;
};

// Number of characters (code points) of UTF-8 text.
std::size_t CountCharacters(const std::string& utf8);

}  // namespace blocks::platform
