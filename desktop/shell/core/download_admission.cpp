#include "taviq/shell/download_admission.hpp"

namespace taviq::shell {

DownloadStep decide_download(Gesture gesture, UserAction action, Initiator initiator,
                             const PageDownloads& page) {
    const bool user = gesture == Gesture::User;
    if (user && (!page.saved_for || action > *page.saved_for))
        return DownloadStep::Save;
    if (!user && initiator == Initiator::FrameOfAnotherOrigin)
        return DownloadStep::Refuse;
    if (page.answer)
        return *page.answer == DownloadAnswer::Allow ? DownloadStep::Save : DownloadStep::Refuse;
    return !user && page.unasked == 0 ? DownloadStep::Save : DownloadStep::Ask;
}

std::string several_downloads_question(std::string_view host) {
    return std::string(host) + " wants to download several files";
}

}  // namespace taviq::shell
