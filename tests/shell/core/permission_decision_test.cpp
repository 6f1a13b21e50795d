/*
 * Checks who may be asked for a permission and what is remembered. decide_permission compares the
 * asking origin with the home origin first, and only for the home origin does the answer kept in
 * PermissionMemory count; without one the step is Ask. Answers are kept by origin and kind.
 */
#include "taviq/shell/permission_decision.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "taviq/url/url.hpp"

namespace taviq::shell {
namespace {

// The address must parse, since the result is dereferenced without a check. "data:" and
// "about:blank" do parse, but give opaque origins.
url::Origin origin(const std::string& address) {
    return url::origin_of(*url::parse(address));
}

TEST(DecidePermission, OnlyTheHomeOriginIsAskedAndItsAnswerStands) {
    const auto home = origin("https://orenvaltis.example/room");
    using enum PermissionKind;
    using enum PermissionStep;
    struct Case {
        const char* name;
        std::string asker;
        PermissionKind kind;
        std::optional<PermissionAnswer> remembered;  // for the asker and the kind
        PermissionStep step;
    };
    // Port 443 is the default for https and the path is no part of an origin, so the second asker
    // is the home origin. For the frame a remembered Allow still ends in Deny: memory cannot widen
    // access beyond the home origin.
    const Case cases[] = {
        {"first request", "https://orenvaltis.example/", Location, std::nullopt, Ask},
        {"allowed before", "https://orenvaltis.example:443/other", Location, PermissionAnswer::Allow, Allow},
        {"denied before", "https://orenvaltis.example/", Notifications, PermissionAnswer::Deny, Deny},
        {"another origin", "https://frame.example/", Camera, std::nullopt, Deny},
        {"another origin allowed there", "https://frame.example/", Camera, PermissionAnswer::Allow, Deny},
        {"the same host over http", "http://orenvaltis.example/", Microphone, std::nullopt, Deny},
        {"a subdomain", "https://www.orenvaltis.example/", Notifications, std::nullopt, Deny},
        {"an opaque origin", "data:text/html,x", Location, std::nullopt, Deny},
        {"about:blank", "about:blank", Clipboard, std::nullopt, Deny},
    };
    for (const auto& c : cases) {
        const auto asker = origin(c.asker);
        // A new memory for each case keeps one case's answer from deciding the next.
        PermissionMemory memory;
        if (c.remembered) {
            memory.remember(asker, c.kind, *c.remembered);
        }
        EXPECT_EQ(decide_permission(asker, home, c.kind, memory), c.step) << c.name;
    }
}

TEST(PermissionMemory, KeepsOneAnswerForEachOriginAndKind) {
    const auto home = origin("https://orenvaltis.example/");
    PermissionMemory memory;
    memory.remember(home, PermissionKind::Camera, PermissionAnswer::Allow);
    EXPECT_EQ(decide_permission(home, home, PermissionKind::Microphone, memory), PermissionStep::Ask);
    // The combined kind has its own entry, so an Allow for the camera alone does not cover it.
    EXPECT_EQ(decide_permission(home, home, PermissionKind::CameraAndMicrophone, memory), PermissionStep::Ask);
    // A second answer for the same origin and kind replaces the first.
    memory.remember(home, PermissionKind::Camera, PermissionAnswer::Deny);
    EXPECT_EQ(decide_permission(home, home, PermissionKind::Camera, memory), PermissionStep::Deny);

    memory.remember(origin("https://a.example/"), PermissionKind::Notifications, PermissionAnswer::Allow);
    memory.remember(origin("data:,x"), PermissionKind::Notifications, PermissionAnswer::Allow);
    // The home origin is missing because it only answered for the camera, and the opaque origin
    // because its answer is not listed.
    EXPECT_EQ(memory.answers(PermissionKind::Notifications),
              (std::map<std::string, PermissionAnswer>{{"https://a.example", PermissionAnswer::Allow}}));
}

}  // namespace
}  // namespace taviq::shell
