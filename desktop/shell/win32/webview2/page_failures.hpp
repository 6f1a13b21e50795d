#pragma once

// What the runtime's report of a failed process means for the page.

#include "taviq/shell/recovery_schedule.hpp"
#include "win32/webview2/core_web_view2.hpp"

namespace taviq::shell::win32 {

EngineFailure engine_failure_of(COREWEBVIEW2_PROCESS_FAILED_KIND kind);

}  // namespace taviq::shell::win32
