/*
 * Finds the DPI awareness functions at run time and tries them from newest to oldest until one
 * accepts. Looking them up by name instead of linking to them lets the program start on a Windows
 * that lacks them; a missing one becomes a null pointer, which declare_dpi_awareness skips.
 */
#include "win32/dpi_awareness.hpp"

#include <shellscalingapi.h>

namespace taviq::shell::win32 {
namespace {

template <class Function>
Function exported(const wchar_t* module_name, const char* name) {
    // Loaded for the life of the process; user32 already is, shcore may not be yet.
    const HMODULE module = LoadLibraryExW(module_name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

DpiAwarenessCalls system_dpi_awareness_calls() {
    DpiAwarenessCalls calls;
    calls.set_context = exported<decltype(calls.set_context)>(L"user32.dll", "SetProcessDpiAwarenessContext");
    calls.set_awareness = exported<decltype(calls.set_awareness)>(L"shcore.dll", "SetProcessDpiAwareness");
    calls.set_aware = exported<decltype(calls.set_aware)>(L"user32.dll", "SetProcessDPIAware");
    return calls;
}

DpiAwareness declare_dpi_awareness(const DpiAwarenessCalls& calls) {
    if (calls.set_context && calls.set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        return DpiAwareness::PerMonitorV2;
    // This call answers an HRESULT, whose S_OK is 0, so it needs SUCCEEDED; the BOOL calls before
    // and after it answer nonzero for success.
    if (calls.set_awareness && SUCCEEDED(calls.set_awareness(PROCESS_PER_MONITOR_DPI_AWARE)))
        return DpiAwareness::PerMonitor;
    if (calls.set_aware && calls.set_aware())
        return DpiAwareness::System;
    return DpiAwareness::Unaware;
}

}  // namespace taviq::shell::win32
