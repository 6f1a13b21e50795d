#pragma once

#include <optional>
#include <string>
#include <vector>

namespace taviq {

// Whether the program starts with its window hidden: some argument, the program path included, is
// exactly "--hidden". An argument that is not valid text never is.
bool is_hidden_start(const std::vector<std::optional<std::string>>& arguments);

}  // namespace taviq
