#include "screens/DailyEntry.h"

#include <cstdio>

#include "data/Data.h"
#include "leaderboard/LeaderBoardSubSystem.h"
#include "log/Log.h"
#include "platform/di/Container.h"
#include "platform/ui/Text.h"

namespace blocks::screens {

namespace {

// How often the count-down is written again (frame time).
constexpr double kCountdownStep = 0.25;

}  // namespace

void DailyEntry::OnInject(const platform::Container& container) {
    _leaderBoards = container.Find<leaderboard::LeaderBoardSubSystem>();
}

void DailyEntry::OnStart() { StartRoutine(Follow(this)); }

std::string DailyEntry::PlayedText(const platform::DailyStatus& status) {
    if (!status.self) return kPlayed;
    return "Played: " + std::to_string(status.self->score) + ", rank " + std::to_string(status.self->rank);
}

std::string DailyEntry::CountdownText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "Next in %02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::int64_t DailyEntry::SecondsLeft() const {
    const platform::Ticks left = _nextDay - data::Data::Clock().Now();
    return (left + platform::kTicksPerSecond - 1) / platform::kTicksPerSecond;
}

// Asks the service about today, shows it and counts down; asks again when the next day has
// begun, when a game of the player's has reached the service (a new score and rank), and
// after a while when the service could not be reached.
platform::Routine DailyEntry::Follow(DailyEntry* self) {
    for (;;) {
        self->_recheck = false;
        self->Show(State::Checking);
        auto answer = self->_leaderBoards ? self->_leaderBoards->RequestDaily() : nullptr;
        if (!answer) {
            self->Show(State::Unavailable);  // this device's own boards: no daily in this run
            co_return;
        }
        auto answered = [answer] { return answer->answered; };
        co_await platform::WaitUntil{answered};
        if (!answer->status) {
            self->Show(State::Unavailable);
            co_await platform::WaitSeconds{kRetrySeconds};
            continue;
        }
        self->_status = *answer->status;
        self->_nextDay = data::Data::Clock().Now() + self->_status.nextInSeconds * platform::kTicksPerSecond;
        self->Show(self->_status.played ? State::Played : State::NotPlayed);
        const int delivered = self->_leaderBoards->DeliveredGames();
        auto changed = [self, delivered] {
            return self->_recheck || self->SecondsLeft() <= 0 || self->_leaderBoards->DeliveredGames() != delivered;
        };
        while (!changed()) {
            self->Paint();
            co_await platform::WaitSeconds{kCountdownStep};
        }
    }
}

void DailyEntry::OnClick() {
    const State state = CurrentState();
    if (state != State::NotPlayed && state != State::Played) return;
    StartRoutine(Deal(this));
}

// Today's game, played again after the ranked attempt too (the service does not rank that one).
platform::Routine DailyEntry::Deal(DailyEntry* self) {
    self->_dealing = true;
    self->Paint();
    auto ticket = self->_leaderBoards->RequestGame(leaderboard::LeaderBoardSubSystem::DAILY_ID);
    if (ticket) {
        auto answered = [ticket] { return ticket->answered; };
        co_await platform::WaitUntil{answered};
    }
    self->_dealing = false;
    if (ticket && !ticket->gameId.empty()) {
        self->Paint();
        if (self->onDealt) self->onDealt(puzzle::IssuedSeed{ticket->gameId, ticket->seed});
        co_return;
    }
    log::Warn("No daily game dealt by the score service; the daily is not started");
    self->Show(State::Unavailable);
    self->_recheck = true;
}

void DailyEntry::Show(State state) {
    _state = state;
    Paint();
}

void DailyEntry::Paint() {
    const State state = CurrentState();
    if (txtStatus) {
        switch (state) {
            case State::Checking: txtStatus->text = kChecking; break;
            case State::Unavailable: txtStatus->text = kUnavailable; break;
            case State::NotPlayed: txtStatus->text = kNotPlayed; break;
            case State::Played: txtStatus->text = PlayedText(_status); break;
            case State::Starting: txtStatus->text = kStarting; break;
        }
    }
    // A count-down only for a day the service has told.
    const bool counting = state == State::NotPlayed || state == State::Played || state == State::Starting;
    if (txtCountdown) txtCountdown->text = counting ? CountdownText(SecondsLeft()) : std::string();
}

}  // namespace blocks::screens
