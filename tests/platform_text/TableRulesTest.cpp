// The table back-end (the web build's) gives ICU's answers: the two are compared on every code
// point, on the shipped word lists and test names, and on texts mixing the characters where
// folding a whole text differs from folding its characters one by one.
#include "platform/text/IcuRules.h"
#include "platform/text/TableRules.h"
#include "platform/text/tool/UnicodeTableSource.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "TextCorpus.h"

namespace blocks::platform {
namespace {

using text_corpus::Utf8;

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::string Escaped(const std::string& text) {
    std::ostringstream out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out << c;
        } else {
            out << "\\x" << std::hex << static_cast<int>(c) << std::dec;
        }
    }
    return out.str();
}

// Texts folded apart by the two back-ends: how many, and the first few.
class FoldComparison {
public:
    void Check(const std::string& text) {
        std::string icu = icu_rules::FoldText(text), table = table_rules::FoldText(text);
        if (icu == table) return;
        if (++_differences <= 10)
            _shown << "\n  " << Escaped(text) << ": ICU " << Escaped(icu) << ", table " << Escaped(table);
    }
    int Differences() const { return _differences; }
    std::string Shown() const { return _shown.str(); }

private:
    int _differences = 0;
    std::ostringstream _shown;
};

TEST(TableRulesTest, EveryCodePointFoldsAndIsClassedAsWithIcu) {
    FoldComparison folds;
    int classes = 0;
    for (char32_t c = 0; c <= kLastCodePoint; ++c) {
        if (IsSurrogate(c)) continue;
        folds.Check(Utf8(c));
        bool same = icu_rules::IsDirectionControl(c) == table_rules::IsDirectionControl(c) &&
                    icu_rules::IsVisible(c) == table_rules::IsVisible(c);
        if (!same && ++classes <= 10) ADD_FAILURE() << "class of U+" << std::hex << static_cast<uint32_t>(c);
    }
    EXPECT_EQ(folds.Differences(), 0) << folds.Shown();
}

TEST(TableRulesTest, ShippedWordsAndTestNamesFoldAsWithIcu) {
    FoldComparison folds;
    for (const char* list : {"/BlackList.json", "/WhiteList.json"})
        for (const auto& word : text_corpus::ReadWordList(BLOCKS_ASSETS_DIR + std::string(list))) folds.Check(word);
    for (const auto& name : text_corpus::TestNames()) folds.Check(name);
    EXPECT_EQ(folds.Differences(), 0) << folds.Shown();
}

// Every text of two or three of these characters: letters with accents and the marks that
// make them, compatibility forms, look-alikes, case that folds to more than one letter,
// format characters and joiners, emoji, CJK, Hangul and Indic pieces that compose, and kept
// marks of different combining classes, which the whole text's decomposition reorders.
TEST(TableRulesTest, MixedTextsFoldAsWithIcu) {
    const std::vector<char32_t> characters = {
        'a', 'A', 'e', 'I', 's', '1', ' ', '_', 0xE9, 0xC5, 0x130, 0x131, 0xDF, 0x1E9E, 0x1C4, 0xFB01, 0xFB03,
        0x301, 0x308, 0x327, 0x323, 0x345, 0x20DD, 0x34F, 0x1D165, 0x1D16D, 0x1D16E, 0x302E, 0x1B44, 0xFF21,
        0xFF41, 0xFF10, 0xFF3F,
        0x1D400, 0x1D41A, 0x1D7CE, 0x430, 0x410, 0x455, 0x442, 0x406, 0x3BF, 0x391, 0x3C1, 0x3A3, 0x3C2,
        0x390, 0x1E9B, 0x17F, 0x212A, 0x2126, 0xA4E2, 0x13A0, 0x200B, 0x200C, 0x200D, 0x2060, 0xAD, 0xFEFF,
        0xE0041, 0xFE0F, 0x200E, 0x202E, 0x1F642, 0x1F468, 0x1F3FB, 0x2764, 0x5C71, 0x304B, 0x3099, 0xFF76,
        0xFF9E, 0x1100, 0x1161, 0x11A8, 0xAC00, 0x3131, 0x314F, 0x3164, 0xB95, 0xBC6, 0xBBE, 0x915, 0x94D,
        0xDD9, 0xDCF, 0x1B05, 0x1B35, 0x5D0, 0x627, 0x644, 0xFEFB, 0x2460, 0x24B6, 0x1D2C, 0xFFFD};
    FoldComparison folds;
    for (char32_t a : characters)
        for (char32_t b : characters) {
            std::string pair = Utf8(a) + Utf8(b);
            folds.Check(pair);
            for (char32_t c : characters) folds.Check(pair + Utf8(c));
        }
    EXPECT_EQ(folds.Differences(), 0) << folds.Shown();
}

// Canonical composition pairs (as ICU lists them) and Hangul jamo, next to each other and kept
// apart by characters the fold drops, which then no longer keep them apart.
TEST(TableRulesTest, PiecesThatComposeFoldAsWithIcu) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    std::vector<std::pair<char32_t, char32_t>> pairs;
    for (char32_t c = 0; c <= kLastCodePoint; ++c) {
        icu::UnicodeString raw;
        if (IsSurrogate(c) || !nfc->getRawDecomposition(static_cast<UChar32>(c), raw)) continue;
        if (raw.countChar32() == 2) pairs.emplace_back(raw.char32At(0), raw.char32At(raw.moveIndex32(0, 1)));
    }
    for (char32_t lead = 0x1100; lead <= 0x1112; ++lead)
        for (char32_t vowel = 0x1161; vowel <= 0x1175; ++vowel) pairs.emplace_back(lead, vowel);
    for (char32_t syllable : {0xAC00, 0xB2E4, 0xB098, 0xD7A3})  // two of them take no trailing jamo
        for (char32_t trail = 0x11A7; trail <= 0x11C3; ++trail) pairs.emplace_back(syllable, trail);
    FoldComparison folds;
    for (auto [first, second] : pairs)
        for (const char* between : {"", "\u200D", "\u200B", "\u0301", "\uFE0F", "\u0327\u0301"})
            folds.Check(Utf8(first) + between + Utf8(second));
    EXPECT_GT(pairs.size(), 1000u);
    EXPECT_EQ(folds.Differences(), 0) << folds.Shown();
}

// Invalid UTF-8 becomes U+FFFD in the same places.
TEST(TableRulesTest, InvalidUtf8FoldsAsWithIcu) {
    const unsigned char bytes[] = {'a', 0x80, 0xBF, 0x9F, 0xA0, 0x8F, 0x90, 0xC0, 0xC2, 0xDF, 0xE0,
                                   0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xCC, 0x81, 0xE2, 0x80, 0x8D};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof bytes - 1), length(1, 6);
    FoldComparison folds;
    for (int i = 0; i < 200'000; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) text += static_cast<char>(bytes[pick(random)]);
        folds.Check(text);
    }
    EXPECT_EQ(folds.Differences(), 0) << folds.Shown();
}

TEST(UnicodeTableTest, CommittedTableIsWhatTheToolWrites) {
    std::ifstream file(BLOCKS_SOURCE_DIR "/src/platform/text/UnicodeTable.cpp", std::ios::binary);
    std::ostringstream committed;
    committed << file.rdbuf();
    EXPECT_TRUE(committed.str() == unicode_table::UnicodeTableSource())
        << "src/platform/text/UnicodeTable.cpp is stale: run make text-table and commit it";
}

}  // namespace
}  // namespace blocks::platform
