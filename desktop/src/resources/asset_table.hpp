#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace taviq::resources {

// One embedded file: its key ("/index.html"), its bytes compressed with Brotli, and their size
// once decompressed.
struct Asset {
    std::string_view key;
    std::span<const std::uint8_t> brotli;
    std::size_t size = 0;
};

// The embedded files behind a perfect hash chosen at build time: slot asset_hash(seed, key) %
// slots.size() holds the index of the only asset that can have that key, or -1.
struct AssetTable {
    std::uint32_t seed = 0;
    std::span<const Asset> assets;
    std::span<const std::int32_t> slots;
};

// FNV-1a, its offset basis mixed with the seed; the build tool computes the same.
constexpr std::uint32_t asset_hash(std::uint32_t seed, std::string_view key) {
    std::uint32_t h = 2166136261u ^ seed;
    for (char c : key) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// The file's decompressed bytes, or nullopt for a key that is not in the table.
std::optional<std::string> find_asset(const AssetTable& table, std::string_view key);

// The program's own table: the files of the front-end folder.
std::optional<std::string> find_program_asset(std::string_view key);

}  // namespace taviq::resources
