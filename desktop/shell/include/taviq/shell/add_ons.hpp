#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "taviq/shell/result.hpp"

namespace taviq::shell {

class App;

// Called in the running copy when another copy starts: its arguments (program path first) and
// its working directory.
using SecondStartCallback =
    std::function<void(App&, const std::vector<std::string>& arguments, const std::string& working_directory)>;

struct SingleInstance {
    SecondStartCallback on_second_start;
};

struct StartAtLogin {
    std::vector<std::string> launch_arguments;
};

struct OpenWithSystem {};

using AddOn = std::variant<SingleInstance, StartAtLogin, OpenWithSystem>;

// The start-at-login facility, once initialised.
class Autostart {
public:
    virtual ~Autostart() = default;
    virtual Result<bool> is_enabled() = 0;
    virtual Result<> enable() = 0;
    virtual Result<> disable() = 0;
};

// The open-with-the-system facility: the platform's registered handler for an address.
class Opener {
public:
    virtual ~Opener() = default;
    virtual Result<> open(std::string_view address) = 0;
};

}  // namespace taviq::shell
