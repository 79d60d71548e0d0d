#pragma once
// The mode record of the master data: board shape, timer, revive and difficulty thresholds.
#include <optional>
#include <string>

#include "data/json/Json.h"
#include "data/json/Records.h"
#include "puzzle/Shape.h"

namespace blocks::puzzle {

// When the time left goes back to full.
enum class TimerReset { None = 0, RenewBlock = 1, Collect = 2 };

// What a designer may set; values outside are taken for a mistake and the record is refused.
inline constexpr int kMaxTimerSeconds = 3600;
inline constexpr int kMaxRevives = 10;
inline constexpr int kMaxPoolThreshold = 1'000'000;

struct Timer {
    bool enable = false;
    TimerReset reset = TimerReset::None;
    int sec = 0;  // the full time; also the starting time left in every mode

    // A timed mode needs at least a second to play in.
    std::string RangeProblem() const {
        int lowest = enable ? 1 : 0;
        if (sec >= lowest && sec <= kMaxTimerSeconds) return {};
        return "sec " + std::to_string(sec) + " is outside " + std::to_string(lowest) + " .. " +
               std::to_string(kMaxTimerSeconds) + (enable ? " for a timed mode" : "");
    }

    BLOCKS_JSON_FIELDS(enable, reset, sec)
};

struct Boom {
    bool enable = false;

    BLOCKS_JSON_FIELDS(enable)
};

struct Revive {
    bool enable = false;
    int count = 0;  // the most revives one game may use

    std::string RangeProblem() const {
        if (count >= 0 && count <= kMaxRevives) return {};
        return "count " + std::to_string(count) + " is outside 0 .. " + std::to_string(kMaxRevives);
    }

    BLOCKS_JSON_FIELDS(enable, count)
};

struct MasterMode : data::Multiable, data::IMasterData {
    std::string Name;
    puzzle::Shape Shape = puzzle::Shape::FULL;
    puzzle::Timer Timer;
    puzzle::Boom Boom;
    std::optional<puzzle::Revive> Revive;  // none: the mode never offers a revive
    int Easy = 100;
    int Medium = 150;
    int Hard = 180;

    // The pools follow the score upwards: 0 <= Easy <= Medium <= Hard.
    std::string RangeProblem() const {
        if (Easy >= 0 && Easy <= Medium && Medium <= Hard && Hard <= kMaxPoolThreshold) return {};
        return "thresholds Easy " + std::to_string(Easy) + ", Medium " + std::to_string(Medium) + ", Hard " +
               std::to_string(Hard) + " are not in order from 0 to " + std::to_string(kMaxPoolThreshold);
    }

    BLOCKS_JSON_FIELDS_WITH_BASE(data::Multiable, Name, Shape, Timer, Boom, Revive, Easy, Medium, Hard)
};

}  // namespace blocks::puzzle

BLOCKS_JSON_ENUM(blocks::puzzle::TimerReset, None, RenewBlock, Collect)
