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

struct Timer {
    bool enable = false;
    TimerReset reset = TimerReset::None;
    int sec = 0;  // the full time; also the starting time left in every mode

    BLOCKS_JSON_FIELDS(enable, reset, sec)
};

struct Boom {
    bool enable = false;

    BLOCKS_JSON_FIELDS(enable)
};

struct Revive {
    bool enable = false;
    int count = 0;  // the most revives one game may use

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

    BLOCKS_JSON_FIELDS_WITH_BASE(data::Multiable, Name, Shape, Timer, Boom, Revive, Easy, Medium, Hard)
};

}  // namespace blocks::puzzle

BLOCKS_JSON_ENUM(blocks::puzzle::TimerReset, None, RenewBlock, Collect)
