/*
 * Ties toggles and buttons to the stored sound switches and to the click sound. The components
 * share one pattern: find the control, add a listener to its signal, and remove that listener
 * again on destruction, because the listeners hold a bare pointer to their component. The two
 * switch toggles first take on the stored value and only then listen, so showing the switch is not
 * mistaken for a change by the player. Where the start is too early to listen, a routine waits
 * first.
 */
#include "sound/SoundControls.h"

#include "analytics/Analytics.h"
#include "data/Data.h"
#include "data/records/SoundRecords.h"
#include "log/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/ui/Controls.h"
#include "sound/Sounds.h"

namespace blocks::sound {

namespace {

template <class Control>
Control* OwnControl(platform::Component& component) {
    auto* control = component.Owner().GetComponent<Control>();
    if (!control) log::Error("Can not found Toggle");
    return control;
}

// Keeps both the control and the listener's id, since StopListening needs the pair to undo this.
template <class Control, class Signal, class Listener>
void Listen(Control& control, Signal Control::*signal, Listener listener, platform::Ref<Control>& listened, int& id) {
    id = (control.*signal).Add(std::move(listener));
    listened = &control;
}

template <class Control, class Signal>
void StopListening(Signal Control::*signal, platform::Ref<Control>& listened, int& id) {
    // The reference yields null once the control has gone, and then there is nothing to remove.
    // The reset after it makes a second call harmless.
    if (Control* control = listened.Get()) (control->*signal).Remove(id);
    listened.Reset();
}

}  // namespace

// --- ControlSound ---

void ControlSound::OnInject(const platform::Container& container) { sounds = container.Find<Sounds>(); }

void ControlSound::OnCreate() {
    if (!target) target = OwnControl<platform::Toggle>(*this);
    ShowSwitch();
}

// Called on creation and again on start, in case the toggle or the sounds were not there the first
// time. Once it has succeeded, _shown keeps the second call from setting the toggle again.
void ControlSound::ShowSwitch() {
    if (_shown || !target || !sounds) return;
    _shown = true;
    target->SetIsOn(sounds->GetEnable(source));
}

void ControlSound::OnStart() {
    if (!target) return;
    // Must come before Listen: otherwise setting the toggle could come back through the listener
    // as a change to store.
    ShowSwitch();
    Listen(*target, &platform::Toggle::onValueChanged, [this](bool isOn) {
        if (sounds) sounds->SetEnable(source, isOn);
    }, _listened, _listener);
}

void ControlSound::OnDestroy() { StopListening(&platform::Toggle::onValueChanged, _listened, _listener); }

// --- ToggleFx ---

void ToggleFx::OnInject(const platform::Container& container) { _analytics = container.Find<analytics::Analytics>(); }

void ToggleFx::OnCreate() {
    if (!_toggle) _toggle = OwnControl<platform::Toggle>(*this);
    ShowSwitch();
}

// The result says whether the record and the toggle are both there, not whether this call set the
// toggle. Bind uses it as its wait condition, so it may run many times but sets the toggle once.
bool ToggleFx::ShowSwitch() {
    auto* record = data::Data::Get<data::UserSound>();
    if (!record || !_toggle) return false;
    if (!_shown) _toggle->SetIsOn(record->enableSFX);
    _shown = true;
    return true;
}

void ToggleFx::OnStart() {
    if (_toggle) StartRoutine(Bind(this));
}

platform::Routine ToggleFx::Bind(ToggleFx* self) {
    auto shown = [self] { return self->ShowSwitch(); };
    // Tries at once and waits only if the user's record is not there yet. The listener is added
    // after that, so the toggle already shows the stored value.
    if (!shown()) co_await platform::WaitUntil{shown};
    Listen(*self->_toggle, &platform::Toggle::onValueChanged, [self](bool isOn) { self->OnToggleChanged(isOn); },
           self->_listened, self->_listener);
}

void ToggleFx::OnToggleChanged(bool isOn) {
    auto* record = data::Data::Get<data::UserSound>();
    // A value equal to the stored one is no change: with effects already on, a call with true
    // neither saves nor logs an event.
    if (!record || isOn == record->enableSFX) return;
    record->enableSFX = isOn;
    data::Data::Save<data::UserSound>();
    if (_analytics) _analytics->LogEvent("change_sound", {{"fx", isOn ? "on" : "off"}});
}

void ToggleFx::OnDestroy() { StopListening(&platform::Toggle::onValueChanged, _listened, _listener); }

// --- AudioButton, AudioToggle ---

void AudioButton::OnInject(const platform::Container& container) { _sounds = container.Find<Sounds>(); }

void AudioButton::OnStart() {
    if (!_button) _button = Owner().GetComponent<platform::Button>();
    // A missing button is passed over without a log entry, unlike a missing toggle, which
    // OwnControl reports.
    if (!_button) return;
    Listen(*_button, &platform::Button::onClick, [this] {
        if (_sounds) _sounds->Play(Sounds::CLICK);
    }, _listened, _listener);
}

void AudioButton::OnDestroy() { StopListening(&platform::Button::onClick, _listened, _listener); }

void AudioToggle::OnInject(const platform::Container& container) { _sounds = container.Find<Sounds>(); }

void AudioToggle::OnStart() {
    if (!_toggle) _toggle = OwnControl<platform::Toggle>(*this);
    if (_toggle) StartRoutine(ListenFromNextFrame(this));
}

// After the starts of the frame (the routines run after them): a window's switches are set to
// their stored values while it starts, and that is no press.
platform::Routine AudioToggle::ListenFromNextFrame(AudioToggle* self) {
    co_await platform::NextFrame{};
    if (!self->_toggle) co_return;
    Listen(*self->_toggle, &platform::Toggle::onValueChanged, [self](bool) {
        if (self->_sounds) self->_sounds->Play(Sounds::CLICK);
    }, self->_listened, self->_listener);
}

void AudioToggle::OnDestroy() { StopListening(&platform::Toggle::onValueChanged, _listened, _listener); }

}  // namespace blocks::sound
