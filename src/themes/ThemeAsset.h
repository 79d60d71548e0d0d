#pragma once
// A colour theme: its name ("Day", "Night") and the colour of each themed element. Themes are
// documents of the packaged files ({"items": [{"id": "BackGround", "color": {"r": .., "g": ..,
// "b": .., "a": ..}}, ...]}), named by their file; the day theme is also built in, so a game
// whose documents are damaged still has one.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json/Json.h"
#include "platform/core/Math.h"
#include "themes/ThemeEnum.h"

namespace blocks::themes {

// RGBA, each from 0 to 1; white by default.
struct ThemeColor {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    platform::Color ToColor() const { return {r, g, b, a}; }
    // A component outside 0 to 1 (or not a number) makes the document bad.
    void AfterDecode();
    BLOCKS_JSON_FIELDS(r, g, b, a)
};

struct ThemeItem {
    ThemeEnum id = ThemeEnum::None;
    ThemeColor color;
    BLOCKS_JSON_FIELDS(id, color)
};

class ThemeAsset {
public:
    ThemeAsset() = default;
    ThemeAsset(std::string name, std::vector<ThemeItem> themeItems) : items(std::move(themeItems)), _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    // The first item of the element, or null.
    const ThemeItem* GetItem(ThemeEnum themeEnum) const;
    // The element's colour, or `fallback` when the theme has no item for it.
    platform::Color ColorOf(ThemeEnum themeEnum, platform::Color fallback) const;

    std::vector<ThemeItem> items;

private:
    std::string _name;
};

inline constexpr const char* kDayTheme = "Day";
inline constexpr const char* kNightTheme = "Night";
// The shipped themes, in switching order: the stored choice 0 is day, 1 night.
inline constexpr const char* kThemeNames[] = {kDayTheme, kNightTheme};
// Where their documents are, under the packaged files.
inline constexpr const char* kThemeFolder = "themes";

// The theme read from a document's text; throws json::JsonError for a bad one.
ThemeAsset ParseThemeAsset(std::string name, std::string_view text);
// The day theme compiled into the game (the shipped day document as it was built).
std::shared_ptr<const ThemeAsset> BuiltinDayTheme();
// The shipped themes in switching order. A document that is missing or bad is logged and the
// built-in day theme takes its place under the day theme's name, so the stored choice keeps
// its meaning for the next start.
std::vector<std::shared_ptr<const ThemeAsset>> LoadThemeAssets(const std::filesystem::path& assetsDir);

}  // namespace blocks::themes
