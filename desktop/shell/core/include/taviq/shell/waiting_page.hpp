#pragma once

#include <optional>
#include <string>

#include "taviq/shell/builder.hpp"
#include "taviq/url/url.hpp"

namespace taviq::shell {

// The embedded page shown while the window waits for the network to load `address`: its retry
// button loads that address. Nothing when the program carries no such page.
std::optional<std::string> waiting_page(const AssetLookup& assets, const url::Url& address);

}  // namespace taviq::shell
