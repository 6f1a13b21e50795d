#include "taviq/shell/download_admission.hpp"

namespace taviq::shell {

DownloadStep decide_download(Gesture gesture, Initiator initiator, const PageDownloads& page) {
    if (gesture == Gesture::User)
        return DownloadStep::Save;
    if (initiator == Initiator::FrameOfAnotherOrigin)
        return DownloadStep::Refuse;
    if (page.answer)
        return *page.answer == DownloadAnswer::Allow ? DownloadStep::Save : DownloadStep::Refuse;
    return page.unasked == 0 ? DownloadStep::Save : DownloadStep::Ask;
}

std::string several_downloads_question(std::string_view host) {
    return std::string(host) + " wants to download several files";
}

}  // namespace taviq::shell
