#pragma once

#include "taviq/shell/builder.hpp"
#include "taviq/shell/platform.hpp"

namespace taviq::resources {

// What the application is built from: the compiled-in identity, the asset table and the default
// window icon.
shell::Context make_context(shell::Platform& platform);

}  // namespace taviq::resources
