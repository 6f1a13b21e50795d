#include "taviq/shell/download_admission.hpp"

#include <gtest/gtest.h>

namespace taviq::shell {
namespace {

TEST(DecideDownload, OnlyTheUsersOwnOrThePagesFirstGoWithoutAsking) {
    using enum DownloadStep;
    constexpr auto allowed = DownloadAnswer::Allow;
    constexpr auto denied = DownloadAnswer::Deny;
    struct Case {
        const char* name;
        Gesture gesture;
        Initiator initiator;
        PageDownloads page;
        DownloadStep step;
    } cases[] = {
        {"the page's first", Gesture::None, Initiator::Page, {}, Save},
        {"the page's second", Gesture::None, Initiator::Page, {.unasked = 1, .answer = {}}, Ask},
        {"the page's second, more allowed", Gesture::None, Initiator::Page, {1, allowed}, Save},
        {"the page's second, more denied", Gesture::None, Initiator::Page, {1, denied}, Refuse},
        {"a user's click after a denial", Gesture::User, Initiator::Page, {5, denied}, Save},
        {"a frame of another origin", Gesture::None, Initiator::FrameOfAnotherOrigin, {}, Refuse},
        {"a frame of another origin, more allowed",
         Gesture::None,
         Initiator::FrameOfAnotherOrigin,
         {1, allowed},
         Refuse},
        {"a user's click in a frame of another origin",
         Gesture::User,
         Initiator::FrameOfAnotherOrigin,
         {},
         Save},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decide_download(c.gesture, c.initiator, c.page), c.step) << c.name;
}

TEST(DecideDownload, TheQuestionNamesTheHost) {
    EXPECT_EQ(several_downloads_question("orenvaltis.example"),
              "orenvaltis.example wants to download several files");
}

}  // namespace
}  // namespace taviq::shell
