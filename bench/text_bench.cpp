// The matching form of one player name with each back-end of the text rules: ICU (desktop,
// server) and the generated table (web build). Names of a few kinds, each a typical length.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/text/IcuRules.h"
#include "platform/text/TableRules.h"

namespace {

struct NamedText {
    const char* kind;
    std::string text;
};

// Built on the first call and then shared, so no timed loop pays for it. An entry's position is
// its benchmark argument: 4 selects CyrillicLookAlikes.
const std::vector<NamedText>& Names() {
    static const std::vector<NamedText> names = {
        {"AccentedLatin", "Zo\u00E9 \u0141ukasz"},
        {"CombiningAccents", "Zoe\u0301 Luka\u0301s\u030Cz"},
        {"FullWidth", "\uFF33\uFF54\uFF41\uFF52\uFF30\uFF4C\uFF41\uFF59\uFF45\uFF52"},
        {"Mathematical", "\U0001D40C\U0001D41A\U0001D42D\U0001D421 \U0001D416\U0001D422\U0001D433"},
        {"CyrillicLookAlikes", "\u0405\u04BB\u0456\u0442 \u0440\u043E\u0455\u0442"},
        {"Russian", "\u0414\u043C\u0438\u0442\u0440\u0438\u0439"},
        {"Japanese", "\u5C71\u7530\u592A\u90CE \u3055\u304F\u3089"},
        {"Korean", "\uC774\uC218\uC9C4"},
        {"EmojiJoined", "\U0001F468\u200D\U0001F469\u200D\U0001F467 Family"},
        {"ZeroWidthInside", "sh\u200Bi\u200Dt\uFEFFty"},
    };
    return names;
}

// The fold is a template argument, so both back-ends run through this same loop and differ only in
// the function called.
template <std::string (*Fold)(std::string_view)>
void BM_MatchingForm(benchmark::State& state) {
    const std::string& name = Names()[state.range(0)].text;
    // Without DoNotOptimize the unused result could let the compiler drop the work being timed.
    for (auto _ : state) benchmark::DoNotOptimize(Fold(name));
    state.SetLabel(Names()[state.range(0)].kind);
}

// Adds one run per entry, so a new name in Names() needs no change here. Apply calls this while
// the program's statics are still being initialised; the function-local static in Names() is ready
// whenever it is first asked for.
void EveryName(benchmark::internal::Benchmark* bench) {
    for (std::size_t i = 0; i < Names().size(); ++i) bench->Arg(static_cast<int64_t>(i));
}

BENCHMARK(BM_MatchingForm<blocks::platform::icu_rules::FoldText>)->Name("MatchingForm_Icu")->Apply(EveryName);
BENCHMARK(BM_MatchingForm<blocks::platform::table_rules::FoldText>)->Name("MatchingForm_Table")->Apply(EveryName);

}  // namespace
