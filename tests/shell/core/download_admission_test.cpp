/*
 * Checks whether a download is saved, refused or asked about, given the gesture, who started it
 * and what the page has done so far, and also the wording of the question.
 */
#include "taviq/shell/download_admission.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace taviq::shell {
namespace {

// A user action that has saved nothing yet saves at once, even after a denial or in a frame of
// another origin. Without a gesture such a frame is refused, even when more was allowed, while the
// page itself gets one download unasked. The remaining cases go by the earlier answer: allowed
// saves, denied refuses, none asks.
TEST(DecideDownload, OnlyTheUsersOwnOrThePagesFirstGoWithoutAsking) {
    using enum DownloadStep;
    constexpr auto allowed = DownloadAnswer::Allow;
    constexpr auto denied = DownloadAnswer::Deny;
    constexpr auto none = std::nullopt;
    // Actions are numbered, and 7 is the one being decided. A last save for 6 leaves 7 fresh, so
    // it saves; a save for 7 means this action is used up; one for 8 means a later action has
    // saved already, so 7 is asked about like a used one.
    constexpr UserAction click{7};
    const auto page = [](unsigned unasked, std::optional<DownloadAnswer> answer,
                         std::optional<UserAction> saved_for) {
        return PageDownloads{unasked, answer, saved_for};
    };
    struct Case {
        const char* name;
        Gesture gesture;
        Initiator initiator;
        PageDownloads page;
        DownloadStep step;
    } cases[] = {
        {"the page's first", Gesture::None, Initiator::Page, page(0, none, none), Save},
        {"the page's second", Gesture::None, Initiator::Page, page(1, none, none), Ask},
        {"the page's second, more allowed", Gesture::None, Initiator::Page, page(1, allowed, none), Save},
        {"the page's second, more denied", Gesture::None, Initiator::Page, page(1, denied, none), Refuse},
        {"a user's click after a denial", Gesture::User, Initiator::Page, page(5, denied, none), Save},
        {"a frame of another origin", Gesture::None, Initiator::FrameOfAnotherOrigin, page(0, none, none),
         Refuse},
        {"a frame of another origin, more allowed", Gesture::None, Initiator::FrameOfAnotherOrigin,
         page(1, allowed, none), Refuse},
        {"a user's click in a frame of another origin", Gesture::User, Initiator::FrameOfAnotherOrigin,
         page(0, none, none), Save},
        // The user's action has saved one already: the rest of it is asked about, wherever it comes from.
        {"more of one click", Gesture::User, Initiator::Page, page(1, none, click), Ask},
        {"more of one click, the page's first unused", Gesture::User, Initiator::Page, page(0, none, click),
         Ask},
        {"more of one click in a frame of another origin", Gesture::User, Initiator::FrameOfAnotherOrigin,
         page(0, none, click), Ask},
        {"more of one click, more allowed", Gesture::User, Initiator::Page, page(0, allowed, click), Save},
        {"more of one click, more denied", Gesture::User, Initiator::FrameOfAnotherOrigin,
         page(0, denied, click), Refuse},
        {"an earlier click's", Gesture::User, Initiator::Page, page(0, none, UserAction{8}), Ask},
        {"the next click after one that saved", Gesture::User, Initiator::Page, page(5, denied, UserAction{6}),
         Save},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decide_download(c.gesture, click, c.initiator, c.page), c.step) << c.name;
}

TEST(DecideDownload, TheQuestionNamesTheHost) {
    EXPECT_EQ(several_downloads_question("orenvaltis.example"),
              "orenvaltis.example wants to download several files");
}

}  // namespace
}  // namespace taviq::shell
