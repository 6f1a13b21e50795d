#include "gtk/system.hpp"

#include <glib.h>
#include <time.h>

#include <cstdlib>

namespace taviq::shell::gtk {

namespace {

std::optional<std::string> valid_text(const char* bytes) {
    if (bytes == nullptr || !g_utf8_validate(bytes, -1, nullptr))
        return std::nullopt;
    return std::string(bytes);
}

}  // namespace

ProcessSystem::ProcessSystem(int argc, char** argv) {
    arguments_.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i)
        arguments_.push_back(valid_text(argv[i]));
}

// Names are compared byte for byte, as the C library does on Linux.
std::optional<std::string> ProcessSystem::environment(std::string_view name) const {
    return valid_text(std::getenv(std::string(name).c_str()));
}

// CLOCK_BOOTTIME keeps counting while the machine sleeps.
Instant ProcessSystem::now() const {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

}  // namespace taviq::shell::gtk
