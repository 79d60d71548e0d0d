// Texts broken into lines and shrunk to fit a box, measured by a font where every character
// is one unit wide (the marks that join a character to the one before take no room).
#include "Harness.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace blocks::platform::testing {
namespace {

// Characters in `text`, not counting combining marks, joiners, variation selectors and skin tones.
float Units(std::string_view text) {
    float units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if ((lead >= 0x80 && lead < 0xC0) || lead >= 0xF8) length = 1;  // not the start of a character
        const std::string_view bytes = text.substr(at, length);
        const bool joining = bytes == "\xCC\x81" /* U+0301 */ || bytes == "\xE2\x80\x8D" /* ZWJ */ ||
                             bytes == "\xEF\xB8\x8F" /* VS16 */ || bytes == "\xF0\x9F\x8F\xBD" /* skin tone */;
        units += joining ? 0 : 1;
        at += length;
    }
    return units;
}

struct WrapCase {
    const char* name;
    const char* text;
    float width;  // in characters
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& wrap, std::ostream* out) { *out << wrap.name; }

class WrapLinesTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLinesTest, BreaksWhereTheScriptAllowsAndNeverInsideACharacter) {
    EXPECT_EQ(WrapLines(GetParam().text, GetParam().width, Units), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapLinesTest,
    ::testing::Values(
        WrapCase{"EnglishAtSpaces", "This name is inappropriate. Please choose another", 20,
                 {"This name is", "inappropriate.", "Please choose", "another"}},
        WrapCase{"GermanCompoundBrokenBetweenLetters", "Aktualisierungsbenachrichtigung verfügbar", 12,
                 {"Aktualisieru", "ngsbenachric", "htigung", "verfügbar"}},
        WrapCase{"AfterAHyphen", "Daten-Schutz-Erklärung lesen", 14, {"Daten-Schutz-", "Erklärung", "lesen"}},
        WrapCase{"LongUnbrokenWord", "xxxxxxxxxxxxxxxxxxxxxxxxx", 10, {"xxxxxxxxxx", "xxxxxxxxxx", "xxxxx"}},
        // Between any two characters, but no line starts with a long-vowel mark, a small kana
        // or a full stop.
        WrapCase{"JapaneseWithoutSpaces", "新しいバージョンが利用可能です。", 6, {"新しいバー", "ジョンが利用", "可能です。"}},
        WrapCase{"ChineseWithoutSpaces", "发现新版本请更新", 3, {"发现新", "版本请", "更新"}},
        WrapCase{"Cyrillic", "Это имя недопустимо. Пожалуйста, выберите другое", 16,
                 {"Это имя", "недопустимо.", "Пожалуйста,", "выберите другое"}},
        WrapCase{"EmojiFamiliesStayWhole", "👨‍👩‍👧👨‍👩‍👧👨‍👩‍👧", 4, {"👨‍👩‍👧", "👨‍👩‍👧", "👨‍👩‍👧"}},
        WrapCase{"EmojiBetweenWords", "Great 🎉🎉 score 👍🏽👍🏽", 8, {"Great 🎉🎉", "score 👍🏽👍🏽"}},
        WrapCase{"SkinToneAndFlagsStayWithTheirCharacter", "👍🏽🇩🇪🇫🇷", 1, {"👍🏽", "🇩🇪", "🇫🇷"}},
        WrapCase{"CombiningAccentsStay", "e\xCC\x81" "e\xCC\x81" "e\xCC\x81", 1, {"e\xCC\x81", "e\xCC\x81", "e\xCC\x81"}},
        WrapCase{"LineFeedsBreakAndKeepEmptyLines", "One\n\nTwo three", 100, {"One", "", "Two three"}},
        WrapCase{"SpacesAtABreakAreDropped", "aaa     bbb", 4, {"aaa", "bbb"}},
        WrapCase{"BrokenUtf8IsKeptByteForByte", "ab\xFF" "cd", 2, {"ab", "\xFF" "c", "d"}},
        WrapCase{"Empty", "", 10, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

// A font whose characters are half the size wide and lines 1.2 sizes high.
Vec2 Proportional(std::string_view line, float size) { return {Units(line) * size / 2, size * 1.2f}; }

TEST(LayOutTextTest, ShrinksUntilTheWrappedLinesFitTheBox) {
    // At 20 the four words take two lines 24 high each; at 12, two 14.4 high in 30.
    TextLines layout = LayOutText("Aaaa bbbb cccc dddd", {100, 30}, 20, 10, true, Proportional);
    EXPECT_EQ(layout.fontSize, 12);
    EXPECT_EQ(layout.lines, (std::vector<std::string>{"Aaaa bbbb cccc", "dddd"}));
    EXPECT_LE(layout.lineHeight * 2, 30);
}

TEST(LayOutTextTest, ShrinksRatherThanBreakAWord) {
    // At 20 "Aktualisierung" takes 140 of 100; at 14, 98.
    TextLines layout = LayOutText("Aktualisierung", {100, 60}, 20, 8, true, Proportional);
    EXPECT_EQ(layout.fontSize, 14);
    EXPECT_EQ(layout.lines, std::vector<std::string>{"Aktualisierung"});
}

TEST(LayOutTextTest, BreaksAWordAtTheLargestSizeThatFitsWhenNoSizeKeepsItWhole) {
    // 31 letters need a size of 6.45 for one line of 100: below the minimum. At 16 they take
    // three lines of 12, 57.6 high.
    TextLines layout = LayOutText("Aktualisierungsbenachrichtigung", {100, 60}, 20, 8, true, Proportional);
    EXPECT_EQ(layout.fontSize, 16);
    EXPECT_EQ(layout.lines, (std::vector<std::string>{"Aktualisieru", "ngsbenachric", "htigung"}));
}

TEST(LayOutTextTest, OneLineShrinksToTheWidth) {
    TextLines layout = LayOutText("Reminders", {50, 30}, 20, 8, false, Proportional);
    EXPECT_EQ(layout.fontSize, 11);
    EXPECT_EQ(layout.lines, std::vector<std::string>{"Reminders"});
}

TEST(LayOutTextTest, WhatDoesNotFitAtTheSmallestSizeIsCutWithAnEllipsis) {
    TextLines layout = LayOutText("one two three four five six seven eight nine ten", {40, 20}, 10, 10, true, Proportional);
    ASSERT_EQ(layout.lines.size(), 1u) << "one line of 12 fits in 20";
    EXPECT_EQ(layout.lines[0], "one two\xE2\x80\xA6");
    EXPECT_LE(Proportional(layout.lines[0], 10).x, 40);
}

TEST(LayOutTextTest, WithoutAMinimumTheTextKeepsItsSize) {
    TextLines layout = LayOutText("A rather long line", {40, 10}, 20, 0, true, Proportional);
    EXPECT_EQ(layout.fontSize, 20);
    EXPECT_EQ(layout.lines.size(), 5u);
}

// Records what it is asked to measure and draw.
class RecordingPainter final : public Painter {
public:
    int measured = 0;
    std::vector<std::string> drawn;
    void FillRect(const Affine2D&, Rect, float, Color) override {}
    void DrawText(const Affine2D&, Rect, const std::string& text, float, Color, TextAlign) override { drawn.push_back(text); }
    Vec2 MeasureText(const std::string& text, float size) override {
        ++measured;
        return Proportional(text, size);
    }
};

TEST_F(EngineTest, AWrappedTextIsLaidOutOnceUntilItsTextOrBoxChanges) {
    SceneObject& object = Add("Label");
    auto& rect = object.AddComponent<RectTransform>(Vec2{100, 200});
    auto& text = object.AddComponent<Text>("Aaaa bbbb cccc dddd", 20);
    text.wrap = true;
    RecordingPainter painter;
    text.Draw(painter, Affine2D{}, 1);
    EXPECT_EQ(painter.drawn, (std::vector<std::string>{"Aaaa bbbb", "cccc dddd"}));
    const int firstLayout = painter.measured;
    EXPECT_GT(firstLayout, 0);
    for (int frame = 0; frame < 3; ++frame) text.Draw(painter, Affine2D{}, 1);
    EXPECT_EQ(painter.measured, firstLayout) << "later frames reuse the lines";
    EXPECT_EQ(painter.drawn.size(), 8u);

    text.text = "Aaaa bbbb";
    painter.drawn.clear();
    text.Draw(painter, Affine2D{}, 1);
    EXPECT_EQ(painter.drawn, std::vector<std::string>{"Aaaa bbbb"});
    const int secondLayout = painter.measured;
    EXPECT_GT(secondLayout, firstLayout);
    rect.SetSize({40, 200});
    painter.drawn.clear();
    text.Draw(painter, Affine2D{}, 1);
    EXPECT_EQ(painter.drawn, (std::vector<std::string>{"Aaaa", "bbbb"}));
    EXPECT_GT(painter.measured, secondLayout);
}

}  // namespace
}  // namespace blocks::platform::testing
