#pragma once
// Something that follows the selected theme: told when the player switches (animate to it) and
// when it registers (take it on at once).
namespace blocks::themes {

class ThemeAsset;

class IThemeListener {
public:
    virtual ~IThemeListener() = default;
    virtual void OnChangeTheme(const ThemeAsset& asset) = 0;
    virtual void OnForceChange(const ThemeAsset& asset) = 0;
};

}  // namespace blocks::themes
