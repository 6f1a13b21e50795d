#pragma once

#include <webkit/webkit.h>

#include <functional>
#include <string>

#include "taviq/shell/result.hpp"
#include "taviq/url/origin.hpp"

namespace taviq::shell::gtk {

// The file of the web process extension that holds back the page's moves to another origin.
inline constexpr const char* frame_gate_module = "libtaviq-frame-gate.so";

// Called with the web view and the address of a page move that the extension held back.
using HeldNavigation = std::function<void(WebKitWebView* view, const std::string& target)>;

// Loads the frame gate into every web process of the context (inside WebKit's sandbox), telling it
// the home origin the program decides the page's moves with, and serves the scheme its held requests go to.
// Must run before the context starts a web process. Answers the token that marks the program's own loads.
Result<std::string> guard_frames(WebKitWebContext* context, const url::Origin& home_origin,
                                 HeldNavigation on_held);

}  // namespace taviq::shell::gtk
