#pragma once
// How the demo ad network behaves for one ad unit. The ad-unit id of master data chooses it:
// the id is a dash-separated list of words, and these words (each followed by its number)
// are behaviours; every other word is just part of the name:
//   delay-X    a load completes X seconds (frame clock) after it was asked for (default 1)
//   fail-N     the first N loads of this ad unit fail (default 0)
//   never      loads never complete: no loaded and no failed event
//   length-X   a rewarded video runs X seconds before it grants the reward (default 5)
// "demo-interstitial" loads after 1 s; "demo-rewarded-fail-3-delay-2.5" fails three loads,
// each after 2.5 s, and then loads.
//
// Overrides (the --demo-ads option of tests): a comma-separated list of the same words, each
// item optionally starting with "interstitial:" or "rewarded:" to touch one kind only, e.g.
// "delay-0.1,rewarded:fail-2". They win over what the ids say. Unknown or out-of-range words are
// logged and ignored; the command line refuses them up front (Problem).
#include <optional>
#include <string>
#include <string_view>

namespace blocks::platform::ads {

struct DemoAdBehaviour {
    double loadDelay = 1.0;
    int failLoads = 0;
    bool neverLoads = false;
    double videoSeconds = 5.0;
};

// Words that set some of the behaviours.
struct DemoAdTweaks {
    std::optional<double> loadDelay;
    std::optional<int> failLoads;
    std::optional<bool> neverLoads;
    std::optional<double> videoSeconds;

    void ApplyTo(DemoAdBehaviour& behaviour) const;
    // The words `newer` sets replace these.
    void Merge(const DemoAdTweaks& newer);
    // Reads the behaviour words of a dash-separated text; other words are skipped, malformed
    // numbers are logged and skipped.
    static DemoAdTweaks Parse(std::string_view words);
};

enum class DemoAdKind { Interstitial, Rewarded };

struct DemoAdOverrides {
    DemoAdTweaks all;
    DemoAdTweaks interstitial;
    DemoAdTweaks rewarded;

    static DemoAdOverrides Parse(std::string_view text);
    // Why the text is not a list of overrides (an unknown word or kind, a bad number); empty
    // when every item is understood.
    static std::string Problem(std::string_view text);
    // The behaviour of an ad unit: its id's words, then the overrides for all, then for its kind.
    DemoAdBehaviour Resolve(DemoAdKind kind, std::string_view adUnitId) const;
};

}  // namespace blocks::platform::ads
