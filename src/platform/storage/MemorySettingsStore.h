#pragma once
// Stored settings kept in memory: for tests and runs that must leave no file behind.
#include <map>
#include <string>

#include "platform/storage/SettingsStore.h"

namespace blocks::platform {

class MemorySettingsStore final : public SettingsStore {
public:
    std::string Read(const std::string& name, const std::string& fallback = {}) override {
        if (auto staged = _staged.find(name); staged != _staged.end()) return staged->second;
        auto stored = _stored.find(name);
        return stored == _stored.end() ? fallback : stored->second;
    }
    void Write(const std::string& name, const std::string& value) override { _staged[name] = value; }
    bool Flush() override {
        ++_flushCount;
        if (_failWrites) return false;
        for (auto& [name, value] : _staged) _stored[name] = value;
        _staged.clear();
        return true;
    }
    bool DeleteAll() override {
        _staged.clear();
        _stored.clear();
        return true;
    }

    // What has reached "permanent storage", without the staged values.
    const std::map<std::string, std::string>& Stored() const { return _stored; }
    int FlushCount() const { return _flushCount; }
    // Makes every flush fail, as a full disk would.
    void FailWrites(bool fail) { _failWrites = fail; }

private:
    std::map<std::string, std::string> _staged;
    std::map<std::string, std::string> _stored;
    int _flushCount = 0;
    bool _failWrites = false;
};

}  // namespace blocks::platform
