/*
 * Looks for the hidden-start switch among whole arguments; a nullopt entry never matches.
 */
#include "startup/hidden_start.hpp"

#include <algorithm>

namespace taviq {

bool is_hidden_start(const std::vector<std::optional<std::string>>& arguments) {
    return std::ranges::find(arguments, std::optional<std::string>("--hidden")) != arguments.end();
}

}  // namespace taviq
