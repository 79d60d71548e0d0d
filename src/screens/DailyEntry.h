#pragma once
// The home screen's entry of the daily challenge: whether today's game is played, the
// player's score and rank today and the time to the next one, as the score service counts
// days; or that the daily is unavailable (offline, no score service). A tap asks the service
// for today's game and hands it to `onDealt`; nothing starts without it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/game_services/GameServices.h"
#include "platform/time/WallClock.h"
#include "puzzle/GameArgument.h"

namespace blocks::platform {
class Text;
}
namespace blocks::leaderboard {
class LeaderBoardSubSystem;
}

namespace blocks::screens {

class DailyEntry : public platform::Component {
public:
    enum class State { Checking, Unavailable, NotPlayed, Played, Starting };

    static constexpr const char* kChecking = "Checking today's game...";
    static constexpr const char* kUnavailable = "Not available offline";
    static constexpr const char* kNotPlayed = "Today's game: not played yet";
    static constexpr const char* kPlayed = "Played today";
    static constexpr const char* kStarting = "Dealing today's game...";
    // How long an unavailable daily waits before the service is asked again (frame time).
    static constexpr double kRetrySeconds = 15;

    // Set by the template.
    platform::Text* txtStatus = nullptr;
    platform::Text* txtCountdown = nullptr;
    // Called with today's game once the service has dealt it.
    std::function<void(const puzzle::IssuedSeed&)> onDealt;

    void OnInject(const platform::Container& container) override;

    State CurrentState() const { return _dealing ? State::Starting : _state; }
    const platform::DailyStatus& Status() const { return _status; }
    // Asks for today's game, when the daily is available and none is asked for yet.
    void OnClick();

    // "Played: 1234, rank 5"; "Played today" before the game is on today's ranking.
    static std::string PlayedText(const platform::DailyStatus& status);
    // "Next in 05:12:33".
    static std::string CountdownText(std::int64_t seconds);

protected:
    void OnStart() override;

private:
    static platform::Routine Follow(DailyEntry* self);
    static platform::Routine Deal(DailyEntry* self);
    void Show(State state);
    void Paint();
    std::int64_t SecondsLeft() const;

    leaderboard::LeaderBoardSubSystem* _leaderBoards = nullptr;
    State _state = State::Checking;
    bool _dealing = false;  // today's game is asked for: the entry says so, whatever comes meanwhile
    bool _recheck = false;  // a deal failed: ask the service about today again
    platform::DailyStatus _status;
    platform::Ticks _nextDay = 0;  // wall clock of the next challenge
};

}  // namespace blocks::screens
