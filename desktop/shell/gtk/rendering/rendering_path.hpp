#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gtk/rendering/graphics_facts.hpp"

namespace taviq::shell::gtk {

enum class GtkRenderer {
    AsConfigured,  // GTK's own choice, or the one the user's environment makes
    Cairo,         // GTK draws with cairo and never initialises GL
};

enum class WebCompositing {
    AsConfigured,  // WebKit's own choice, or the one the user's environment makes
    Off,           // WebKit paints without accelerated compositing and looks for no GPU buffers
};

struct RenderingPath {
    GtkRenderer gtk = GtkRenderer::AsConfigured;
    WebCompositing web = WebCompositing::AsConfigured;

    bool operator==(const RenderingPath&) const = default;

    // The variables that make GTK and WebKit take this path. The program sets them for itself
    // before GTK starts, and the programs it starts do not inherit them.
    std::vector<std::pair<std::string, std::string>> environment() const;
};

// With a software GL driver, GTK draws with cairo and WebKit without accelerated compositing: both
// are faster and far smaller there. A hardware driver keeps GL. A toolkit whose rendering the
// user's environment already sets is left as the user set it.
RenderingPath decide_rendering_path(const GraphicsFacts& facts);

}  // namespace taviq::shell::gtk
