/*
 * Signs the player in to the game services and keeps the name and the sign-in flag in the saved
 * user record. Startup waits for the dependency check, then configures and activates the client
 * and signs in if the record says so. Successful attempts made at startup or through RequestSignIn
 * pass through SignInCallback, which saves the flag and sends a waiting name.
 */
#include "leaderboard/AuthenSubSystem.h"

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

// Returns the stored record itself, so callers change it in place and then save it. A missing
// record throws rather than giving null.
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
    // With no stored name the account name keeps the configuration's default.
    if (!UserAuthen().name.empty()) config.accountName = UserAuthen().name;
    config.debugLog = true;
    _services->Configure(config);
    _services->Activate();
    if (UserAuthen().signIn) {
        SignIn([this](bool success, const std::string& message) { SignInCallback(success, message); });
    }
}

// Answers at once when the service is unavailable or the player is already signed in; otherwise
// the answer comes later, and is dropped if this component has been destroyed by then.
void AuthenSubSystem::SignIn(SignInCallBack callBack) {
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
    // Capturing this is enough here, because SignIn calls back either immediately or after
    // checking that the component lives.
    SignIn([this, callBack](bool success, const std::string& message) {
        SignInCallback(success, message);
        base::Do(callBack, success, message);
    });
}

bool AuthenSubSystem::IsPlayServicesAvailable() const {
    // Zero means usable. Without a client the status is -1, so SignIn stops before it touches the
    // null pointer.
    int status = _services ? _services->AvailabilityStatus() : -1;
    log::Debug("IsPlayServicesAvailable Result {}", status);
    return status == 0;
}

void AuthenSubSystem::SignInCallback(bool success, const std::string& message) {
    log::Debug("SignInCallback {} - {}", success, message);
    // A failure leaves the saved flag as it was, so a player who signed in before is tried again
    // at the next start.
    if (!success) return;
    UserAuthen().signIn = true;
    data::Save(UserAuthen());
    if (_nameToSync) SyncName();
}

void AuthenSubSystem::SetUserName(const std::string& name) {
    UserAuthen().name = name;
    data::Save(UserAuthen());
}

void AuthenSubSystem::SetAndSyncUserName(const std::string& name) {
    SetUserName(name);
    // Set before the check, so that without a sign-in the name waits for SignInCallback. The flag
    // is not saved and is lost when the game closes.
    _nameToSync = true;
    if (Authenticated()) SyncName();
}

// Needs a client, since the pointer is used unchecked.
void AuthenSubSystem::SyncName() {
    // Cleared before the answer is known: a refused name is logged and not sent again by itself.
    _nameToSync = false;
    UpdateName request(UserAuthen().name, _services->PlayerId());
    _services->UpdateName(request.userName, [name = request.userName](const platform::ServiceResult& result) {
        if (!result.success) log::Warn("Name \"{}\" not taken by the game services: {}", name, result.message);
    });
}

}  // namespace blocks::leaderboard
