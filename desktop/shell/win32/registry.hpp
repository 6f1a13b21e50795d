#pragma once

#include "taviq/shell/registry.hpp"

namespace taviq::shell::win32 {

// The Windows registry behind the registry interface.
class Win32Registry final : public Registry {
public:
    Result<std::unique_ptr<RegistryKey>> open(Hive hive, std::u16string_view path, std::uint32_t access,
                                              Disposition disposition) override;
};

}  // namespace taviq::shell::win32
