#pragma once

#include <gio/gio.h>

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "taviq/shell/result.hpp"

namespace taviq::shell::gtk {

// Starts this process's executable again, with `program_path` as its program path and `arguments`
// after it, and this process's environment without the variables `dropped`, marked as started by a
// restart (see started_by_restart). Nothing of this process changes, so a failure leaves it as it
// was.
Result<> start_again(std::string program_path, std::span<const std::string> arguments,
                     const std::vector<std::string>& dropped);

// Whether this process was started by start_again. The mark is taken out of the environment, so
// that nothing this process starts inherits it; only the first call answers true. It changes the
// environment, so it is called while the process has one thread.
bool started_by_restart();

// Waits until nobody owns `name` on `bus`, at most `limit`: the copy that restarted this one gives
// its name up only once this one exists.
void wait_until_name_is_free(GDBusConnection* bus, const char* name, std::chrono::milliseconds limit);

}  // namespace taviq::shell::gtk
