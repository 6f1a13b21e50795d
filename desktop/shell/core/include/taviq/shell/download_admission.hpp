#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "taviq/shell/window.hpp"

namespace taviq::shell {

// What becomes of a download that the page started: saved at once, asked about, or refused without a
// word.
enum class DownloadStep { Save, Ask, Refuse };
enum class DownloadAnswer { Allow, Deny };

// What one load of the page has had of downloads: how many it started without the user, and the
// user's answer about more, which stands until the page is replaced; and the latest of the user's
// actions that saved one, which outlives the page, since one action may replace it too.
struct PageDownloads {
    unsigned unasked = 0;
    std::optional<DownloadAnswer> answer;
    std::optional<UserAction> saved_for;
};

// A user's click or key downloads once at once; what more the same action downloads (a handler that
// starts three hundred) is asked about. Without one, a frame of another origin downloads nothing,
// and the page downloads once per load. Past that the user's answer decides, and the user is asked
// while there is none.
DownloadStep decide_download(Gesture gesture, UserAction action, Initiator initiator,
                             const PageDownloads& page);

// The question, naming the page's host.
std::string several_downloads_question(std::string_view host);

}  // namespace taviq::shell
