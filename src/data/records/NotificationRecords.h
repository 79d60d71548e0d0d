#pragma once
// The reminder notification; only the first record of the list is used.
#include <charconv>
#include <string>

#include "data/json/Records.h"
#include "log/Log.h"
#include "platform/time/WallClock.h"

namespace blocks::data {

struct MasterLocalNotification : IMasterData, Multiable {
    std::string title;
    std::string content;
    std::string timeNotification;  // time of day, "6h30" or "6:30"
    std::string timeRepeat;        // repeat interval, same form

    // Reads "6h30" or "6:30" as hours and minutes; false (both 0, logged) for any other text.
    static bool Time(const std::string& time, int& hours, int& minutes) {
        for (char separator : {'h', ':'}) {
            const auto at = time.find(separator);
            if (at == std::string::npos) continue;
            const auto end = time.find(separator, at + 1);
            if (Number(time.substr(0, at), hours) &&
                Number(time.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1), minutes)) {
                return true;
            }
            break;
        }
        log::Error("Time {} wrong format must be 6h30 - 6:30", time);
        hours = 0;
        minutes = 0;
        return false;
    }

    platform::Ticks TimeNotification() const { return Duration(timeNotification); }
    platform::Ticks TimeRepeat() const { return Duration(timeRepeat); }
    BLOCKS_JSON_FIELDS_WITH_BASE(Multiable, title, content, timeNotification, timeRepeat)

private:
    static bool Number(const std::string& text, int& value) {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return !text.empty() && error == std::errc() && end == text.data() + text.size();
    }

    static platform::Ticks Duration(const std::string& text) {
        int hours = 0;
        int minutes = 0;
        Time(text, hours, minutes);
        return (static_cast<platform::Ticks>(hours) * 60 + minutes) * 60 * platform::kTicksPerSecond;
    }
};

}  // namespace blocks::data
