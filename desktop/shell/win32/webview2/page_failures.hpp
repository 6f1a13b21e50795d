#pragma once

// What the runtime's reports of a failed navigation and of a failed process mean for the page.

#include "taviq/shell/recovery_schedule.hpp"
#include "win32/webview2/core_web_view2.hpp"

namespace taviq::shell::win32 {

LoadFailure load_failure_of(COREWEBVIEW2_WEB_ERROR_STATUS status);
EngineFailure engine_failure_of(COREWEBVIEW2_PROCESS_FAILED_KIND kind);

}  // namespace taviq::shell::win32
