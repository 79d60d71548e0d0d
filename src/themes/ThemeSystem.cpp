/*
 * Keeps the list of themes, the selected one and the listeners that follow it. The first theme is
 * selected at construction, and the stored choice is restored one frame after the start. A switch
 * selects first and dispatches afterwards, because listeners are handed whatever is selected at
 * that moment. The player's choice and the cell marks live in the UserBlocks record, which may be
 * absent.
 */
#include "themes/ThemeSystem.h"

#include <algorithm>

#include "analytics/Analytics.h"
#include "data/Data.h"
#include "data/records/BlocksRecords.h"
#include "log/Log.h"
#include "platform/di/Container.h"

namespace blocks::themes {

ThemeSystem::ThemeSystem(std::vector<std::shared_ptr<const ThemeAsset>> assets) : _assets(std::move(assets)) {
    // A theme is selected from the beginning, since AddListener and Dispatch dereference it
    // without a test.
    _selectAsset = _assets.empty() ? BuiltinDayTheme() : _assets.front();
}

void ThemeSystem::OnInject(const platform::Container& container) {
    _analytics = container.Find<analytics::Analytics>();
}

// Compares pointers, not names: the built-in day theme chosen for an empty list gives -1.
int ThemeSystem::ThemeIdx() const {
    auto found = std::find(_assets.begin(), _assets.end(), _selectAsset);
    return found == _assets.end() ? -1 : static_cast<int>(found - _assets.begin());
}

// Registering twice adds no second entry, but the listener is still given the current theme.
void ThemeSystem::AddListener(IThemeListener& listener) {
    auto registered = [&listener](const Entry& entry) { return entry.listener == &listener; };
    if (std::none_of(_listeners.begin(), _listeners.end(), registered)) {
        auto* object = dynamic_cast<platform::Object*>(&listener);
        _listeners.push_back({&listener, object ? object->AliveFlag() : nullptr});
    }
    listener.OnForceChange(*_selectAsset);
}

void ThemeSystem::RemoveListener(IThemeListener& listener) {
    std::erase_if(_listeners, [&listener](const Entry& entry) { return entry.listener == &listener; });
}

void ThemeSystem::OnStart() { StartRoutine(RestoreChoice(this)); }

platform::Routine ThemeSystem::RestoreChoice(ThemeSystem* self) {
    self->RemoveMissing();
    // Listeners that start in the first frame register (and take the initial theme) first.
    co_await platform::NextFrame{};
    self->LoadSelectedTheme();
}

void ThemeSystem::LoadSelectedTheme() {
    auto* blocks = data::Data::Get<data::UserBlocks>();
    // A missing record becomes -1 and fails the range check just as an index past the end does.
    const int index = blocks ? blocks->themeSelected : -1;
    if (index < 0 || index >= static_cast<int>(_assets.size())) {
        NextTheme();
        return;
    }
    Select(_assets[static_cast<std::size_t>(index)]);
    Dispatch();
}

void ThemeSystem::NextTheme() {
    if (_assets.empty()) return;
    const int current = ThemeIdx();
    if (current >= 0) {
        // Wraps around: with two themes, index 1 leads to (1 + 1) % 2 = 0.
        const std::size_t next = (static_cast<std::size_t>(current) + 1) % _assets.size();
        Select(_assets[next]);
        // Without the record the theme still changes for this session; only the saving is lost.
        if (auto* blocks = data::Data::Get<data::UserBlocks>()) {
            blocks->themeSelected = static_cast<int>(next);
            data::Save(*blocks);
        } else {
            log::Error("Not found type UserBlocks");
        }
        if (_analytics) _analytics->LogEvent("change_theme", {{"name", _selectAsset->Name()}});
    } else {
        Select(_assets.front());
    }
    Dispatch();
}

bool ThemeSystem::CellMarks() const {
    const auto* blocks = data::Data::Get<data::UserBlocks>();
    return blocks && blocks->cellMarks;
}

// An unchanged value neither saves nor dispatches. A real change sends the same theme again, so
// that a listener reading CellMarks can redraw.
void ThemeSystem::SetCellMarks(bool on) {
    auto* blocks = data::Data::Get<data::UserBlocks>();
    if (!blocks || blocks->cellMarks == on) return;
    blocks->cellMarks = on;
    data::Save(*blocks);
    Dispatch();
}

void ThemeSystem::Dispatch() {
    RemoveMissing();
    // A snapshot: a listener may register or leave while it is told.
    const std::vector<Entry> listeners = _listeners;
    for (const Entry& entry : listeners) {
        // Tested again for each entry, as a listener told earlier in this pass may have destroyed
        // a later one. A listener added meanwhile is not in the snapshot, but AddListener has
        // already given it the theme.
        if (entry.Alive()) entry.listener->OnChangeTheme(*_selectAsset);
    }
}

void ThemeSystem::RemoveMissing() {
    std::erase_if(_listeners, [](const Entry& entry) { return !entry.Alive(); });
}

}  // namespace blocks::themes
