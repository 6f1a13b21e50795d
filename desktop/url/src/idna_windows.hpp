#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace taviq::url {

// ToASCII by the system's own IdnToAscii, where the system has no ICU: the domain is UTF-8, the
// answer lower-cased ASCII, nothing when the system refuses the name.
std::optional<std::string> windows_idn_to_ascii(std::string_view domain);

}  // namespace taviq::url
