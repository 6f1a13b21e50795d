#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "taviq/shell/app.hpp"
#include "taviq/shell/builder.hpp"
#include "taviq/shell/image.hpp"
#include "taviq/shell/result.hpp"
#include "taviq/shell/system.hpp"
#include "taviq/shell/window.hpp"

namespace taviq::shell {

struct IconMetrics {
    int width = 0;
    int height = 0;
};

// What the program needs of the platform before the application exists.
class Platform {
public:
    virtual ~Platform() = default;

    virtual System& system() = 0;
    // One line on the error stream.
    virtual void write_error(std::string_view line) = 0;

    // Runs work on a new thread with the given stack size and waits for it to finish.
    virtual Result<> run_on_thread(std::size_t stack_bytes, std::function<void()> work) = 0;

    // The system's standard icon size, and the program icon loaded at a size.
    virtual IconMetrics icon_metrics() = 0;
    virtual Result<IconBitmaps> load_program_icon(int width, int height) = 0;

    // Creates the event loop and initialises the add-ons. In a second copy this does not
    // return: the copy hands over to the running one and the process ends with status 0.
    virtual Result<std::unique_ptr<App>> build(Builder builder, Context context) = 0;
};

}  // namespace taviq::shell
