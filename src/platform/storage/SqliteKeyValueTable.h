#pragma once
// One table of name → text rows in the settings database. Table names are fixed by the
// code that owns the table, never taken from outside input. Anything of another shape found
// under the table's name is set aside when the table is opened, so saves can work.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/SqliteDatabase.h"

struct sqlite3_stmt;

namespace blocks::platform {

class SqliteKeyValueTable {
public:
    SqliteKeyValueTable(std::shared_ptr<SqliteDatabase> database, std::string table);
    ~SqliteKeyValueTable();
    SqliteKeyValueTable(const SqliteKeyValueTable&) = delete;
    SqliteKeyValueTable& operator=(const SqliteKeyValueTable&) = delete;

    // None when the row is missing or cannot be read (the failure is logged).
    std::optional<std::string> Get(const std::string& key);
    std::map<std::string, std::string> All();
    // Writes the rows in one transaction; with `replaceAll` the table holds exactly them after.
    bool Commit(const std::map<std::string, std::string>& rows, bool replaceAll = false);
    bool Clear();

private:
    void SetAsideWhatBlocksTheTable();
    sqlite3_stmt* Prepare(const std::string& sql);
    bool Ready() const { return _select && _upsert && _deleteAll && _selectAll; }

    std::shared_ptr<SqliteDatabase> _database;
    std::string _table;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _selectAll = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace blocks::platform
