#pragma once
// Small helpers for prepared statements of the settings database's tables.
#include <sqlite3.h>

#include <string>

namespace blocks::platform {

// Resets a statement when the scope ends, whatever path leaves it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* operator*() const { return _statement; }

private:
    sqlite3_stmt* _statement;
};

inline void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace blocks::platform
