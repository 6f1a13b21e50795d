/*
 * Settles the home address from the environment or the built-in text, and derives the window's
 * first address from it.
 */
#include "startup/home_address.hpp"

#include "taviq/configuration.hpp"

namespace taviq {

shell::Result<url::Url> resolve_home_address(const shell::System& system) {
    const std::string text = system.environment("TAVIQ_URL").value_or(std::string(configuration::home_address));
    auto home = url::parse(text);
    if (!home)
        return shell::failure("TAVIQ_URL is not an address: " + std::string(url::name(home.error())));
    return std::move(*home);
}

url::Url start_address(url::Url home) {
    // Changes its own copy, leaving the caller's address alone.
    home.set_search("taviqapp");
    return home;
}

}  // namespace taviq
