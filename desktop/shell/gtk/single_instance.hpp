#pragma once

#include <gio/gio.h>

#include <string>

namespace taviq::shell::gtk {

enum class RunningCopy { Absent, Present };

// Hands this process's command line and working directory to the copy that runs under `id` on the
// session bus, as GApplication's own remote command line does, but waits at most ten seconds for it
// to be taken: a copy that hangs must not hold a second start up. Present when a copy owns the id
// (whether or not it answered in time); Absent when none does, and this process becomes the
// running copy.
RunningCopy hand_over_to_running_copy(GDBusConnection* bus, const std::string& id, char** argv);

}  // namespace taviq::shell::gtk
