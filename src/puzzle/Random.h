#pragma once
// The pseudo-random generators: one for the process, and each game's own engine, active
// while the game deals or revives; and the shuffle that draws from them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace blocks::puzzle {

namespace Random {

// The 64-bit Mersenne Twister: from the same seed it draws exactly what std::mt19937_64 draws.
// The library's twist branches on each word's low bit, which no predictor can learn; every
// deal draws some 90 times, so the words are renewed here without branches.
class Engine {
public:
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type{0}; }

    explicit Engine(result_type value = 5489U) { seed(value); }
    // Renews the words at once, as the first draw would: the draws are the same, and a deal
    // replayed from its seed does not pay for a renewal that a game's deal meets one time in six.
    void seed(result_type value) {
        _words[0] = value;
        for (size_t i = 1; i < kWords; ++i) _words[i] = 6364136223846793005ULL * (_words[i - 1] ^ (_words[i - 1] >> 62)) + i;
        Renew();
    }
    result_type operator()() {
        if (_next >= kWords) Renew();
        result_type z = _words[_next++];
        z ^= (z >> 29) & 0x5555555555555555ULL;
        z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
        z ^= (z << 37) & 0xFFF7EEE000000000ULL;
        return z ^ (z >> 43);
    }

private:
    static constexpr size_t kWords = 312;
    static constexpr size_t kShift = 156;
    static constexpr result_type kUpper = ~result_type{0} << 31;
    static result_type Twisted(result_type shifted, result_type upper, result_type lower) {
        const result_type y = (upper & kUpper) | (lower & ~kUpper);
        return shifted ^ (y >> 1) ^ ((result_type{0} - (y & 1U)) & 0xB5026F5AA96619E9ULL);
    }
    void Renew() {
        size_t k = 0;
        for (; k < kWords - kShift; ++k) _words[k] = Twisted(_words[k + kShift], _words[k], _words[k + 1]);
        for (; k < kWords - 1; ++k) _words[k] = Twisted(_words[k + kShift - kWords], _words[k], _words[k + 1]);
        _words[kWords - 1] = Twisted(_words[kShift - 1], _words[kWords - 1], _words[0]);
        _next = 0;
    }
    std::array<result_type, kWords> _words;
    size_t _next;
};

// The process-wide generator: created on first use with a random seed unless Seed ran before.
inline Engine& ProcessGenerator() {
    static Engine generator{std::random_device{}()};
    return generator;
}
// The engine a game draws from while it changes itself (ActiveGame), else none.
inline Engine*& ActiveEngine() {
    thread_local Engine* active = nullptr;
    return active;
}
// What every shuffle and draw uses: the running game's own engine while one is active, else
// the process-wide generator (animations and other draws that change no game).
inline Engine& Generator() {
    Engine* active = ActiveEngine();
    return active != nullptr ? *active : ProcessGenerator();
}
// Restarts the process-wide generator from a fixed seed, so a run can be repeated.
void Seed(std::uint64_t seed);

// While alive, the thread's draws come from `engine`; scopes nest.
class ActiveGame {
public:
    explicit ActiveGame(Engine& engine) : _previous(ActiveEngine()) { ActiveEngine() = &engine; }
    ~ActiveGame() { ActiveEngine() = _previous; }
    ActiveGame(const ActiveGame&) = delete;
    ActiveGame& operator=(const ActiveGame&) = delete;

private:
    Engine* _previous;
};

// Seeds stay below 2^53 so that every JSON reader carries them exactly.
inline constexpr std::uint64_t kSeedMask = (std::uint64_t{1} << 53) - 1;
// A new game's own seed, drawn from the process-wide generator: one --seed repeats a run.
inline std::uint64_t NewGameSeed() { return ProcessGenerator()() & kSeedMask; }
// Uniform in minimum .. maximum, both inclusive, drawn from `generator`. The draw is written
// out (Lemire's nearly divisionless method, step for step as GCC's library draws from a 64-bit
// generator) rather than left to std::uniform_int_distribution, whose algorithm each C++
// library chooses: a seed must deal the same game in a browser as on the score service that
// replays it.
inline int Between(Engine& generator, int minimum, int maximum) {
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maximum) - minimum) + 1;
    unsigned __int128 product = static_cast<unsigned __int128>(generator()) * span;
    auto low = static_cast<std::uint64_t>(product);
    if (low < span) {
        const std::uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(generator()) * span;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(minimum + static_cast<std::int64_t>(product >> 64));
}
inline int Between(int minimum, int maximum) { return Between(Generator(), minimum, maximum); }

}  // namespace Random

namespace ListExtension {

// For n from the count down to 2: pick k uniformly in 0 .. n - 1, swap elements k and n - 1.
// The first `count` entries of anything indexable (the dealer shuffles arrays on the stack).
// The generator is looked up once: the dealer's shuffles draw 45 times a deal.
template <typename List>
void Shuffle(List& list, int count) {
    Random::Engine& generator = Random::Generator();
    for (int n = count; n > 1; --n) {
        int k = Random::Between(generator, 0, n - 1);
        using std::swap;
        swap(list[k], list[n - 1]);
    }
}

template <typename T>
void Shuffle(std::vector<T>& list) {
    Shuffle(list, static_cast<int>(list.size()));
}

}  // namespace ListExtension

}  // namespace blocks::puzzle
