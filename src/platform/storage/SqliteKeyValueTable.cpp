/*
 * Keeps one key/value table in the settings database behind four prepared statements. The
 * constructor fixes the order: check the name, clear away whatever else holds it, create the
 * table, then prepare. If a statement cannot be prepared it stays null, and Ready turns reads into
 * empty results and writes into false. Every write goes through Commit, so a batch is stored whole
 * or not at all. The table shares ownership of the database, which therefore outlives the
 * statements made on its connection.
 */
#include "platform/storage/SqliteKeyValueTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

#include "log/Log.h"
#include "platform/storage/SqliteStatement.h"

namespace blocks::platform {

namespace {

bool IsPlainIdentifier(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Taking the length from SQLite keeps text with embedded zero bytes whole; a NULL column reads as
// empty.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What the schema holds under a name: its kind ("table", "view", "index", "trigger") and its
// definition; none when the name is free or the schema cannot be read right now.
struct SchemaEntry {
    std::string type;
    std::string sql;
};
std::optional<SchemaEntry> FindInSchema(sqlite3* handle, const std::string& name) {
    sqlite3_stmt* statement = nullptr;
    std::optional<SchemaEntry> entry;
    // SQLite compares table names without regard to case, so "Settings" occupies the name
    // "settings" too.
    if (sqlite3_prepare_v2(handle, "SELECT type, sql FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE", -1, &statement,
                           nullptr) == SQLITE_OK) {
        BindText(statement, 1, name);
        if (sqlite3_step(statement) == SQLITE_ROW) entry = SchemaEntry{ColumnText(statement, 0), ColumnText(statement, 1)};
    }
    sqlite3_finalize(statement);
    return entry;
}

// Exactly (key TEXT PRIMARY KEY, value): what the reads and the upsert rely on.
bool HasKeyValueColumns(sqlite3* handle, const std::string& table) {
    sqlite3_stmt* statement = nullptr;
    std::vector<std::string> shape;
    if (sqlite3_prepare_v2(handle, ("PRAGMA table_info(\"" + table + "\")").c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        // Columns 1, 2 and 5 of table_info are name, declared type and position in the primary
        // key. The expected table gives "key text 1" and "value text 0"; a key spanning both
        // columns would end the second in 2 and be refused.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            shape.push_back(Lower(ColumnText(statement, 1)) + " " + Lower(ColumnText(statement, 2)) + " " +
                            ColumnText(statement, 5));
        }
    }
    sqlite3_finalize(statement);
    return shape.size() == 2 && shape[0] == "key text 1" && shape[1].rfind("value ", 0) == 0 &&
           shape[1].back() == '0';
}

std::string FreeName(sqlite3* handle, const std::string& base) {
    std::string name = base;
    // Numbering starts at 2: settings_damaged, then settings_damaged_2, settings_damaged_3, until
    // the schema has no such entry.
    for (int attempt = 2; FindInSchema(handle, name); ++attempt) name = base + "_" + std::to_string(attempt);
    return name;
}

}  // namespace

SqliteKeyValueTable::SqliteKeyValueTable(std::shared_ptr<SqliteDatabase> database, std::string table)
    : _database(std::move(database)), _table(std::move(table)) {
    // A table name cannot be bound as a parameter and is joined into the SQL text below, so only
    // letters, digits and underscores are let through.
    if (!IsPlainIdentifier(_table)) throw std::invalid_argument("bad table name: " + _table);
    // Must come before the CREATE: IF NOT EXISTS accepts a table of another shape without
    // complaint, and the statements below would then fail to prepare.
    SetAsideWhatBlocksTheTable();
    _database->Execute(("CREATE TABLE IF NOT EXISTS " + _table + "(key TEXT PRIMARY KEY, value TEXT NOT NULL)").c_str());
    // SQLite resolves tables and columns while preparing, so the table has to exist by now.
    _select = Prepare("SELECT value FROM " + _table + " WHERE key = ?1");
    _selectAll = Prepare("SELECT key, value FROM " + _table + " ORDER BY key");
    _upsert = Prepare("INSERT INTO " + _table + "(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    _deleteAll = Prepare("DELETE FROM " + _table);
}

SqliteKeyValueTable::~SqliteKeyValueTable() {
    // Finalizing null does nothing, so statements that failed to prepare need no check. The
    // members, and with them the database, are released after this body.
    for (auto* statement : {_select, _selectAll, _upsert, _deleteAll}) sqlite3_finalize(statement);
}

// Something else under the table's name would make every read and save fail for good. A
// table of another shape is renamed and kept; a view, index or trigger holds no rows of its
// own and is dropped, its definition logged.
void SqliteKeyValueTable::SetAsideWhatBlocksTheTable() {
    sqlite3* handle = _database->Handle();
    auto entry = FindInSchema(handle, _table);
    if (!entry || (entry->type == "table" && HasKeyValueColumns(handle, _table))) return;
    if (entry->type == "table") {
        std::string kept = FreeName(handle, _table + "_damaged");
        if (_database->Execute(("ALTER TABLE \"" + _table + "\" RENAME TO \"" + kept + "\"").c_str())) {
            log::Error("Settings table {} has columns of another shape ({}); kept it as {} and started a new one", _table,
                       entry->sql, kept);
        }
        return;
    }
    // The type read from the schema becomes part of the DROP statement, so it has to be a single
    // plain word.
    if (!IsPlainIdentifier(entry->type)) return;
    if (_database->Execute(("DROP " + entry->type + " \"" + _table + "\"").c_str())) {
        log::Error("A {} stood in place of the settings table {} and was dropped; its definition was: {}", entry->type,
                   _table, entry->sql);
    }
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
    // SQLITE_DONE means there is no such row, which is normal and not logged.
    if (result != SQLITE_DONE) log::Error("Settings table {}: reading {} failed: {}", _table, key, _database->LastError());
    return std::nullopt;
}

std::map<std::string, std::string> SqliteKeyValueTable::All() {
    std::map<std::string, std::string> rows;
    if (!Ready()) return rows;
    StatementUse use(_selectAll);
    int result;
    while ((result = sqlite3_step(*use)) == SQLITE_ROW) rows[ColumnText(*use, 0)] = ColumnText(*use, 1);
    // A failed step also ends the loop; the rows read up to then are still returned.
    if (result != SQLITE_DONE) log::Error("Settings table {}: reading failed: {}", _table, _database->LastError());
    return rows;
}

// With a table holding a=0 and c=3, committing a=1 and b=2 leaves a=1, b=2, c=3; with replaceAll
// it leaves a=1, b=2.
bool SqliteKeyValueTable::Commit(const std::map<std::string, std::string>& rows, bool replaceAll) {
    if (!Ready()) return false;
    // IMMEDIATE takes the write lock at the start, so another writer is met here and not halfway
    // through the rows.
    bool written = sqlite3_exec(_database->Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Remembers that a transaction is open, since `written` may turn false later and only an open
    // one can be rolled back.
    bool begun = written;
    if (written && replaceAll) {
        StatementUse use(_deleteAll);
        // The delete belongs to the same transaction, so if a later insert fails, the rollback
        // brings the old rows back.
        written = sqlite3_step(*use) == SQLITE_DONE;
    }
    for (auto row = rows.begin(); written && row != rows.end(); ++row) {
        StatementUse use(_upsert);
        BindText(*use, 1, row->first);
        BindText(*use, 2, row->second);
        written = sqlite3_step(*use) == SQLITE_DONE;
    }
    if (written && sqlite3_exec(_database->Handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // Logged before the rollback, which would replace the connection's last error with its own
    // result.
    log::Error("Settings table {}: writing {} values failed: {}", _table, rows.size(), _database->LastError());
    if (begun) sqlite3_exec(_database->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SqliteKeyValueTable::Clear() { return Commit({}, /*replaceAll=*/true); }

}  // namespace blocks::platform
