/*
 * Token buckets fill with time up to a capacity: Wait looks for a whole token without taking it,
 * Count takes one once an account is made. Both refill a bucket before using it, under one mutex.
 * Several callers may pass Wait before one counts; tokens then fall below zero and the next wait
 * grows.
 */
#include "server/RegistrationLimits.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace blocks::server {
namespace {

constexpr size_t kForgetAbove = 100'000;  // addresses remembered before the full ones are dropped

}  // namespace

RegistrationLimits::RegistrationLimits(int perAddressPerMinute, int perSecond)
    : _addressCapacity(perAddressPerMinute),
      _addressPerMicro(perAddressPerMinute / 60e6),
      _globalCapacity(perSecond),
      _globalPerMicro(perSecond / 1e6) {
    _global.tokens = _globalCapacity;
}

void RegistrationLimits::Refill(Budget& budget, double capacity, double perMicro, std::int64_t now) {
    // A clock that steps back adds nothing, and `at` keeps the later time so no interval is
    // credited twice.
    if (now > budget.at) budget.tokens = std::min(capacity, budget.tokens + static_cast<double>(now - budget.at) * perMicro);
    budget.at = std::max(budget.at, now);
}

int RegistrationLimits::SecondsUntilOne(const Budget& budget, double perMicro) {
    // At 30 a minute a token takes 2 seconds, so 0.25 tokens left gives 1.5, rounded up to 2.
    return std::max(1, static_cast<int>(std::ceil((1 - budget.tokens) / perMicro / 1e6)));
}

RegistrationLimits::Budget* RegistrationLimits::AddressBudget(const std::string& address, std::int64_t now) {
    if (_addressCapacity <= 0) return nullptr;
    if (_perAddress.size() > kForgetAbove) {
        for (auto item = _perAddress.begin(); item != _perAddress.end();) {
            Refill(item->second, _addressCapacity, _addressPerMicro, now);
            // Dropping a full budget loses nothing: the address would start again with a full one.
            item = item->second.tokens >= _addressCapacity ? _perAddress.erase(item) : std::next(item);
        }
    }
    auto& budget = _perAddress.try_emplace(address, Budget{_addressCapacity, now}).first->second;
    Refill(budget, _addressCapacity, _addressPerMicro, now);
    return &budget;
}

int RegistrationLimits::Wait(const std::string& address, std::int64_t nowMicros) {
    std::lock_guard lock(_mutex);
    if (_globalCapacity > 0) {
        Refill(_global, _globalCapacity, _globalPerMicro, nowMicros);
        if (_global.tokens < 1) return SecondsUntilOne(_global, _globalPerMicro);
    }
    auto* budget = AddressBudget(address, nowMicros);
    return budget && budget->tokens < 1 ? SecondsUntilOne(*budget, _addressPerMicro) : 0;
}

void RegistrationLimits::Count(const std::string& address, std::int64_t nowMicros) {
    std::lock_guard lock(_mutex);
    if (_globalCapacity > 0) {
        Refill(_global, _globalCapacity, _globalPerMicro, nowMicros);
        _global.tokens -= 1;
    }
    if (auto* budget = AddressBudget(address, nowMicros)) budget->tokens -= 1;
}

}  // namespace blocks::server
