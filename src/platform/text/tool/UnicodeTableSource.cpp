#include "platform/text/tool/UnicodeTableSource.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/text/IcuRules.h"

namespace blocks::platform::unicode_table {

namespace {

using CodePoints = std::vector<char32_t>;

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kHangulFirst = 0xAC00, kHangulLast = 0xD7A3;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

CodePoints ToCodePoints(const icu::UnicodeString& text) {
    CodePoints points;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        points.push_back(static_cast<char32_t>(text.char32At(i)));
    return points;
}

std::string ToUtf8(char32_t c) {
    std::string utf8;
    icu::UnicodeString(static_cast<UChar32>(c)).toUTF8String(utf8);
    return utf8;
}

CodePoints Kept(const CodePoints& points) {
    CodePoints kept;
    for (char32_t c : points)
        if (!icu_rules::IsIgnorable(c)) kept.push_back(c);
    return kept;
}

// Mappings gathered code point by code point, then packed into runs over one shared pool.
class RunWriter {
public:
    explicit RunWriter(CodePoints& pool) : _pool(pool) {}

    void Add(char32_t c, CodePoints mapping) { _mappings.emplace(c, std::move(mapping)); }

    // Runs of three or more code points mapped to consecutive single code points take one
    // pool entry; the others are grouped by length.
    std::string Source(std::string_view name) {
        std::string rows;
        std::size_t runs = 0;
        for (auto it = _mappings.cbegin(); it != _mappings.cend();) {
            auto stepEnd = StepRunEnd(it);
            bool step = std::distance(it, stepEnd) >= 3;
            auto end = step ? stepEnd : PlainRunEnd(it);
            auto offset = _pool.size();
            std::size_t count = std::distance(it, end);
            if (step) {
                _pool.push_back(it->second[0]);
            } else {
                for (auto m = it; m != end; ++m) _pool.insert(_pool.end(), m->second.begin(), m->second.end());
            }
            rows += fmt::format("{{0x{:X}, {}, {}, {}, {}}},", static_cast<uint32_t>(it->first), count,
                                it->second.size(), step ? "true" : "false", offset);
            rows += ++runs % 4 == 0 ? "\n" : " ";
            it = end;
        }
        return fmt::format("const MappingRun k{}Runs[] = {{\n{}}};\n", name, rows);
    }

private:
    using Iterator = std::map<char32_t, CodePoints>::const_iterator;
    static constexpr std::size_t kMaxCount = 0xFFFF;

    Iterator StepRunEnd(Iterator first) const {
        auto it = first;
        for (std::size_t n = 0; it != _mappings.end() && n < kMaxCount; ++it, ++n) {
            bool continues = it->first == first->first + n && it->second.size() == 1 &&
                             first->second.size() == 1 && it->second[0] == first->second[0] + n;
            if (!continues) break;
        }
        return it;
    }

    // Consecutive code points mapped to as many code points each, up to the next step run.
    Iterator PlainRunEnd(Iterator first) const {
        auto it = first;
        for (std::size_t n = 0; it != _mappings.end() && n < kMaxCount; ++it, ++n) {
            bool continues = it->first == first->first + n && it->second.size() == first->second.size();
            if (!continues || (n > 0 && std::distance(it, StepRunEnd(it)) >= 3)) break;
        }
        return it;
    }

    CodePoints& _pool;
    std::map<char32_t, CodePoints> _mappings;
};

class TableBuilder {
public:
    TableBuilder() : _decompositions(_pool), _folds(_pool) {
        UErrorCode status = U_ZERO_ERROR;
        _nfkd = icu::Normalizer2::getNFKDInstance(status);
        status = U_ZERO_ERROR;
        _nfc = icu::Normalizer2::getNFCInstance(status);
    }

    std::string Build() {
        GatherCompositions();
        for (char32_t c = 0; c <= kLastCodePoint; ++c) {
            if (IsSurrogate(c)) continue;
            GatherDecomposition(c);
            GatherFold(c);
            GatherClass(c);
        }
        return Source();
    }

private:
    CodePoints Decomposition(char32_t c) const {
        UErrorCode status = U_ZERO_ERROR;
        return ToCodePoints(_nfkd->normalize(icu::UnicodeString(static_cast<UChar32>(c)), status));
    }

    // Pairs whose both halves survive the fold; a pair with an accent never meets again.
    void GatherCompositions() {
        for (char32_t c = 0; c <= kLastCodePoint; ++c) {
            if (IsSurrogate(c) || (c >= kHangulFirst && c <= kHangulLast)) continue;
            icu::UnicodeString raw;
            if (!_nfc->getRawDecomposition(static_cast<UChar32>(c), raw)) continue;
            CodePoints pair = ToCodePoints(raw);
            if (pair.size() != 2 || static_cast<char32_t>(_nfc->composePair(pair[0], pair[1])) != c) continue;
            if (icu_rules::IsIgnorable(pair[0]) || icu_rules::IsIgnorable(pair[1])) continue;
            _compositions.push_back({pair[0], pair[1], c});
            _composites.insert(c);
        }
        std::sort(_compositions.begin(), _compositions.end());
    }

    // Hangul syllables stay whole: their jamo would only be composed into them again.
    void GatherDecomposition(char32_t c) {
        CodePoints kept = Kept(Decomposition(c));
        bool hangul = c >= kHangulFirst && c <= kHangulLast;
        if (kept != CodePoints{c} && !hangul) _decompositions.Add(c, std::move(kept));
        if (!icu_rules::IsIgnorable(c) && u_getCombiningClass(static_cast<UChar32>(c)) != 0)
            _combiningClasses.emplace_back(c, u_getCombiningClass(static_cast<UChar32>(c)));
    }

    // Only characters that can remain after the decomposition and composition steps.
    void GatherFold(char32_t c) {
        bool hangul = c >= kHangulFirst && c <= kHangulLast;
        bool whole = Decomposition(c) == CodePoints{c} || hangul || _composites.count(c);
        bool remains = !icu_rules::IsIgnorable(c) && whole;
        if (!remains) return;
        auto fold = icu::UnicodeString::fromUTF8(icu_rules::FoldText(ToUtf8(c)));
        CodePoints folded = ToCodePoints(fold);
        if (folded != CodePoints{c}) _folds.Add(c, std::move(folded));
    }

    void GatherClass(char32_t c) {
        int value = icu_rules::IsDirectionControl(c) ? 2 : icu_rules::IsVisible(c) ? 1 : 0;
        if (value == 0) return;
        if (!_classes.empty() && _classes.back().last + 1 == c && _classes.back().value == value) {
            _classes.back().last = c;
        } else {
            _classes.push_back({c, c, value});
        }
    }

    std::string Source() {
        std::string decompositions = _decompositions.Source("Decomposition");
        std::string folds = _folds.Source("Fold");
        std::string source = fmt::format(
            "// Generated by blocks-text-table from ICU {} (Unicode {}): do not edit. After an ICU\n"
            "// upgrade or a change to the ICU fold, regenerate it with `make text-table` and commit it.\n"
            "// {} pool code points, {} decomposition runs, {} fold runs, {} compositions, {} classes.\n",
            U_ICU_VERSION, U_UNICODE_VERSION, _pool.size(), Count(decompositions), Count(folds),
            _compositions.size(), _classes.size());
        source += "#include \"platform/text/UnicodeTable.h\"\n\n"
                  "namespace blocks::platform::unicode_table {\n\nnamespace {\n\n";
        source += decompositions + "\n" + folds + "\n" + PoolSource() + "\n" + CompositionSource() + "\n" +
                  CombiningClassSource() + "\n" + ClassSource();
        source += "\n}  // namespace\n\n"
                  "const std::span<const char32_t> kPool = kPoolPoints;\n"
                  "const std::span<const MappingRun> kDecompositions = kDecompositionRuns;\n"
                  "const std::span<const MappingRun> kFolds = kFoldRuns;\n"
                  "const std::span<const Composition> kCompositions = kCompositionPairs;\n"
                  "const std::span<const CombiningClass> kCombiningClasses = kCombiningClassValues;\n"
                  "const std::span<const ClassRun> kClasses = kClassRuns;\n\n"
                  "}  // namespace blocks::platform::unicode_table\n";
        return source;
    }

    static std::size_t Count(const std::string& rows) { return std::count(rows.begin(), rows.end(), '{') - 1; }

    template <typename T, typename Row>
    static std::string Rows(std::string_view declaration, const std::vector<T>& items, std::size_t perLine, Row row) {
        std::string text = std::string(declaration) + " = {\n";
        for (std::size_t i = 0; i < items.size(); ++i) text += row(items[i]) + ((i + 1) % perLine == 0 ? ",\n" : ", ");
        return text + "};\n";
    }

    std::string PoolSource() const {
        return Rows("const char32_t kPoolPoints[]", _pool, 12,
                    [](char32_t c) { return fmt::format("0x{:X}", static_cast<uint32_t>(c)); });
    }

    std::string CompositionSource() const {
        return Rows("const Composition kCompositionPairs[]", _compositions, 4, [](const std::array<char32_t, 3>& p) {
            return fmt::format("{{0x{:X}, 0x{:X}, 0x{:X}}}", static_cast<uint32_t>(p[0]), static_cast<uint32_t>(p[1]),
                               static_cast<uint32_t>(p[2]));
        });
    }

    std::string CombiningClassSource() const {
        return Rows("const CombiningClass kCombiningClassValues[]", _combiningClasses, 6,
                    [](const std::pair<char32_t, int>& c) {
                        return fmt::format("{{0x{:X}, {}}}", static_cast<uint32_t>(c.first), c.second);
                    });
    }

    struct Run {
        char32_t first, last;
        int value;
    };

    std::string ClassSource() const {
        constexpr std::string_view kNames[] = {"Hidden", "Visible", "DirectionControl"};
        return Rows("constexpr auto V = CharacterClass::Visible, D = CharacterClass::DirectionControl;\n"
                    "const ClassRun kClassRuns[]",
                    _classes, 4, [&](const Run& r) {
                        return fmt::format("{{0x{:X}, 0x{:X}, {}}}", static_cast<uint32_t>(r.first),
                                           static_cast<uint32_t>(r.last), kNames[r.value].substr(0, 1));
                    });
    }

    const icu::Normalizer2* _nfkd = nullptr;
    const icu::Normalizer2* _nfc = nullptr;
    CodePoints _pool;
    RunWriter _decompositions;
    RunWriter _folds;
    std::vector<std::array<char32_t, 3>> _compositions;
    std::set<char32_t> _composites;
    std::vector<std::pair<char32_t, int>> _combiningClasses;
    std::vector<Run> _classes;
};

}  // namespace

std::string UnicodeTableSource() { return TableBuilder{}.Build(); }

}  // namespace blocks::platform::unicode_table
