#pragma once
// Sign-in of the local player to the game services, and the player's chosen name. Sign-in is
// never forced: the first happens when the player opens a ranking; once one has succeeded the
// game signs in by itself at every start, and again after growing waits while that fails. The
// client is set up only after the services' dependency check has succeeded. A name to send is
// kept in UserAuthen until the services have taken it, so it survives failures and restarts.
#include <functional>
#include <string>

#include "base/BaseSubSystem.h"
#include "platform/services/Backoff.h"

namespace blocks::data {
struct UserAuthen;
}
namespace blocks::platform {
class GameServices;
class ServiceDependencies;
}  // namespace blocks::platform

namespace blocks::leaderboard {

class AuthenSubSystem : public base::BaseSubSystem {
public:
    using SignInCallBack = std::function<void(bool success, const std::string& message)>;
    static constexpr const char* kUnavailable = "Play Services Unavailable";

    void OnInject(const platform::Container& container) override;

    data::UserAuthen& UserAuthen() const;
    std::string UserName() const;
    bool Authenticated() const;
    // The game-services client the subsystem drives (null when none is bound).
    platform::GameServices* Services() const { return _services; }

    // Runs once the dependency check has succeeded.
    void Initialize() { InitGoogle(); }
    // Configures and activates the client, then signs in when a sign-in once succeeded.
    void InitGoogle();
    // One sign-in attempt, answered through `callBack`.
    void SignIn(SignInCallBack callBack);
    // SignIn that records a success before `callBack` runs.
    void RequestSignIn(SignInCallBack callBack);
    // Whether the configured service can be used at all.
    bool IsPlayServicesAvailable() const;
    void SignInCallback(bool success, const std::string& message);
    // Stores the name locally.
    void SetUserName(const std::string& name);
    // Stores the name and sends it to the service: now when signed in, else after the next
    // successful sign-in, again after growing waits until the service has it (or refuses it).
    void SetAndSyncUserName(const std::string& name);

    // The waits between attempts while sign-in or the name update fails (frame time).
    platform::BackoffPolicy retryPolicy;

protected:
    void OnStart() override;
    void OnUpdate(const platform::FrameTime& time) override;

private:
    static platform::Routine SignInRoutine(AuthenSubSystem* self);
    static platform::Routine SendNameRoutine(AuthenSubSystem* self);
    void SendPendingName();

    platform::GameServices* _services = nullptr;
    platform::ServiceDependencies* _dependencies = nullptr;
    platform::RoutineHandle _sendingName;
};

}  // namespace blocks::leaderboard
