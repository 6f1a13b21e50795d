#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "taviq/shell/registry.hpp"

namespace taviq::shell::test {

// A registry in memory. Key paths and value names compare without regard to ASCII case, as in
// the Windows registry; values keep whatever type and bytes they are given.
class MemoryRegistry final : public Registry {
public:
    Result<std::unique_ptr<RegistryKey>> open(Hive hive, std::u16string_view path, std::uint32_t access,
                                              Disposition disposition) override;

    // An ordinary user's process: opening a key of the hive with any right to change it is
    // refused with access denied.
    void deny_writes(Hive hive) { write_denied_.insert(hive); }
    // Every operation on the hive fails with this error.
    void fail(Hive hive, Error error) { failures_[hive] = std::move(error); }

    void create_key(Hive hive, std::u16string_view path);
    bool has_key(Hive hive, std::u16string_view path) const;
    void set(Hive hive, std::u16string_view path, std::u16string_view name, RegistryValue value);
    std::optional<RegistryValue> get(Hive hive, std::u16string_view path, std::u16string_view name) const;

private:
    friend class MemoryKey;
    using Values = std::map<std::u16string, RegistryValue>;
    static std::u16string fold(std::u16string_view text);

    std::map<std::pair<Hive, std::u16string>, Values> keys_;
    std::set<Hive> write_denied_;
    std::map<Hive, Error> failures_;
};

}  // namespace taviq::shell::test
