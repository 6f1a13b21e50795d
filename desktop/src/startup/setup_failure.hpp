#pragma once

#include <expected>

#include "taviq/shell/result.hpp"

namespace taviq {

// The line start-up writes when the shell fails a step of the setup, of the step's kind.
inline std::unexpected<shell::Error> setup_failed(const shell::Error& error) {
    return shell::failure(error.kind, "Failed to setup app: " + shell::describe(error));
}

}  // namespace taviq
