#pragma once

#include <expected>

#include "taviq/shell/result.hpp"

namespace taviq {

// The line start-up writes when the shell fails a step of the setup.
inline std::unexpected<shell::Error> setup_failed(const shell::Error& error) {
    return shell::failure("Failed to setup app: " + error.message);
}

}  // namespace taviq
