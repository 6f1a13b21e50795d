#pragma once

#include "taviq/shell/platform.hpp"

namespace taviq {

// The program: start-up on a platform, returning the process's exit status. Each platform's own
// entry point (main, wWinMain) makes its Platform and calls this.
int start(shell::Platform& platform);

}  // namespace taviq
