#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "taviq/shell/builder.hpp"

namespace taviq::shell {

// What the program's local origin answers a request with, on every backend.
struct ServedAsset {
    std::string bytes;
    std::string_view content_type;
};

// The asset table's key for a request's path: the path itself, and "/index.html" for the root.
std::string asset_key(std::string_view path);
// An asset's content type by its key's extension, with the charset for text.
std::string_view asset_content_type(std::string_view key);
// The asset for a request's path; nullopt when the table has none (the backend answers "not found").
std::optional<ServedAsset> serve_asset(const AssetLookup& assets, std::string_view path);

}  // namespace taviq::shell
