#pragma once

#include <webkit/webkit.h>

#include <string>

#include "taviq/shell/builder.hpp"
#include "taviq/shell/image.hpp"
#include "taviq/shell/result.hpp"

namespace taviq::shell::gtk {

// The scheme under which the asset table is served: "taviq-app://localhost/index.html".
inline constexpr const char* asset_scheme = "taviq-app";

void serve_assets(WebKitWebContext* context, AssetLookup assets);

// GTK takes window icons by name from the icon theme, so the image is written as an unthemed PNG
// into the user's icon folder ($XDG_DATA_HOME/icons), which the theme searches. Answers the name.
Result<std::string> install_window_icon(const Image& icon, const std::string& name);

}  // namespace taviq::shell::gtk
