/*
 * Keeps one process-wide table of records, filled with default values from the parser's fields on
 * first use. Loading turns text into a fresh value through the entry's own parse function; saving
 * writes user entries as JSON text to the current settings store and then flushes. Master entries
 * are neither read from that store nor written to it here. Choosing a store reads nothing by
 * itself, so it has to happen before LoadUser.
 */
#include "data/Data.h"

#include <algorithm>

#include "data/MasterParser.h"
#include "platform/storage/MemorySettingsStore.h"

namespace blocks::data {

namespace {

struct Registry {
    std::vector<DataElement> elements;
    platform::SettingsStore* store = nullptr;
    const platform::WallClock* clock = nullptr;
    std::filesystem::path assetsDir = "assets";
};

Registry& State() {
    static Registry registry;
    static bool initialised = false;
    if (!initialised) {
        // Set before Init, because Init reaches State again through Regis and Put. The nested call
        // has to find the flag set and get the still empty registry, or it would recurse without
        // end.
        initialised = true;
        Data::Init();
    }
    return registry;
}

json::Json DocumentOf(bool masters) {
    json::Json document = json::Json::object();
    for (auto& element : State().elements) {
        if (element.iMaster == masters) document[element.key] = element.data->Write();
    }
    return document;
}

}  // namespace

void Data::UseStore(platform::SettingsStore* store) { State().store = store; }
void Data::UseClock(const platform::WallClock* clock) { State().clock = clock; }
void Data::UseAssetsDir(std::filesystem::path folder) { State().assetsDir = std::move(folder); }

platform::SettingsStore& Data::Store() {
    static platform::MemorySettingsStore fallback;
    auto* store = State().store;
    return store ? *store : fallback;
}

const platform::WallClock& Data::Clock() {
    static platform::SystemWallClock fallback;
    auto* clock = State().clock;
    return clock ? *clock : fallback;
}

void Data::Init() {
    // The parser's fields are the key table: names, order and value types.
    MasterParser keys;
    keys.VisitJsonFields([](const char* key, auto& field) {
        using V = typename std::remove_reference_t<decltype(field)>::value_type;
        // A field holding a vector of R is registered under type R with isList set, a plain R
        // under R itself. Running Init again puts existing keys back to their defaults.
        Regis<ElementOf<V>>(key, V{}, &Parse<V>);
    });
}

void Data::Clear() { State().elements.clear(); }

// A known key is replaced where it stands, so keys stay unique and keep their registration order.
void Data::Put(DataElement element) {
    auto& elements = State().elements;
    auto same = std::find_if(elements.begin(), elements.end(), [&](auto& e) { return e.key == element.key; });
    if (same != elements.end()) {
        *same = std::move(element);
    } else {
        elements.push_back(std::move(element));
    }
}

// The first match wins: if two keys shared a record type, the later one could not be reached by
// type.
DataElement* Data::FindMutable(std::type_index type) {
    for (auto& element : State().elements) {
        if (element.type == type) return &element;
    }
    return nullptr;
}

const DataElement* Data::Find(std::type_index type) { return FindMutable(type); }

std::vector<std::string> Data::Keys() {
    std::vector<std::string> keys;
    for (auto& element : State().elements) keys.push_back(element.key);
    return keys;
}

std::vector<std::string> Data::MasterKeys() {
    std::vector<std::string> keys;
    for (auto& element : State().elements) {
        if (element.iMaster) keys.push_back(element.key);
    }
    return keys;
}

json::Json Data::Masters() { return DocumentOf(true); }
json::Json Data::Users() { return DocumentOf(false); }

// The old value is destroyed on success, so a pointer or reference taken earlier through Get or
// Alls must be fetched again.
void Data::Load(const std::string& key, const std::string& value) {
    if (value.empty()) return;
    for (auto& element : State().elements) {
        if (element.key == key) {
            element.data = element.load(value);  // replaced only once the whole text has read
            return;
        }
    }
    log::Error("Load of unknown data key {}", key);
}

void Data::LoadUser() {
    auto& store = Store();
    for (auto& element : State().elements) {
        if (element.iMaster) continue;
        try {
            Load(element.key, store.Read(element.key, ""));
        } catch (const std::exception& error) {  // JsonError, or anything a hook throws
            log::Error("Stored value of {} cannot be read, keeping its default: {}", element.key, error.what());
        }
    }
}

std::set<std::string> Data::StoredUserKeys() {
    std::set<std::string> keys;
    for (auto& element : State().elements) {
        if (!element.iMaster && !Store().Read(element.key, "").empty()) keys.insert(element.key);
    }
    return keys;
}

// Master entries are skipped whatever the predicate says. Three matches mean three writes and one
// flush; no match means neither.
void Data::SaveWhere(const std::function<bool(DataElement&)>& chosen) {
    auto& store = Store();
    bool wrote = false;
    for (auto& element : State().elements) {
        if (element.iMaster || !chosen(element)) continue;
        store.Write(element.key, json::Dump(element.data->Write()));
        wrote = true;
    }
    if (wrote && !store.Flush()) {
        log::Error("Saving user data failed; the records stay in memory and the next save tries again");
    }
}

void Data::SaveAll() {
    SaveWhere([](DataElement&) { return true; });
}

// Names that are unknown or belong to master entries are ignored.
void Data::SaveKeys(const std::set<std::string>& keys) {
    SaveWhere([&](DataElement& element) { return keys.count(element.key) > 0; });
}

std::string Data::PathDefaultMaster() { return (State().assetsDir / DefaultMaster).string(); }
std::string Data::PathDefaultUser() { return (State().assetsDir / DefaultUser).string(); }

}  // namespace blocks::data
