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
    Color listColor = Color::Hex(0x243252);
    Color optionColor = Color::Hex(0x2F3E5C);
    Color chosenColor = Color::Hex(0x3F5A8A);
    Color optionTextColor = Color::White();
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

// Edits one line of text while it is the selected object: typed characters (UTF-8, control
// characters dropped) go in at the caret up to the limit of characters, Backspace and Delete
// remove whole characters, Left/Right/Home/End move the caret, the input method's composition
// shows at the caret until it is committed, and Enter ends the edit with onSubmit.
class TextInput final : public Selectable, public PointerClickHandler {
public:
    Text* textComponent = nullptr;
    std::string placeholder;
    std::size_t characterLimit = 0;  // 0: no limit
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onSubmit;   // Enter
    Signal<const std::string&> onEndEdit;  // Enter, or the input lost the focus

    const std::string& Value() const { return _text; }
    // Cleaned and cut to the limit like typed text; the caret goes to the end.
    void SetValue(std::string text);
    // Byte offset of the caret in Value(), always at a character boundary.
    std::size_t Caret() const { return _caret; }
    bool IsFocused() const;

    void OnInject(const Container& container) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnCreate() override { ShowText(); }
    void OnUpdate(const FrameTime& time) override;

private:
    bool Edit();
    bool CaretShown(double focusedFor) const;
    void ShowText();
    const KeyState* _keys = nullptr;
    EventSystem* _events = nullptr;
    std::string _text;
    std::size_t _caret = 0;
    std::string _shownComposition;
    bool _caretShown = true;
    bool _wasFocused = false;
    double _focusTime = 0;
};

}  // namespace blocks::platform
