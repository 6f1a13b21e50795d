/*
 * Checks the files built into the program against their sources on disk, and the conversion and
 * form of its icons. Asset lookups are compared byte for byte with what read_file returns for the
 * same path. The window icon tests feed small hand-made bitmaps to the conversion, and the last
 * test reads the icon files' binary headers through the two endian helpers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixture_assets.hpp"
#include "resources/asset_table.hpp"
#include "resources/program_assets.hpp"
#include "resources/window_icon.hpp"

namespace taviq::resources {
namespace {

std::string read_file(const std::string& path) {
    // Binary mode keeps CR LF as it is on Windows, where text mode would drop the CR and break the
    // comparisons. A file that cannot be opened fails the test but still returns an empty string.
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AssetTable, HoldsTheStartPageAlone) {
    ASSERT_EQ(program_assets.assets.size(), 1u);

    const std::string page = read_file(TAVIQ_APP_DIR "/index.html");
    EXPECT_EQ(find_program_asset("/index.html"), page);
    // Three lines, each ended by CR LF.
    EXPECT_TRUE(page.starts_with("<!doctype html>\r\n<!--"));
    EXPECT_TRUE(page.ends_with("-->\r\n<meta charset=\"utf-8\"><title>TAVIQ</title>\r\n"));
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 3);
    EXPECT_EQ(std::count(page.begin(), page.end(), '\r'), 3);

    // Keys match exactly: the leading slash, the case and the full length all count, and "/" does
    // not stand for the start page.
    for (const char* key : {"index.html", "/INDEX.HTML", "/", "", "/index.html/", "/index.htm"}) {
        EXPECT_EQ(find_program_asset(key), std::nullopt) << key;
    }
}

TEST(AssetTable, FindsEveryFileOfAFolderByItsPath) {
    const std::string root = TAVIQ_FIXTURE_ASSETS;
    const char* files[] = {
        "/a", "/b", "/app.js", "/empty.txt", "/index.html", "/styles/main.css", "/styles/deep/data.bin"};
    // The count catches a surplus entry in the table, which the lookups below would not notice.
    EXPECT_EQ(fixture_assets.assets.size(), std::size(files));
    for (const char* key : files) {
        EXPECT_EQ(find_asset(fixture_assets, key), read_file(root + key)) << key;
    }
    using namespace std::string_view_literals;
    // The sv literals carry their length, so the last key really ends in a NUL byte and differs
    // from the file's path by that byte. As a plain C string it would be cut there and found.
    for (auto key : {"/styles"sv, "/styles/"sv, "/c"sv, "a"sv, "/app.JS"sv, "/styles/deep/data.bin\0"sv}) {
        EXPECT_EQ(find_asset(fixture_assets, key), std::nullopt) << key;
    }
}

TEST(WindowIcon, ConvertsTheColourBitmapToRgba) {
    struct Case {
        const char* name;
        shell::IconBitmaps icon;
        std::vector<std::uint8_t> rgba;
    };
    // Pixels come in as blue, green, red, alpha and go out as red, green, blue, alpha: 10 20 30 80
    // becomes 30 20 10 80. One alpha other than zero makes the whole alpha channel count, so the
    // second pixel stays transparent. If all are zero, a mask byte of 0 gives FF and any other
    // gives 0.
    const Case cases[] = {
        {"alpha present: kept, the mask ignored",
         {2, 1, {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0x00}, {1, 0}},
         {0x30, 0x20, 0x10, 0x80, 0x60, 0x50, 0x40, 0x00}},
        {"no alpha: the mask gives it",
         {2, 2, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}, {0, 1, 0xFF, 0}},
         {3, 2, 1, 0xFF, 6, 5, 4, 0, 9, 8, 7, 0, 12, 11, 10, 0xFF}},
        {"no alpha and no mask: opaque", {1, 1, {1, 2, 3, 0}, {}}, {3, 2, 1, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = to_rgba_icon(c.icon);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, c.icon.width);
        EXPECT_EQ(image->height, c.icon.height);
        EXPECT_EQ(image->rgba, c.rgba);
    }
}

TEST(WindowIcon, RefusesMonochromeAndMismatchedBitmaps) {
    // A monochrome icon has no colour bitmap, and its mask is twice the icon's height: 32 * 32 * 2
    // entries.
    auto monochrome = to_rgba_icon({32, 32, {}, std::vector<std::uint8_t>(32 * 32 * 2)});
    ASSERT_FALSE(monochrome);
    EXPECT_EQ(monochrome.error().message, "monochrome icons are not supported");
    // Four bytes are one pixel, where 2 by 2 needs sixteen.
    EXPECT_FALSE(to_rgba_icon({2, 2, {1, 2, 3, 4}, {}}));
}

TEST(WindowIcon, LoadsAtTheSystemIconSizeWithSizesBelowOneAs32) {
    struct Case {
        shell::IconMetrics metrics;
        shell::IconMetrics loaded;
    };
    // Each side is judged by itself, so -4 by 48 loads as 32 by 48. The smallest size kept is 1.
    const Case cases[] = {{{32, 32}, {32, 32}}, {{0, 0}, {32, 32}},   {{-4, 48}, {32, 48}},
                          {{1, 1}, {1, 1}},     {{48, 48}, {48, 48}}, {{64, 0}, {64, 32}}};
    for (const auto& c : cases) {
        const auto loaded = icon_load_size(c.metrics);
        EXPECT_EQ(loaded.width, c.loaded.width);
        EXPECT_EQ(loaded.height, c.loaded.height);
    }
}

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The cast to an unsigned byte matters where char is signed: 0x89 would otherwise extend to
    // FFFFFF89 and overwrite the bytes already shifted in.
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

std::uint32_t little_endian(const std::string& bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    // Starts at the highest byte, which is stored last: the bytes 06 00 give 6.
    for (std::size_t i = width; i > 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i - 1]);
    return value;
}

// Width, height, bit depth and colour type of a PNG stream.
struct PngHeader {
    std::uint32_t width, height;
    int depth, colour_type;
    friend bool operator==(const PngHeader&, const PngHeader&) = default;
};

// IHDR is the first chunk: 8 bytes of signature, 4 of length and 4 of type put the width at 16,
// the height at 20, and depth and colour type at 24 and 25.
PngHeader png_header(const std::string& png) {
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    return {big_endian(png, 16), big_endian(png, 20), png[24], png[25]};
}

TEST(ProgramIcon, HoldsSixRgbaPngImagesInOrder) {
    const std::string ico = read_file(TAVIQ_ICONS_DIR "/icon.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(little_endian(ico, 0, 2), 0u);
    EXPECT_EQ(little_endian(ico, 2, 2), 1u);
    ASSERT_EQ(little_endian(ico, 4, 2), 6u);
    const std::uint32_t sizes[] = {16, 24, 32, 48, 64, 256};
    for (std::size_t i = 0; i < 6; ++i) {
        // A 6-byte header comes before entries of 16 bytes each, so the third entry starts at 6 +
        // 32 = 38.
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(little_endian(ico, entry + 6, 2), 32u);  // bits per pixel
        const auto length = little_endian(ico, entry + 8, 4);
        const auto offset = little_endian(ico, entry + 12, 4);
        // Widened before adding, so that with a 64-bit size_t a large offset and length cannot
        // wrap around and pass. It must hold before substr cuts the image out.
        ASSERT_LE(std::size_t{offset} + length, ico.size());
        // Depth 8 with colour type 6 is PNG's red, green, blue and alpha at 8 bits each, which
        // agrees with the 32 bits per pixel in the entry.
        EXPECT_EQ(png_header(ico.substr(offset, length)), (PngHeader{sizes[i], sizes[i], 8, 6})) << sizes[i];
    }
    for (auto [file, size] :
         {std::pair{"/32x32.png", 32u}, {"/128x128.png", 128u}, {"/128x128@2x.png", 256u}}) {
        EXPECT_EQ(png_header(read_file(std::string(TAVIQ_ICONS_DIR) + file)), (PngHeader{size, size, 8, 6}))
            << file;
    }
}

}  // namespace
}  // namespace taviq::resources
