#pragma once

#include <expected>
#include <string_view>

#include "taviq/url/url.hpp"

namespace taviq::url {

// The basic URL parser's state machine, on input whose leading and trailing C0 controls and spaces and
// whose tabs and newlines are removed, and that is well-formed UTF-8.
std::expected<Url, ParseError> run_state_machine(std::string_view input, const Url* base);

// Makes url, a new Url, what the state machine makes of input of the most common shape,
// "scheme://[credentials@]host[:port][/path][?query][#fragment]" with a special scheme other than "file",
// and answers true; answers false for any other input, which is left to the state machine. Whatever the
// base, input of that shape comes out the same.
bool parse_common_shape(std::string_view input, Url& url);

}  // namespace taviq::url
