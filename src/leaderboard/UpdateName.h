#pragma once
// Descriptions of requests to a score service: a name and the body's fields. The game
// services client carries them over its own wire.
#include <functional>
#include <string>

#include "data/json/Json.h"

namespace blocks::leaderboard {

struct Keys {
    static constexpr const char* USER_ID_KEY = "userId";
    static constexpr const char* USER_NAME_KEY = "userName";
};

class BaseRequest {
public:
    virtual ~BaseRequest() = default;
    virtual std::string Name() const { return {}; }
    virtual json::Json Data() const { return json::Json::object(); }
};

// The player's new display name.
class UpdateName final : public BaseRequest {
public:
    UpdateName(std::string name, std::string id) : userName(std::move(name)), userId(std::move(id)) {}
    std::string userName;
    std::string userId;

    std::string Name() const override { return "updateName"; }
    json::Json Data() const override { return {{Keys::USER_ID_KEY, userId}, {Keys::USER_NAME_KEY, userName}}; }
};

struct RequestBuilder {
    std::function<void(const std::string& response)> OnResponse;
    std::function<void()> OnSuccess;
    std::function<void(const std::string& reason)> OnFailed;
};

}  // namespace blocks::leaderboard
