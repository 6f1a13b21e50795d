#pragma once

#include "taviq/shell/add_ons.hpp"

namespace taviq::shell::win32 {

// Hands an address to the handler the user registered for it (the default browser for http and https).
class ShellOpener final : public Opener {
public:
    Result<> open(std::string_view address) override;
};

}  // namespace taviq::shell::win32
