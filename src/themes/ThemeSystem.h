#pragma once
// The colour themes: the list of themes in switching order, the selected one, and the
// listeners that follow it. One frame after it starts it restores the player's choice
// (UserBlocks.themeSelected); NextTheme switches, saves the choice and logs "change_theme".
#include <memory>
#include <vector>

#include "base/BaseSubSystem.h"
#include "themes/IThemeListener.h"
#include "themes/ThemeAsset.h"

namespace blocks::analytics {
class Analytics;
}

namespace blocks::themes {

class ThemeSystem : public base::BaseSubSystem {
public:
    // The themes in switching order; the first one is in force until the choice is restored.
    explicit ThemeSystem(std::vector<std::shared_ptr<const ThemeAsset>> assets = {BuiltinDayTheme()});

    const ThemeAsset& Asset() const { return *_selectAsset; }
    // Index of the selected theme in the list, -1 when it is not in it.
    int ThemeIdx() const;
    std::size_t AssetCount() const { return _assets.size(); }

    // Registers the listener once and, every time, shows it the selected theme at once.
    void AddListener(IThemeListener& listener);
    void RemoveListener(IThemeListener& listener);
    void NextTheme();
    void LoadSelectedTheme();
    // Tells every registered listener still alive, in registration order.
    void Dispatch();
    // The colour-blind aid: cells carry a mark of their kind besides its colour. Stored with
    // the theme's choice (UserBlocks.cellMarks); a change is shown to every listener.
    bool CellMarks() const;
    void SetCellMarks(bool on);

    void OnInject(const platform::Container& container) override;

protected:
    void OnStart() override;

private:
    struct Entry {
        IThemeListener* listener;
        std::shared_ptr<const bool> alive;  // null for listeners that are not scene objects
        bool Alive() const { return !alive || *alive; }
    };
    static platform::Routine RestoreChoice(ThemeSystem* self);
    void RemoveMissing();
    void Select(std::shared_ptr<const ThemeAsset> asset) { _selectAsset = std::move(asset); }

    std::vector<std::shared_ptr<const ThemeAsset>> _assets;
    std::shared_ptr<const ThemeAsset> _selectAsset;
    std::vector<Entry> _listeners;
    analytics::Analytics* _analytics = nullptr;
};

}  // namespace blocks::themes
