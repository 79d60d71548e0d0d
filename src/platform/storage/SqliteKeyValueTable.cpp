#include "platform/storage/SqliteKeyValueTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "log/Log.h"

namespace blocks::platform {

namespace {

bool IsPlainIdentifier(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Resets a statement when the scope ends, whatever path leaves it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    sqlite3_stmt* operator*() const { return _statement; }

private:
    sqlite3_stmt* _statement;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteKeyValueTable::SqliteKeyValueTable(std::shared_ptr<SqliteDatabase> database, std::string table)
    : _database(std::move(database)), _table(std::move(table)) {
    if (!IsPlainIdentifier(_table)) throw std::invalid_argument("bad table name: " + _table);
    _database->Execute(("CREATE TABLE IF NOT EXISTS " + _table + "(key TEXT PRIMARY KEY, value TEXT NOT NULL)").c_str());
    _select = Prepare("SELECT value FROM " + _table + " WHERE key = ?1");
    _selectAll = Prepare("SELECT key, value FROM " + _table + " ORDER BY key");
    _upsert = Prepare("INSERT INTO " + _table + "(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    _deleteAll = Prepare("DELETE FROM " + _table);
}

SqliteKeyValueTable::~SqliteKeyValueTable() {
    for (auto* statement : {_select, _selectAll, _upsert, _deleteAll}) sqlite3_finalize(statement);
}

sqlite3_stmt* SqliteKeyValueTable::Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_database->Handle(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        log::Error("Settings table {}: cannot prepare \"{}\": {}", _table, sql, _database->LastError());
        return nullptr;
    }
    return statement;
}

std::optional<std::string> SqliteKeyValueTable::Get(const std::string& key) {
    if (!Ready()) return std::nullopt;
    StatementUse use(_select);
    BindText(*use, 1, key);
    int result = sqlite3_step(*use);
    if (result == SQLITE_ROW) return ColumnText(*use, 0);
    if (result != SQLITE_DONE) log::Error("Settings table {}: reading {} failed: {}", _table, key, _database->LastError());
    return std::nullopt;
}

std::map<std::string, std::string> SqliteKeyValueTable::All() {
    std::map<std::string, std::string> rows;
    if (!Ready()) return rows;
    StatementUse use(_selectAll);
    int result;
    while ((result = sqlite3_step(*use)) == SQLITE_ROW) rows[ColumnText(*use, 0)] = ColumnText(*use, 1);
    if (result != SQLITE_DONE) log::Error("Settings table {}: reading failed: {}", _table, _database->LastError());
    return rows;
}

bool SqliteKeyValueTable::Commit(const std::map<std::string, std::string>& rows, bool replaceAll) {
    if (!Ready()) return false;
    bool written = sqlite3_exec(_database->Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    bool begun = written;
    if (written && replaceAll) {
        StatementUse use(_deleteAll);
        written = sqlite3_step(*use) == SQLITE_DONE;
    }
    for (auto row = rows.begin(); written && row != rows.end(); ++row) {
        StatementUse use(_upsert);
        BindText(*use, 1, row->first);
        BindText(*use, 2, row->second);
        written = sqlite3_step(*use) == SQLITE_DONE;
    }
    if (written && sqlite3_exec(_database->Handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    log::Error("Settings table {}: writing {} values failed: {}", _table, rows.size(), _database->LastError());
    if (begun) sqlite3_exec(_database->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SqliteKeyValueTable::Clear() { return Commit({}, /*replaceAll=*/true); }

}  // namespace blocks::platform
