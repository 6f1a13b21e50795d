#include "taviq/shell/assets.hpp"

#include <utility>

namespace taviq::shell {

std::string asset_key(std::string_view path) {
    if (path.empty() || path == "/")
        return "/index.html";
    return std::string(path);
}

std::string_view asset_content_type(std::string_view key) {
    struct Type {
        std::string_view extension;
        std::string_view content_type;
    };
    static constexpr Type types[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
    };
    for (const auto& type : types)
        if (key.ends_with(type.extension))
            return type.content_type;
    return "application/octet-stream";
}

std::optional<ServedAsset> serve_asset(const AssetLookup& assets, std::string_view path) {
    if (!assets)
        return std::nullopt;
    const std::string key = asset_key(path);
    auto bytes = assets(key);
    if (!bytes)
        return std::nullopt;
    return ServedAsset{std::move(*bytes), asset_content_type(key)};
}

}  // namespace taviq::shell
