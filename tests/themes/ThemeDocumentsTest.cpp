// The shipped theme documents: complete, readable, a bad one replaced by the built-in day
// theme, and a night theme whose cells and texts keep their contrast.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "log/Log.h"
#include "themes/ThemeAsset.h"

namespace blocks::themes {
namespace {

namespace fs = std::filesystem;

// Checks the theme documents through LoadThemeAssets, first as shipped and then from a temporary
// folder whose Night.json is missing or broken. The loader returns Day at index 0 and Night at
// index 1, and a document it cannot read still fills its index, with the built-in day theme. The
// last part computes contrast ratios from the loaded colours and holds cells and texts of both
// themes to a minimum.
TEST(ThemeDocumentsTest, BothShippedThemesLoadInSwitchingOrderAndNameEveryElement) {
    log::Capture capture;
    auto assets = LoadThemeAssets(BLOCKS_ASSETS_DIR);
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0]->Name(), "Day");
    EXPECT_EQ(assets[1]->Name(), "Night");
    EXPECT_TRUE(capture.Lines().empty());
    // Walking the enum's own name table means a newly named element fails here until both
    // documents define it.
    for (const auto& [element, name] : json::EnumNames<ThemeEnum>::kNames) {
        if (element == ThemeEnum::None) continue;
        for (const auto& asset : assets) EXPECT_NE(asset->GetItem(element), nullptr) << asset->Name() << " lacks " << name;
    }
    EXPECT_EQ(BuiltinDayTheme()->items.size(), assets[0]->items.size());
}

// The name also becomes the test's name and the end of its folder's name, so it must be unique and
// made of letters, digits or underscores.
struct BadDocument {
    const char* name;
    const char* text;  // null: no file at all
};

class BadThemeDocumentTest : public ::testing::TestWithParam<BadDocument> {};

TEST_P(BadThemeDocumentTest, IsLoggedAndTheBuiltInDayThemeStandsInForIt) {
    // The process id and the case name keep cases that run at the same time out of each other's
    // folders.
    const fs::path folder = fs::temp_directory_path() / ("blocks_themes_" + std::to_string(::getpid()) + GetParam().name);
    fs::create_directories(folder / kThemeFolder);
    // Day.json is the good one, so the only document at fault is Night.json.
    fs::copy_file(fs::path(BLOCKS_ASSETS_DIR) / kThemeFolder / "Day.json", folder / kThemeFolder / "Day.json",
                  fs::copy_options::overwrite_existing);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the themes are loaded.
    if (GetParam().text) std::ofstream(folder / kThemeFolder / "Night.json") << GetParam().text;

    log::Capture capture;
    auto assets = LoadThemeAssets(folder);
    // The folder goes before the first assertion, so a failing one cannot leave it behind.
    fs::remove_all(folder);
    ASSERT_EQ(assets.size(), 2u) << "the stored choice keeps its meaning";
    // This compares pointers, not contents: the loader must hand out the same object that
    // BuiltinDayTheme returns on each call.
    EXPECT_EQ(assets[1], BuiltinDayTheme());
    EXPECT_EQ(assets[1]->Name(), "Day");
    EXPECT_TRUE(capture.Contains("themes/Night.json cannot be read"));
}

// The cases are an absent file, JSON cut off in the middle, an unknown element id, a colour
// channel above 1 and items that are not a list.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadThemeDocumentTest,
    ::testing::Values(BadDocument{"Missing", nullptr}, BadDocument{"NotJson", "{\"items\": ["},
                      BadDocument{"UnknownElement", R"({"items": [{"id": "Sky", "color": {"r": 0}}]})"},
                      BadDocument{"ColourOutOfRange", R"({"items": [{"id": "Text", "color": {"r": 1.5}}]})"},
                      BadDocument{"ItemsNotAList", R"({"items": 3})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Relative luminance as WCAG defines it: each channel is turned from sRGB to linear light, then
// weighted. The weights add up to 1, so black gives 0 and white 1. Alpha is not read.
double Luminance(platform::Color color) {
    auto linear = [](float c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.r) + 0.7152 * linear(color.g) + 0.0722 * linear(color.b);
}
// The lighter colour is always on top, so the order of the arguments does not matter. Equal
// colours give 1, and white with black gives 1.05 / 0.05 = 21.
double Contrast(platform::Color a, platform::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ThemeContrastTest : public ::testing::TestWithParam<int> {};

// Both themes: every cell stands out from the empty cell (also on a tinted ring) and from the
// board, and every text from what it is written on.
TEST_P(ThemeContrastTest, CellsStandOutFromTheEmptyCellAndTheBoardAndItsTextsAreReadable) {
    // The element is copied out because the vector is a temporary that is gone after this line.
    auto theme = LoadThemeAssets(BLOCKS_ASSETS_DIR)[static_cast<std::size_t>(GetParam())];
    auto color = [&](ThemeEnum element) { return theme->ColorOf(element, platform::Color::Clear()); };
    for (int kind = 1; kind <= 9; ++kind) {
        // Kind 1 is Block_01 and kind 9 the enumerator eight places after it, so the nine block
        // colours must stay consecutive in ThemeEnum.
        const auto cell = color(static_cast<ThemeEnum>(static_cast<int>(ThemeEnum::Block_01) + kind - 1));
        EXPECT_GE(Contrast(cell, color(ThemeEnum::Block_BackGround)), 3.0) << "cell " << kind;
        EXPECT_GE(Contrast(cell, color(ThemeEnum::Block_Ring_Tint)), 3.0) << "cell " << kind;
        EXPECT_GE(Contrast(cell, color(ThemeEnum::Board)), 3.0) << "cell " << kind;
    }
    struct Pair {
        ThemeEnum text;
        ThemeEnum background;
    };
    using E = ThemeEnum;
    // Each pair names a text element and a surface it is drawn on; a text shown on several
    // surfaces needs a pair for each.
    for (Pair pair : {Pair{E::Text, E::BackGround}, Pair{E::Text, E::Panel}, Pair{E::Text, E::Home_Band},
                      Pair{E::Text_Soft, E::BackGround}, Pair{E::Text_Soft, E::Panel}, Pair{E::Text_Soft, E::Home_Band},
                      Pair{E::Home_HightScore, E::Home_Band}, Pair{E::Game_Score, E::BackGround},
                      Pair{E::Game_HightScore, E::BackGround}, Pair{E::Trophy_Dark, E::Lose_Background},
                      Pair{E::Text, E::Lose_Background}, Pair{E::Text, E::Button_Round}, Pair{E::Text, E::Game_Menu},
                      Pair{E::Text_On_Button, E::Button_Primary}, Pair{E::Text_On_Button, E::Button_Secondary},
                      Pair{E::Text_On_Button, E::Home_Btn_Play}, Pair{E::Text_On_Button, E::Home_Btn_Border},
                      Pair{E::Text_On_Button, E::Home_Btn_Limit}, Pair{E::Text_On_Button, E::Home_Btn_Faster},
                      Pair{E::Text_On_Button, E::Home_Btn_Daily},
                      Pair{E::Text_On_Button, E::Menu_Resume}, Pair{E::Text_On_Button, E::Menu_Reset},
                      Pair{E::Text_On_Button, E::Menu_Home}, Pair{E::Notice_Text, E::Notice_Background},
                      Pair{E::Score_Effect, E::Board}, Pair{E::Combo_Text, E::Board}, Pair{E::Notice_Text, E::BackGround},
                      Pair{E::Text_On_Button, E::Button_Positive}, Pair{E::Text_Soft, E::Lose_Background}}) {
        // Text needs 4.5, the WCAG level AA minimum for normal text, while the cells above need
        // 3.0, its minimum for graphics.
        EXPECT_GE(Contrast(color(pair.text), color(pair.background)), 4.5)
            << json::EnumName(pair.text) << " on " << json::EnumName(pair.background);
    }
}

// The parameter is the index into the loaded themes, so the names here follow the loading order.
INSTANTIATE_TEST_SUITE_P(ThemeDocumentsTest, ThemeContrastTest, ::testing::Values(0, 1),
                         [](const auto& info) { return std::string(info.param == 0 ? "Day" : "Night"); });

}  // namespace
}  // namespace blocks::themes
