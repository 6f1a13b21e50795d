#pragma once

#include <string>

#include "win32/webview2/com_ptr.hpp"
#include "win32/webview2/core_web_view2.hpp"

namespace taviq::shell::win32 {

// The options the runtime reads when it starts its browser: the given browser arguments, a
// compatible version the declared interfaces need, no language (the system's) and no single sign-on.
ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options(std::wstring additional_browser_arguments);

}  // namespace taviq::shell::win32
