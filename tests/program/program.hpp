#pragma once

// The program started on the test shell: the events of a test run while its loop runs.

#include <chrono>
#include <functional>
#include <string>

#include "taviq/shell/entry.hpp"
#include "taviq/shell/test/test_shell.hpp"

namespace taviq::testing {

using namespace std::chrono_literals;
using shell::test::TestApp;
using shell::test::TestWindow;

struct Program {
    shell::test::TestPlatform platform;

    // Runs start-up; `events` runs with the app once setup is done. Returns the exit status.
    int run(std::function<void(TestApp&)> events = {}) {
        platform.while_running = std::move(events);
        return start(platform);
    }
};

inline const std::string program_path = "C:\\Program Files\\TAVIQ\\taviq.exe";

}  // namespace taviq::testing
