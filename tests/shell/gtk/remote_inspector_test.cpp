#include <gtest/gtest.h>

#include <cstdlib>

#include "gtk/platform.hpp"

namespace {

using taviq::shell::DeveloperTools;
using taviq::shell::gtk::close_remote_inspector;

// The engine's remote inspector is there only for a debug build made with the developer tools.
TEST(RemoteInspector, ItsVariablesLeaveTheEnvironmentUnlessTheDeveloperToolsAreOn) {
    for (const DeveloperTools tools : {DeveloperTools::Off, DeveloperTools::On}) {
        SCOPED_TRACE(tools == DeveloperTools::On ? "developer tools on" : "developer tools off");
        setenv("WEBKIT_INSPECTOR_HTTP_SERVER", "127.0.0.1:9222", 1);
        setenv("WEBKIT_INSPECTOR_SERVER", "127.0.0.1:9223", 1);
        close_remote_inspector(tools);
        const bool kept = tools == DeveloperTools::On;
        EXPECT_EQ(std::getenv("WEBKIT_INSPECTOR_HTTP_SERVER") != nullptr, kept);
        EXPECT_EQ(std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr, kept);
    }
}

}  // namespace
