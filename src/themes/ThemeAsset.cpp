/*
 * Reads colour themes from packaged JSON files and answers colour lookups by theme id.
 * LoadThemeAssets parses each named file through ParseThemeAsset, and a missing or malformed one
 * is logged and replaced by the built-in day theme. The assets are shared and constant, so one
 * instance can be held in several places.
 */
#include "themes/ThemeAsset.h"

#include <cmath>

#include "log/Log.h"
#include "platform/assets/PackagedFiles.h"

namespace blocks::themes {

extern const char* const kBuiltinDayDocument;  // generated from the shipped day document

void ThemeColor::AfterDecode() {
    for (float component : {r, g, b, a}) {
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too.
        if (!(component >= 0 && component <= 1)) throw json::JsonError("$: colour component out of range 0 to 1");
    }
}

const ThemeItem* ThemeAsset::GetItem(ThemeEnum themeEnum) const {
    // With duplicate ids the first item wins.
    for (const ThemeItem& item : items) {
        if (item.id == themeEnum) return &item;
    }
    return nullptr;
}

platform::Color ThemeAsset::ColorOf(ThemeEnum themeEnum, platform::Color fallback) const {
    const ThemeItem* item = GetItem(themeEnum);
    return item ? item->color.ToColor() : fallback;
}

namespace {

struct ThemeDocument {
    std::vector<ThemeItem> items;
    BLOCKS_JSON_FIELDS(items)
};

}  // namespace

ThemeAsset ParseThemeAsset(std::string name, std::string_view text) {
    auto document = json::To<ThemeDocument>(text);
    return ThemeAsset(std::move(name), std::move(document.items));
}

std::shared_ptr<const ThemeAsset> BuiltinDayTheme() {
    // Parsed on the first call and shared from then on.
    static const auto day = std::make_shared<const ThemeAsset>(ParseThemeAsset(kDayTheme, kBuiltinDayDocument));
    return day;
}

// The result has one entry per name in kThemeNames, in the same order, whatever fails to load.
std::vector<std::shared_ptr<const ThemeAsset>> LoadThemeAssets(const std::filesystem::path& assetsDir) {
    platform::PackagedFiles files(assetsDir);
    std::vector<std::shared_ptr<const ThemeAsset>> assets;
    for (const char* name : kThemeNames) {
        const std::string path = std::string(kThemeFolder) + "/" + name + ".json";
        std::optional<std::string> text = files.ReadAll(path);
        try {
            // Thrown so that a missing file takes the same path as a malformed one.
            if (!text) throw json::JsonError("$: missing");
            assets.push_back(std::make_shared<const ThemeAsset>(ParseThemeAsset(name, *text)));
        } catch (const json::JsonError& error) {
            log::Error("Theme {} cannot be read ({}); the built-in day theme stands in for it", path, error.what());
            assets.push_back(BuiltinDayTheme());
        }
    }
    return assets;
}

}  // namespace blocks::themes
