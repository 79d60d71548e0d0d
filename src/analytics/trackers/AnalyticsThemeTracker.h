#pragma once
// Follows the theme like every themed element; the switch itself is logged by ThemeSystem
// ("change_theme"), so both notifications do nothing.
#include "themes/ThemeListeners.h"

namespace blocks::analytics {

class AnalyticsThemeTracker final : public themes::ThemeFollower {
public:
    void OnChangeTheme(const themes::ThemeAsset& asset) override { (void)asset; }
    void OnForceChange(const themes::ThemeAsset& asset) override { (void)asset; }
};

}  // namespace blocks::analytics
