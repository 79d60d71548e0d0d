/*
 * Turns the short texts that steer the demo ad network into settings. Texts are split into words,
 * each behaviour word takes the next word as its number, and the result is a set of optional
 * fields in which unset means "no opinion". Such sets are merged item by item for overrides and
 * finally laid over the defaults in Resolve. Parsing for use and checking for errors share one
 * path: a null problem list means log and carry on, a given list collects the complaints instead.
 */
#include "platform/services/ads/DemoAdSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "log/Log.h"

namespace blocks::platform::ads {

namespace {

// Both limits are inclusive, and zero is accepted too.
constexpr double kMaxSeconds = 3600;
constexpr int kMaxFailures = 1'000'000;

// Empty pieces are dropped, so "a--b" gives "a" and "b", and an empty text gives no parts. The
// parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Digits and one point only (a stream, not from_chars: not every C++ library reads doubles
// with it yet), so signs, exponents and spaces are refused.
std::optional<double> ReadSeconds(std::string_view text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.';
    });
    if (!plain) return std::nullopt;
    std::istringstream in{std::string(text)};
    // The classic locale keeps the point as decimal separator whatever the global locale is.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> std::noskipws >> value;
    // "1.2.3" passes the character test but stops at the second point, so the peek refuses it.
    // fail() has to be asked first: peeking at the end of the stream sets the fail bit itself.
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value) || value < 0 ||
        value > kMaxSeconds) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ReadCount(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so "3x" is caught by the end check; overflow
    // arrives as an error code.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaxFailures) {
        return std::nullopt;
    }
    return value;
}

// Logs what is left out, or, for a check of the command line (`problems`), keeps it instead.
void Ignore(std::vector<std::string>* problems, const std::string& what) {
    if (problems) {
        problems->push_back(what);
    } else {
        log::Warn("Demo ads: ignored {}", what);
    }
}

// A bad number leaves the field as it was: "delay-2-delay-x" keeps 2.
template <class T>
void Assign(std::optional<T>& field, std::optional<T> value, std::string_view word, std::string_view number,
            std::vector<std::string>* problems) {
    if (value) {
        field = value;
        return;
    }
    Ignore(problems, "\"" + std::string(word) + "-" + std::string(number) + "\" (not a valid number)");
}

// Without `problems` (an ad-unit id) words that are no behaviour are just part of the name.
DemoAdTweaks ParseWords(std::string_view words, std::vector<std::string>* problems) {
    DemoAdTweaks tweaks;
    auto parts = Split(words, '-');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view word = parts[i];
        if (word == "never") {
            // No word sets this back to false, so an override cannot undo a "never" in the ad-unit
            // id.
            tweaks.neverLoads = true;
            continue;
        }
        bool takesNumber = word == "delay" || word == "fail" || word == "length";
        if (!takesNumber) {
            if (problems) problems->push_back("\"" + std::string(word) + "\" (the words are delay-S, fail-N, never, length-S)");
            continue;
        }
        if (i + 1 >= parts.size()) {
            Ignore(problems, "\"" + std::string(word) + "\" without a number");
            continue;
        }
        // The next word is consumed whatever it is: in "delay-never" the "never" is a malformed
        // number and does not stop loads.
        std::string_view number = parts[++i];
        if (word == "delay") Assign(tweaks.loadDelay, ReadSeconds(number), word, number, problems);
        if (word == "length") Assign(tweaks.videoSeconds, ReadSeconds(number), word, number, problems);
        if (word == "fail") Assign(tweaks.failLoads, ReadCount(number), word, number, problems);
    }
    return tweaks;
}

// Example: "delay-0.1,rewarded:fail-2" sets loadDelay 0.1 in `all` and failLoads 2 in `rewarded`.
DemoAdOverrides ParseOverrides(std::string_view text, std::vector<std::string>* problems) {
    DemoAdOverrides overrides;
    for (std::string_view item : Split(text, ',')) {
        DemoAdTweaks* target = &overrides.all;
        std::size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            std::string_view kind = item.substr(0, colon);
            if (kind == "interstitial") {
                target = &overrides.interstitial;
            } else if (kind == "rewarded") {
                target = &overrides.rewarded;
            } else {
                Ignore(problems, "\"" + std::string(item) + "\" (the kind is interstitial or rewarded)");
                continue;
            }
            item = item.substr(colon + 1);
        }
        target->Merge(ParseWords(item, problems));  // later items win over earlier ones
    }
    return overrides;
}

}  // namespace

void DemoAdTweaks::ApplyTo(DemoAdBehaviour& behaviour) const {
    if (loadDelay) behaviour.loadDelay = *loadDelay;
    if (failLoads) behaviour.failLoads = *failLoads;
    if (neverLoads) behaviour.neverLoads = *neverLoads;
    if (videoSeconds) behaviour.videoSeconds = *videoSeconds;
}

void DemoAdTweaks::Merge(const DemoAdTweaks& newer) {
    if (newer.loadDelay) loadDelay = newer.loadDelay;
    if (newer.failLoads) failLoads = newer.failLoads;
    if (newer.neverLoads) neverLoads = newer.neverLoads;
    if (newer.videoSeconds) videoSeconds = newer.videoSeconds;
}

DemoAdTweaks DemoAdTweaks::Parse(std::string_view words) { return ParseWords(words, nullptr); }

DemoAdOverrides DemoAdOverrides::Parse(std::string_view text) { return ParseOverrides(text, nullptr); }

std::string DemoAdOverrides::Problem(std::string_view text) {
    // Only the first complaint is returned; the parsed overrides are discarded and nothing is
    // logged.
    std::vector<std::string> problems;
    ParseOverrides(text, &problems);
    return problems.empty() ? std::string() : problems.front();
}

DemoAdBehaviour DemoAdOverrides::Resolve(DemoAdKind kind, std::string_view adUnitId) const {
    DemoAdBehaviour behaviour;
    DemoAdTweaks::Parse(adUnitId).ApplyTo(behaviour);
    // The kind goes last wherever it stood in the text: "rewarded:delay-1,delay-3" gives rewarded
    // ads 1 second and interstitials 3.
    all.ApplyTo(behaviour);
    (kind == DemoAdKind::Interstitial ? interstitial : rewarded).ApplyTo(behaviour);
    return behaviour;
}

}  // namespace blocks::platform::ads
