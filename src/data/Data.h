#pragma once
// The registry of master records (configuration) and user records (player state), one
// entry per data key in registration order. Its storage back-end, clock and packaged-files
// folder are injected; by default it keeps settings in memory and reads the system clock.
#include <cxxabi.h>

#include <cstdlib>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "data/json/Json.h"
#include "data/json/Records.h"
#include "log/Log.h"
#include "platform/storage/SettingsStore.h"
#include "platform/time/WallClock.h"

namespace blocks::data {

namespace detail {
template <typename T>
struct ListOf : std::false_type {
    using Element = T;
};
template <typename T>
struct ListOf<std::vector<T>> : std::true_type {
    using Element = T;
};
}  // namespace detail

// The value of a key: one record, or a list of identified records.
template <typename V>
using ElementOf = typename detail::ListOf<V>::Element;
template <typename V>
inline constexpr bool kIsList = detail::ListOf<V>::value;

// The class name without namespaces or enclosing classes ("MasterMode", "RawData").
template <typename T>
std::string ClassName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 ? demangled.get() : typeid(T).name();
    auto separator = name.rfind("::");
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

class DataValue {
public:
    virtual ~DataValue() = default;
    virtual json::Json Write() = 0;
    virtual void* Address() = 0;
};

template <typename V>
class StoredValue final : public DataValue {
public:
    explicit StoredValue(V initial) : value(std::move(initial)) {}
    json::Json Write() override { return json::Write(value); }
    void* Address() override { return &value; }
    V value;
};

using Loader = std::function<std::unique_ptr<DataValue>(std::string_view)>;

struct DataElement {
    std::string key;
    std::type_index type;  // the record type; for a list key the element type
    bool iMaster = false;
    bool isList = false;
    std::unique_ptr<DataValue> data;
    Loader load;
};

// The key's own parse function: a new value of exactly the key's shape, or JsonError.
template <typename V>
std::unique_ptr<DataValue> Parse(std::string_view text) {
    json::Json document = json::ParseUntrusted(text);
    if constexpr (kIsList<V>) {
        // null would read as an empty list; for a list key it is as unreadable as any non-array
        if (!document.is_array()) throw json::JsonError("$: expected an array, got " + std::string(document.type_name()));
    }
    V value{};
    json::Read(document, value);
    return std::make_unique<StoredValue<V>>(std::move(value));
}

class Data {
public:
    static constexpr const char* DefaultMaster = "DefaultMaster.json";
    static constexpr const char* DefaultUser = "DefaultUser.json";

    // ---- back-end ------------------------------------------------------------------------
    // The caller keeps the store and the clock alive while the registry uses them;
    // nullptr goes back to the in-memory store / the system clock.
    static void UseStore(platform::SettingsStore* store);
    static void UseClock(const platform::WallClock* clock);
    static void UseAssetsDir(std::filesystem::path folder);
    static platform::SettingsStore& Store();
    static const platform::WallClock& Clock();

    // ---- the table -----------------------------------------------------------------------
    static void Init();
    static void Clear();

    template <typename T, typename V>
    static void Regis(const std::string& key, V dataValue, Loader load) {
        static_assert(std::is_same_v<ElementOf<V>, T>, "a key holds its record type or a list of it");
        DataElement element{key, std::type_index(typeid(T)), std::is_base_of_v<IMasterData, T>, kIsList<V>,
                            std::make_unique<StoredValue<V>>(std::move(dataValue)), std::move(load)};
        Put(std::move(element));
    }

    // The single record of type T, or nullptr.
    template <typename T>
    static T* Get() {
        auto* element = FindMutable(typeid(T));
        if (!element) return nullptr;
        auto* stored = dynamic_cast<StoredValue<T>*>(element->data.get());
        return stored ? &stored->value : nullptr;
    }

    // The identified record `id` of type T; made (and logged) when the list lacks it.
    template <typename T>
        requires std::is_base_of_v<Multiable, T>
    static T& Get(const std::string& id) {
        auto& list = Alls<T>();
        for (auto& record : list) {
            if (record.Id() == id) return record;
        }
        log::Debug("Create New Data {} - ID {}", ClassName<T>(), id);
        T created{};
        created.SetId(id);
        list.push_back(std::move(created));
        return list.back();
    }

    // The registry's own list of T: changes are seen by all.
    template <typename T>
    static std::vector<T>& Alls() {
        auto* element = FindMutable(typeid(T));
        auto* stored = element ? dynamic_cast<StoredValue<std::vector<T>>*>(element->data.get()) : nullptr;
        if (!stored) throw std::logic_error("no list registered for " + ClassName<T>());
        return stored->value;
    }

    static std::vector<std::string> Keys();
    // The master keys in registration order.
    static std::vector<std::string> MasterKeys();
    static const DataElement* Find(std::type_index type);
    // Registry documents: key → record (or list) of every master / user entry.
    static json::Json Masters();
    static json::Json Users();

    // Replaces the key's value by one parsed from `value`; nothing for an empty value.
    // Throws JsonError when the text does not read as the key's shape.
    static void Load(const std::string& key, const std::string& value);

    // Sets the value of the entry whose type is the value's record type; nothing when empty.
    template <typename V>
    static void Load(std::optional<V> value) {
        if (!value) return;
        using T = ElementOf<V>;
        auto* element = FindMutable(typeid(T));
        if (!element || element->isList != kIsList<V>) {
            log::Error("Not found type {}", ClassName<T>());
            return;
        }
        element->data = std::make_unique<StoredValue<V>>(std::move(*value));
    }

    // Every user key from its stored setting; a stored value that does not read keeps the default.
    static void LoadUser();
    // The user keys that have a stored value, readable or not.
    static std::set<std::string> StoredUserKeys();

    // Stores the key that holds this very object (not an element of a list) and flushes.
    template <typename T>
        requires std::is_base_of_v<IUserData, T>
    static void Save(T& userData) {
        SaveWhere([&](DataElement& element) { return element.data->Address() == static_cast<void*>(&userData); });
    }
    // Stores every key whose type is T (used for lists) and flushes.
    template <typename T>
    static void Save() {
        SaveWhere([](DataElement& element) { return element.type == std::type_index(typeid(T)); });
    }
    // Stores every user key and flushes once: one transaction.
    static void SaveAll();
    // Stores the user keys named and flushes once.
    static void SaveKeys(const std::set<std::string>& keys);

    static std::string PathDefaultMaster();
    static std::string PathDefaultUser();

private:
    static void Put(DataElement element);
    static DataElement* FindMutable(std::type_index type);
    static void SaveWhere(const std::function<bool(DataElement&)>& chosen);
};

// `record.Save()` of the game's code: stores a user record after changing it.
template <typename T>
    requires std::is_base_of_v<IUserData, T>
void Save(T& record) {
    Data::Save(record);
}

}  // namespace blocks::data
