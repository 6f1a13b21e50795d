#pragma once

#include "gtk/rendering/rendering_path.hpp"

namespace taviq::shell::gtk {

// Reads the environment, /dev and, on a machine with a GPU device, the X server's extensions: well
// under a millisecond, before GTK starts and before any other thread runs.
GraphicsFacts gather_graphics_facts();

}  // namespace taviq::shell::gtk
