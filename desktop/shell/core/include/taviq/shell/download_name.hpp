#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace taviq::shell {

// The name a download is saved under in the user's Downloads folder, from the name the server or the
// address suggests: no path separators (each becomes "_"), no leading dot (a hidden file the user
// would not find), not empty ("download"), and short enough that the file and its partial file
// can be created. The extension is kept when the name is cut.
std::string safe_file_name(std::string_view suggested);

// The first of "name.ext", "name (1).ext", "name (2).ext", ... that is not taken, so that a
// download never overwrites a file; nothing when thousands of them are.
std::optional<std::string> unique_file_name(std::string_view name,
                                            const std::function<bool(const std::string&)>& taken);

}  // namespace taviq::shell
