#pragma once
// How fast new device accounts may be made: a budget per client address that refills over a
// minute, and one for the whole instance that refills every second. Each instance keeps its
// own budgets in memory.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace blocks::server {

class RegistrationLimits {
public:
    // 0 turns a limit off.
    RegistrationLimits(int perAddressPerMinute, int perSecond);

    // 0 when a new account from `address` may be made now, else the seconds until it may.
    int Wait(const std::string& address, std::int64_t nowMicros);
    // Counts a new account made; signing in again to a known one costs nothing.
    void Count(const std::string& address, std::int64_t nowMicros);

private:
    struct Budget {
        double tokens = 0;
        std::int64_t at = 0;  // microseconds
    };
    static void Refill(Budget& budget, double capacity, double perMicro, std::int64_t now);
    static int SecondsUntilOne(const Budget& budget, double perMicro);
    Budget* AddressBudget(const std::string& address, std::int64_t now);

    double _addressCapacity, _addressPerMicro;
    double _globalCapacity, _globalPerMicro;
    std::mutex _mutex;
    std::unordered_map<std::string, Budget> _perAddress;
    Budget _global;
};

}  // namespace blocks::server
