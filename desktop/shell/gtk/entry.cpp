#include "gtk/platform.hpp"
#include "taviq/shell/entry.hpp"

int main(int argc, char** argv) {
    taviq::shell::gtk::GtkPlatform platform(argc, argv);
    return taviq::start(platform);
}
