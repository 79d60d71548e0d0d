#pragma once
// What travels with the enjoying and rate dialogs: the end of the flow and the answers. Any
// action may be empty.
#include <functional>

#include "data/records/RateMeRecords.h"

namespace blocks::retention {

struct RateMeArgument {
    std::function<void()> OnComplete;
    std::function<void(data::UserAction)> OnGreateUserAction;
    std::function<void()> OnGreat;
    std::function<void()> OnNoSoGreate;
};

}  // namespace blocks::retention
