#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gtk/rendering/rendering_path.hpp"

using taviq::shell::gtk::decide_rendering_path;
using taviq::shell::gtk::DisplayServer;
using taviq::shell::gtk::GraphicsFacts;
using taviq::shell::gtk::GtkRenderer;
using taviq::shell::gtk::RenderingPath;
using taviq::shell::gtk::WebCompositing;

namespace {

// A machine with a GPU on a Wayland desktop and nothing set by the user.
GraphicsFacts hardware() {
    GraphicsFacts facts;
    facts.render_node = true;
    facts.display = DisplayServer::Wayland;
    return facts;
}

// The same machine seen through a virtual X server: GL there is Mesa's software rasteriser.
GraphicsFacts software() {
    GraphicsFacts facts = hardware();
    facts.display = DisplayServer::X11WithoutDirectRendering;
    return facts;
}

constexpr RenderingPath keep_gl{GtkRenderer::AsConfigured, WebCompositing::AsConfigured};
constexpr RenderingPath no_gl{GtkRenderer::Cairo, WebCompositing::Off};
constexpr RenderingPath web_only{GtkRenderer::AsConfigured, WebCompositing::Off};
constexpr RenderingPath gtk_only{GtkRenderer::Cairo, WebCompositing::AsConfigured};

using Change = void (*)(GraphicsFacts&);

// One row: a machine, one change to it, and the path it gets.
struct Case {
    const char* name;
    GraphicsFacts (*machine)();
    Change change;
    RenderingPath expected;
};

const Case cases[] = {
    {"hardware_driver_on_wayland", hardware, [](GraphicsFacts&) {}, keep_gl},
    {"hardware_driver_on_x11_with_dri", hardware,
     [](GraphicsFacts& f) { f.display = DisplayServer::X11WithDirectRendering; }, keep_gl},
    {"virtual_x_server_on_a_machine_with_a_gpu", software, [](GraphicsFacts&) {}, no_gl},
    {"no_render_node", hardware, [](GraphicsFacts& f) { f.render_node = false; }, no_gl},
    {"no_render_node_and_no_display_asked", hardware,
     [](GraphicsFacts& f) {
         f.render_node = false;
         f.display = DisplayServer::Unknown;
     },
     no_gl},
    {"nvidia_driver_without_render_node", hardware,
     [](GraphicsFacts& f) {
         f.render_node = false;
         f.nvidia_device = true;
         f.display = DisplayServer::X11WithDirectRendering;
     },
     keep_gl},
    {"libgl_always_software", hardware, [](GraphicsFacts& f) { f.libgl_always_software = "1"; }, no_gl},
    {"libgl_always_software_yes_in_capitals", hardware,
     [](GraphicsFacts& f) { f.libgl_always_software = "YES"; }, no_gl},
    {"libgl_always_software_off", hardware, [](GraphicsFacts& f) { f.libgl_always_software = "0"; }, keep_gl},
    {"libgl_always_software_empty", hardware, [](GraphicsFacts& f) { f.libgl_always_software = ""; }, keep_gl},
    {"gallium_llvmpipe", hardware, [](GraphicsFacts& f) { f.gallium_driver = "llvmpipe"; }, no_gl},
    {"gallium_softpipe", hardware, [](GraphicsFacts& f) { f.gallium_driver = "softpipe"; }, no_gl},
    {"gallium_hardware_driver", hardware, [](GraphicsFacts& f) { f.gallium_driver = "radeonsi"; }, keep_gl},
    // What the user set is never overridden, each toolkit on its own.
    {"user_gsk_renderer_gl", software, [](GraphicsFacts& f) { f.gsk_renderer = "gl"; }, web_only},
    {"user_gsk_renderer_empty", software, [](GraphicsFacts& f) { f.gsk_renderer = ""; }, web_only},
    {"user_gdk_debug", software, [](GraphicsFacts& f) { f.gdk_debug = "misc"; }, web_only},
    {"user_webkit_force_compositing", software, [](GraphicsFacts& f) { f.webkit_force_compositing_mode = "1"; },
     gtk_only},
    {"user_webkit_disable_compositing", software,
     [](GraphicsFacts& f) { f.webkit_disable_compositing_mode = "1"; }, gtk_only},
    {"user_webkit_disable_dmabuf_renderer", software,
     [](GraphicsFacts& f) { f.webkit_disable_dmabuf_renderer = "0"; }, gtk_only},
    {"user_webkit_render_device", software,
     [](GraphicsFacts& f) { f.webkit_web_render_device_file = "/dev/dri/renderD128"; }, gtk_only},
    {"user_sets_both_toolkits", software,
     [](GraphicsFacts& f) {
         f.gsk_renderer = "ngl";
         f.webkit_force_compositing_mode = "1";
     },
     keep_gl},
    {"user_setting_on_hardware_changes_nothing", hardware,
     [](GraphicsFacts& f) { f.webkit_disable_compositing_mode = "1"; }, keep_gl},
};

class RenderingPathTest : public ::testing::TestWithParam<Case> {};

TEST_P(RenderingPathTest, Decides) {
    GraphicsFacts facts = GetParam().machine();
    GetParam().change(facts);
    const RenderingPath path = decide_rendering_path(facts);
    EXPECT_EQ(path.gtk, GetParam().expected.gtk);
    EXPECT_EQ(path.web, GetParam().expected.web);
}

INSTANTIATE_TEST_SUITE_P(Machines, RenderingPathTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TEST(RenderingPathEnvironment, NamesWhatEachToolkitIsToldOnly) {
    using Environment = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(no_gl.environment(), (Environment{{"GSK_RENDERER", "cairo"},
                                                {"GDK_DEBUG", "gl-disable"},
                                                {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"},
                                                {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
                                                {"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/dri/none"}}));
    EXPECT_EQ(web_only.environment(), (Environment{{"WEBKIT_DISABLE_COMPOSITING_MODE", "1"},
                                                   {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
                                                   {"WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/dri/none"}}));
    EXPECT_EQ(gtk_only.environment(), (Environment{{"GSK_RENDERER", "cairo"}, {"GDK_DEBUG", "gl-disable"}}));
    EXPECT_EQ(keep_gl.environment(), Environment{});
}

}  // namespace
