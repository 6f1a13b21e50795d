/*
 * Gathers what the application is built from; only the icon takes work at run time, and its
 * failure leaves that field empty instead of stopping the call.
 */
#include "resources/context.hpp"

#include <string>

#include "resources/asset_table.hpp"
#include "resources/window_icon.hpp"
#include "taviq/configuration.hpp"

namespace taviq::resources {

shell::Context make_context(shell::Platform& platform) {
    return {
        .product_name = std::string(configuration::product_name),
        .version = std::string(configuration::version),
        .identifier = std::string(configuration::identifier),
        .assets = find_program_asset,
        .default_window_icon = make_default_window_icon(platform),
    };
}

}  // namespace taviq::resources
