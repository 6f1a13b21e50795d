#pragma once

#include <string_view>

namespace taviq::url {

// Why the basic parser returned failure. Each kind has a short, stable name (the URL Standard's
// validation-error name where there is one), printed by start-up after "TAVIQ_URL is not an address: ".
enum class ParseError {
    // The URL layer's author fills in the full list.
    MissingSchemeNonRelativeUrl,
};

std::string_view name(ParseError error);

}  // namespace taviq::url
