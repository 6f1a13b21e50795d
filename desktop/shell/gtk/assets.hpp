#pragma once

#include <webkit/webkit.h>

#include "taviq/shell/builder.hpp"

namespace taviq::shell::gtk {

// The scheme under which the asset table is served: "taviq-app://localhost/index.html".
inline constexpr const char* asset_scheme = "taviq-app";

void serve_assets(WebKitWebContext* context, AssetLookup assets);

}  // namespace taviq::shell::gtk
