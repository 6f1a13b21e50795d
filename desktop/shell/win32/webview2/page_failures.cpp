/*
 * Sorts the runtime's process failures into the kinds that PageRecovery::process_failed passes to
 * its keeper, which answers with the recovery to carry out.
 */
#include "win32/webview2/page_failures.hpp"

namespace taviq::shell::win32 {

EngineFailure engine_failure_of(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    switch (kind) {
        case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
            return EngineFailure::BrowserProcessEnded;
        case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
            return EngineFailure::PageProcessEnded;
        case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
            return EngineFailure::PageUnresponsive;
        // A kind that a newer runtime adds lands here too.
        default:
            // The other processes serve no one page.
            return EngineFailure::Other;
    }
}

}  // namespace taviq::shell::win32
