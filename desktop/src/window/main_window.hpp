#pragma once

#include <string_view>

#include "taviq/shell/app.hpp"
#include "taviq/url/url.hpp"

namespace taviq {

inline constexpr std::string_view main_window = "main";

enum class StartHidden { No, Yes };

// The one window: the site at its start address, with the application's default window icon and the
// navigation policy on its web view, which keeps the home origin of the address it was opened on.
shell::Result<> create_main_window(shell::App& app, const url::Url& home, StartHidden hidden);

}  // namespace taviq
