/*
 * Finds embedded files by key and decompresses them anew at each request, so the caller owns the
 * bytes it gets.
 */
#include "resources/asset_table.hpp"

#include <brotli/decode.h>

#include "resources/program_assets.hpp"

namespace taviq::resources {

std::optional<std::string> find_asset(const AssetTable& table, std::string_view key) {
    // Keeps the remainder below from dividing by zero.
    if (table.slots.empty())
        return std::nullopt;
    const std::int32_t index = table.slots[asset_hash(table.seed, key) % table.slots.size()];
    // An unknown key also lands on some slot, so the stored key has to be compared.
    if (index < 0 || table.assets[static_cast<std::size_t>(index)].key != key)
        return std::nullopt;

    const Asset& asset = table.assets[static_cast<std::size_t>(index)];
    std::string bytes(asset.size, '\0');
    std::size_t decoded_size = bytes.size();
    const auto result = BrotliDecoderDecompress(asset.brotli.size(), asset.brotli.data(), &decoded_size,
                                                reinterpret_cast<std::uint8_t*>(bytes.data()));
    // A stream that yields fewer bytes than declared counts as a miss.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != asset.size)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> find_program_asset(std::string_view key) {
    return find_asset(program_assets, key);
}

}  // namespace taviq::resources
