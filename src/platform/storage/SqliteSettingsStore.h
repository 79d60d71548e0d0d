#pragma once
// The stored settings on SQLite: table `settings`, one row per name. A flush commits every
// staged value in one transaction; a failed commit keeps them staged for the next flush.
#include <map>
#include <memory>
#include <string>

#include "platform/storage/SettingsStore.h"
#include "platform/storage/SqliteKeyValueTable.h"

namespace blocks::platform {

class SqliteSettingsStore final : public SettingsStore {
public:
    static constexpr const char* kTable = "settings";

    explicit SqliteSettingsStore(std::shared_ptr<SqliteDatabase> database) : _table(std::move(database), kTable) {}

    std::string Read(const std::string& name, const std::string& fallback = {}) override {
        if (auto staged = _staged.find(name); staged != _staged.end()) return staged->second;
        return _table.Get(name).value_or(fallback);
    }
    void Write(const std::string& name, const std::string& value) override { _staged[name] = value; }
    bool Flush() override {
        if (_staged.empty()) return true;
        if (!_table.Commit(_staged)) return false;
        _staged.clear();
        return true;
    }
    bool DeleteAll() override {
        _staged.clear();
        return _table.Clear();
    }

private:
    SqliteKeyValueTable _table;
    std::map<std::string, std::string> _staged;
};

}  // namespace blocks::platform
