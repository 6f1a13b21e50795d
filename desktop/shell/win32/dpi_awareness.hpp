#pragma once

#include <windows.h>

namespace taviq::shell::win32 {

// The process-wide DPI awareness calls, newest first; each is missing on systems older than it.
struct DpiAwarenessCalls {
    BOOL(WINAPI* set_context)(DPI_AWARENESS_CONTEXT) = nullptr;  // SetProcessDpiAwarenessContext
    HRESULT(WINAPI* set_awareness)(int) = nullptr;  // SetProcessDpiAwareness, of a PROCESS_DPI_AWARENESS
    BOOL(WINAPI* set_aware)() = nullptr;            // SetProcessDPIAware: system-wide awareness only
};

// The calls this system's user32 and shcore export.
DpiAwarenessCalls system_dpi_awareness_calls();

enum class DpiAwareness { PerMonitorV2, PerMonitor, System, Unaware };

// Declares the process aware of each monitor's scale, version 2, falling back to the older
// per-monitor or system-wide awareness where a newer call is missing or refused; answers which
// was declared. Must run before the process has a window: the system decides a window's scaling
// when it is made.
DpiAwareness declare_dpi_awareness(const DpiAwarenessCalls& calls);

}  // namespace taviq::shell::win32
