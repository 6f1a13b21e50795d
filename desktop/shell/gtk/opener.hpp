#pragma once

#include <string_view>

#include "taviq/shell/add_ons.hpp"

namespace taviq::shell::gtk {

// Hands an address to the handler that GIO has registered for its scheme (for http and https,
// the user's default browser). No shell is involved.
class GioOpener final : public Opener {
public:
    Result<> open(std::string_view address) override;
};

}  // namespace taviq::shell::gtk
