/*
 * Drives the game-services client from start-up to a signed-in player with a delivered name.
 * Initialize leads to InitGoogle, which configures and activates the client before starting two
 * independent routines: one repeats SignIn until the player is authenticated, the other waits for
 * that state and then sends the pending name. The routines share no direct signal; both look at
 * the client's state and at the stored UserAuthen record. Client answers arrive through callbacks
 * into shared optionals that the routines poll, so OnUpdate must keep running for calls that
 * finish later.
 */
#include "leaderboard/AuthenSubSystem.h"

#include <memory>
#include <optional>

#include "base/ActionExtensions.h"
#include "data/Data.h"
#include "data/records/AuthenRecords.h"
#include "leaderboard/UpdateName.h"
#include "log/Log.h"
#include "platform/di/Container.h"
#include "platform/services/game_services/GameServices.h"
#include "platform/services/remote_config/ServiceDependencies.h"

namespace blocks::leaderboard {

void AuthenSubSystem::OnInject(const platform::Container& container) {
    _services = container.Find<platform::GameServices>();
    _dependencies = container.Find<platform::ServiceDependencies>();
}

// The subscription checks that this component still lives, so a component destroyed before
// the check answers is simply skipped (the check's owner may be torn down first). A check that
// answered before this component started is not waited for.
void AuthenSubSystem::OnStart() {
    if (!_dependencies) return;
    if (_dependencies->Status() == platform::ServiceDependencies::kAvailable) {
        Initialize();
        return;
    }
    platform::Ref<AuthenSubSystem> self(this);
    _dependencies->Subscribe([self] {
        if (self) self->Initialize();
    });
}

// The client's finished calls are answered here, on the main thread, once a frame.
void AuthenSubSystem::OnUpdate(const platform::FrameTime&) {
    if (_services) _services->DeliverCompleted();
}

data::UserAuthen& AuthenSubSystem::UserAuthen() const {
    auto* record = data::Data::Get<data::UserAuthen>();
    if (!record) throw std::logic_error("Not found type UserAuthen");
    return *record;
}

std::string AuthenSubSystem::UserName() const { return UserAuthen().name; }

bool AuthenSubSystem::Authenticated() const { return _services && _services->IsAuthenticated(); }

void AuthenSubSystem::InitGoogle() {
    if (!_services) return;
    platform::GameServicesConfig config;
    // An account name is set only when one is stored; otherwise the config keeps its own default.
    if (!UserAuthen().name.empty()) config.accountName = UserAuthen().name;
    config.debugLog = true;
    _services->Configure(config);
    _services->Activate();
    // Automatic sign-in needs the flag that SignInCallback saves after a success, so a player who
    // has never signed in is not asked here.
    if (UserAuthen().signIn && IsActiveAndEnabled()) StartRoutine(SignInRoutine(this));
    // Picks up a name still pending in the record; its routine waits by itself until sign-in
    // succeeds.
    SendPendingName();
}

platform::Routine AuthenSubSystem::SignInRoutine(AuthenSubSystem* self) {
    platform::Backoff backoff(self->retryPolicy);
    while (!self->Authenticated()) {
        // Empty means no answer yet, while true or false is the outcome. The callback holds a
        // share too, so the slot outlives this routine if it is stopped before the answer comes.
        auto succeeded = std::make_shared<std::optional<bool>>();
        self->SignIn([self, succeeded](bool success, const std::string& message) {
            self->SignInCallback(success, message);
            *succeeded = success;
        });
        auto answered = [succeeded] { return succeeded->has_value(); };
        // SignIn may answer before it returns, as when the services are unavailable; the condition
        // then already holds.
        co_await platform::WaitUntil{answered};
        if (**succeeded) co_return;
        // After the wait the loop tests Authenticated again, so a sign-in made meanwhile through
        // RequestSignIn ends the retries.
        co_await platform::WaitSeconds{backoff.Next()};
    }
}

void AuthenSubSystem::SignIn(SignInCallBack callBack) {
    // This check also rules out a null client, which reports -1, so `_services` can be used below.
    if (!IsPlayServicesAvailable()) {
        base::Do(callBack, false, std::string(kUnavailable));
        return;
    }
    if (Authenticated()) {
        base::Do(callBack, true, std::string("Success"));
        return;
    }
    platform::Ref<AuthenSubSystem> self(this);
    _services->Authenticate([self, callBack](const platform::ServiceResult& result) {
        if (self) base::Do(callBack, result.success, result.message);
    });
}

void AuthenSubSystem::RequestSignIn(SignInCallBack callBack) {
    // Capturing `this` relies on SignIn, which drops a late answer once the component is gone.
    SignIn([this, callBack](bool success, const std::string& message) {
        SignInCallback(success, message);
        base::Do(callBack, success, message);
    });
}

bool AuthenSubSystem::IsPlayServicesAvailable() const {
    int status = _services ? _services->AvailabilityStatus() : -1;
    log::Debug("IsPlayServicesAvailable Result {}", status);
    return status == 0;
}

void AuthenSubSystem::SignInCallback(bool success, const std::string& message) {
    log::Debug("SignInCallback {} - {}", success, message);
    if (!success) return;
    UserAuthen().signIn = true;
    data::Save(UserAuthen());
}

void AuthenSubSystem::SetUserName(const std::string& name) {
    UserAuthen().name = name;
    data::Save(UserAuthen());
}

void AuthenSubSystem::SetAndSyncUserName(const std::string& name) {
    UserAuthen().name = name;
    UserAuthen().pendingName = name;
    data::Save(UserAuthen());
    // Needed before the next call, because SendPendingName does nothing while a routine is
    // running.
    StopRoutine(_sendingName);  // a wait for an older name does not hold up this one
    SendPendingName();
}

void AuthenSubSystem::SendPendingName() {
    // At most one sending routine runs at a time; returning early loses nothing, since the name
    // stays in the record.
    if (!_services || UserAuthen().pendingName.empty() || _sendingName.IsRunning() || !IsActiveAndEnabled()) return;
    _sendingName = StartRoutine(SendNameRoutine(this));
}

// Sent once signed in, then again after growing waits while it fails. Only the service's
// answer for the pending name itself clears it: a newer name chosen meanwhile is sent next.
platform::Routine AuthenSubSystem::SendNameRoutine(AuthenSubSystem* self) {
    platform::Backoff backoff(self->retryPolicy);
    auto signedIn = [self] { return self->Authenticated(); };
    while (!self->UserAuthen().pendingName.empty()) {
        co_await platform::WaitUntil{signedIn};
        // Copies the name for this attempt, so it can be compared later with a pending name that
        // may have changed during the wait.
        UpdateName request(self->UserAuthen().pendingName, self->_services->PlayerId());
        auto answer = std::make_shared<std::optional<platform::ServiceResult>>();
        self->_services->UpdateName(request.userName,
                                    [answer](const platform::ServiceResult& result) { *answer = result; });
        auto answered = [answer] { return answer->has_value(); };
        co_await platform::WaitUntil{answered};
        const platform::ServiceResult result = **answer;
        // Only a failure that is not a refusal is retried. A refusal counts as final and goes on
        // to clear the name, as repeating it would loop on the same answer.
        if (!result.success && !result.refused) {
            log::Warn("Name \"{}\" not taken by the game services: {}", request.userName, result.message);
            co_await platform::WaitSeconds{backoff.Next()};
            continue;
        }
        if (result.refused) log::Warn("Name \"{}\" refused by the game services: {}", request.userName, result.message);
        // If "Ann" was sent and "Bob" is pending by now, nothing is cleared and the loop sends
        // "Bob" next, with the waits starting afresh.
        if (self->UserAuthen().pendingName == request.userName) {
            self->UserAuthen().pendingName.clear();
            data::Save(self->UserAuthen());
        }
        backoff.Reset();
    }
}

}  // namespace blocks::leaderboard
