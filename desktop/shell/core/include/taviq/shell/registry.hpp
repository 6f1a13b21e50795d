#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "taviq/shell/result.hpp"

namespace taviq::shell {

// The part of the Windows registry that start at login needs, as an interface, so that the
// registration rules run against an in-memory registry in tests.
enum class Hive { LocalMachine, CurrentUser };

// Access rights, as the Windows registry names them.
enum Access : std::uint32_t {
    KeyRead = 0x20019,
    KeyWrite = 0x20006,
    KeyCreateSubKey = 0x0004,
    KeySetValue = 0x0002,
};

// Value types, with the Windows registry's numbers.
enum class ValueType : std::uint32_t { None = 0, String = 1, ExpandString = 2, Binary = 3, Dword = 4 };

struct RegistryValue {
    ValueType type = ValueType::None;
    std::vector<std::uint8_t> data;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    virtual Result<RegistryValue> read(std::u16string_view name) = 0;
    virtual Result<> write(std::u16string_view name, const RegistryValue& value) = 0;
    virtual Result<> remove(std::u16string_view name) = 0;
};

enum class Disposition { OpenExisting, CreateIfMissing };

class Registry {
public:
    virtual ~Registry() = default;
    virtual Result<std::unique_ptr<RegistryKey>> open(Hive hive, std::u16string_view path, std::uint32_t access,
                                                      Disposition disposition) = 0;
};

}  // namespace taviq::shell
