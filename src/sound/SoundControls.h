#pragma once
// The small components that connect the engine's buttons and toggles to the sound subsystem:
// a toggle bound to one switch, the effects toggle that also reports its change, and the click
// of every button and toggle.
//
// A toggle is set to the stored switch as soon as its window is made, before any component of
// the window starts, so the knob and lit track show the switch and no click sounds on opening.
#include <string>

#include "base/BaseBehaviour.h"
#include "platform/core/Object.h"

namespace blocks::analytics {
class Analytics;
}
namespace blocks::platform {
class Button;
class Toggle;
}  // namespace blocks::platform

namespace blocks::sound {

class Sounds;

// A toggle bound to the effects switch ("SFX") or, for any other source, the music switch.
class ControlSound : public base::BaseBehaviour {
public:
    Sounds* sounds = nullptr;
    platform::Toggle* target = nullptr;  // unset: the toggle on this object
    std::string source = "SFX";

    void OnInject(const platform::Container& container) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowSwitch();
    platform::Ref<platform::Toggle> _listened;  // removed again unless the toggle has gone
    int _listener = 0;
    bool _shown = false;
};

// The effects toggle: stores the switch and logs "change_sound" when the player flips it.
class ToggleFx : public base::BaseBehaviour {
public:
    platform::Toggle* _toggle = nullptr;
    analytics::Analytics* _analytics = nullptr;

    void OnInject(const platform::Container& container) override;
    void OnToggleChanged(bool isOn);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static platform::Routine Bind(ToggleFx* self);
    bool ShowSwitch();
    platform::Ref<platform::Toggle> _listened;  // removed again unless the toggle has gone
    int _listener = 0;
    bool _shown = false;
};

// Plays "Click" on every press of the button on its object.
class AudioButton : public base::BaseBehaviour {
public:
    platform::Button* _button = nullptr;
    Sounds* _sounds = nullptr;

    void OnInject(const platform::Container& container) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    platform::Ref<platform::Button> _listened;  // removed again unless the button has gone
    int _listener = 0;
};

// Plays "Click" on every change of the toggle on its object, on or off. It listens once every
// component of its window has started, so setting the switches up as the window opens is silent.
class AudioToggle : public base::BaseBehaviour {
public:
    platform::Toggle* _toggle = nullptr;
    Sounds* _sounds = nullptr;

    void OnInject(const platform::Container& container) override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    static platform::Routine ListenFromNextFrame(AudioToggle* self);
    platform::Ref<platform::Toggle> _listened;  // removed again unless the toggle has gone
    int _listener = 0;
};

}  // namespace blocks::sound
