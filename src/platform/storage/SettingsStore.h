#pragma once
// The stored settings: a persistent map from names to texts. Writes are staged and reach
// permanent storage together at the next Flush, so a flush is one atomic commit.
#include <string>

namespace blocks::platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored text, or `fallback` when the name has none (or the store cannot be read).
    virtual std::string Read(const std::string& name, const std::string& fallback = {}) = 0;
    // Stages a value; it is readable at once and stored by the next Flush.
    virtual void Write(const std::string& name, const std::string& value) = 0;
    // Commits every staged value in one transaction. On failure the values stay staged, so
    // the next flush tries again; false tells the caller nothing reached storage.
    virtual bool Flush() = 0;
    // Removes every stored setting (authoring tool only).
    virtual bool DeleteAll() = 0;
};

}  // namespace blocks::platform
