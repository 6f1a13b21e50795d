/*
 * Keeps a registry as one map from hive and folded path to a key's values, so that code written
 * against the registry interface runs without touching the system's. Opening a key settles
 * failures, rights and existence, then hands out a handle that stores no values of its own: its
 * reads and writes go back to the map, so two handles on one path see each other's changes. A test
 * fills and inspects the same map directly, and those calls pass by the failures and denials set
 * for a hive.
 */
#include "taviq/shell/test/memory_registry.hpp"

namespace taviq::shell::test {

// Refers to the registry without owning it, so a handle must not outlive it. The path arrives
// already folded, and at() finds it because open made sure of the key and nothing here takes a key
// out of the map.
class MemoryKey final : public RegistryKey {
public:
    MemoryKey(MemoryRegistry& registry, Hive hive, std::u16string path)
        : registry_(registry), hive_(hive), path_(std::move(path)) {}

    Result<RegistryValue> read(std::u16string_view name) override {
        auto& values = registry_.keys_.at({hive_, path_});
        auto it = values.find(MemoryRegistry::fold(name));
        if (it == values.end())
            return failure(Error::Kind::NotFound, "not found");
        return it->second;
    }
    Result<> write(std::u16string_view name, const RegistryValue& value) override {
        registry_.keys_.at({hive_, path_})[MemoryRegistry::fold(name)] = value;
        return {};
    }
    Result<> remove(std::u16string_view name) override {
        if (registry_.keys_.at({hive_, path_}).erase(MemoryRegistry::fold(name)) == 0)
            return failure(Error::Kind::NotFound, "not found");
        return {};
    }

private:
    MemoryRegistry& registry_;
    Hive hive_;
    std::u16string path_;
};

std::u16string MemoryRegistry::fold(std::u16string_view text) {
    std::u16string folded(text);
    for (auto& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return folded;
}

Result<std::unique_ptr<RegistryKey>> MemoryRegistry::open(Hive hive, std::u16string_view path,
                                                          std::uint32_t access, Disposition disposition) {
    if (auto it = failures_.find(hive); it != failures_.end())
        return std::unexpected(it->second);
    // Rights are checked before existence: asking to change a missing key of a denied hive answers
    // AccessDenied, not NotFound. Opening with neither of these rights passes even there.
    constexpr std::uint32_t change_rights = KeySetValue | KeyCreateSubKey;
    if ((access & change_rights) != 0 && write_denied_.contains(hive))
        return failure(Error::Kind::AccessDenied, "Access is denied.");
    if (!has_key(hive, path)) {
        if (disposition == Disposition::OpenExisting)
            return failure(Error::Kind::NotFound, "The system cannot find the file specified.");
        create_key(hive, path);
    }
    return std::make_unique<MemoryKey>(*this, hive, fold(path));
}

void MemoryRegistry::create_key(Hive hive, std::u16string_view path) {
    // Like the registry, creating a key creates the keys above it.
    const std::u16string folded = fold(path);
    // For "software\taviq\run" the loop adds "software" and "software\taviq", and the line after
    // it the whole path. Indexing the map leaves the values of a key that already exists as they
    // are.
    for (std::size_t end = folded.find(u'\\'); end != std::u16string::npos; end = folded.find(u'\\', end + 1))
        keys_[{hive, folded.substr(0, end)}];
    keys_[{hive, folded}];
}

bool MemoryRegistry::has_key(Hive hive, std::u16string_view path) const {
    return keys_.contains({hive, fold(path)});
}

void MemoryRegistry::set(Hive hive, std::u16string_view path, std::u16string_view name, RegistryValue value) {
    create_key(hive, path);
    keys_[{hive, fold(path)}][fold(name)] = std::move(value);
}

std::optional<RegistryValue> MemoryRegistry::get(Hive hive, std::u16string_view path,
                                                 std::u16string_view name) const {
    // Looks up with find, since indexing would add the key; a missing key and a missing value both
    // answer nullopt.
    auto key = keys_.find({hive, fold(path)});
    if (key == keys_.end())
        return std::nullopt;
    auto value = key->second.find(fold(name));
    if (value == key->second.end())
        return std::nullopt;
    return value->second;
}

}  // namespace taviq::shell::test
