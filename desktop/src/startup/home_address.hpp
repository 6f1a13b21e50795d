#pragma once

#include <string>

#include "taviq/shell/result.hpp"
#include "taviq/shell/system.hpp"
#include "taviq/url/url.hpp"

namespace taviq {

// The home address: TAVIQ_URL when it is set to valid text (taken as it stands, even empty), the
// built-in address otherwise, parsed by the URL parser. Read anew at every call. The failure's
// message is the line start-up prints: "TAVIQ_URL is not an address: <error name>".
shell::Result<url::Url> resolve_home_address(const shell::System& system);

// The window's first address: the home address with its query replaced by "taviqapp".
url::Url start_address(url::Url home);

}  // namespace taviq
