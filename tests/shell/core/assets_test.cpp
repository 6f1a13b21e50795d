/*
 * Checks how a request path becomes an asset: the root and the empty path stand for /index.html,
 * other paths are looked up as they are, and the extension decides the content type, with
 * application/octet-stream for .bin.
 */
#include "taviq/shell/assets.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace taviq::shell {
namespace {

TEST(ServeAsset, MapsTheRootToTheIndexAndTypesEachFileByItsExtension) {
    // std::less<> lets find take the string_view key without building a string first.
    const std::map<std::string, std::string, std::less<>> table{
        {"/index.html", "<p>room</p>"}, {"/app.js", "js"},
        {"/style.css", "css"},          {"/logo.svg", "<svg/>"},
        {"/icon.png", "png"},           {"/favicon.ico", "ico"},
        {"/data.bin", "bin"},           {"/read/index.html", "read"},
    };
    const AssetLookup lookup = [&](std::string_view key) -> std::optional<std::string> {
        auto it = table.find(key);
        return it == table.end() ? std::nullopt : std::optional(it->second);
    };
    struct Case {
        std::string path;
        std::string bytes;  // empty: not an asset
        std::string_view content_type;
    };
    const Case cases[] = {
        {"/", "<p>room</p>", "text/html; charset=utf-8"},
        {"", "<p>room</p>", "text/html; charset=utf-8"},
        {"/index.html", "<p>room</p>", "text/html; charset=utf-8"},
        {"/read/index.html", "read", "text/html; charset=utf-8"},
        {"/app.js", "js", "text/javascript; charset=utf-8"},
        {"/style.css", "css", "text/css; charset=utf-8"},
        {"/logo.svg", "<svg/>", "image/svg+xml"},
        {"/icon.png", "png", "image/png"},
        {"/favicon.ico", "ico", "image/x-icon"},
        {"/data.bin", "bin", "application/octet-stream"},
        {"/read/", "", ""},  // only the root stands for its index
        {"/missing.html", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto asset = serve_asset(lookup, c.path);
        // Empty bytes mean that no asset is expected, so an entry in the table must not be empty
        // itself.
        ASSERT_EQ(asset.has_value(), !c.bytes.empty());
        if (asset) {
            EXPECT_EQ(asset->bytes, c.bytes);
            EXPECT_EQ(asset->content_type, c.content_type);
        }
    }
    // An empty lookup is accepted and yields no asset, even for the root.
    EXPECT_FALSE(serve_asset(AssetLookup{}, "/"));
}

}  // namespace
}  // namespace taviq::shell
