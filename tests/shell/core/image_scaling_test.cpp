/*
 * Small RGBA images with results worked out by hand check scaled_image, which averages the source
 * area under each new pixel. Colour is weighted by alpha, so hidden colour cannot bleed into
 * visible edges. Input that cannot be scaled comes back unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "taviq/shell/image_scaling.hpp"

namespace taviq::shell {
namespace {

using Pixels = std::vector<std::uint8_t>;

Image solid(std::uint32_t width, std::uint32_t height, Pixels pixel) {
    Image image{width, height, {}};
    for (std::uint32_t i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), pixel.begin(), pixel.end());
    return image;
}

TEST(ScaledImage, AveragesTheAreaEachNewPixelCoversWeightedByAlpha) {
    struct Case {
        const char* name;
        Image image;
        std::uint32_t width, height;
        Pixels expected;
    };
    // In the first case alpha is (255 + 255) / 4 = 127.5, rounded to 128, and red is 255 * 255 /
    // 510, again 128. From three to two, each new pixel covers one and a half old ones: (0 + 90 /
    // 2) / 1.5 = 30.
    const Case cases[] = {
        {"two by two to one",
         {2, 2, {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}},
         1,
         1,
         {128, 0, 128, 128}},
        {"a transparent pixel lends no colour",
         {2, 1, {255, 255, 255, 255, 0, 0, 0, 0}},
         1,
         1,
         {255, 255, 255, 128}},
        {"all transparent", {2, 1, {10, 20, 30, 0, 40, 50, 60, 0}}, 1, 1, {0, 0, 0, 0}},
        {"three to two covers half pixels",
         {3, 1, {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255}},
         2,
         1,
         {30, 30, 30, 255, 150, 150, 150, 255}},
        {"one to two repeats it", {1, 1, {1, 2, 3, 4}}, 2, 1, {1, 2, 3, 4, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image scaled = scaled_image(c.image, c.width, c.height);
        EXPECT_EQ(scaled.width, c.width);
        EXPECT_EQ(scaled.height, c.height);
        EXPECT_EQ(scaled.rgba, c.expected);
    }
}

TEST(ScaledImage, ASolidIconStaysSolidAtTheNotificationAreasSizes) {
    const Pixels pixel{12, 34, 56, 200};
    // 32 to 24 and 64 to 40 are not whole ratios, so pixels are split between neighbours and
    // rounding must still give the exact colour.
    for (const auto& [from, to] : {std::pair{32u, 16u}, {48u, 24u}, {32u, 24u}, {64u, 40u}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        EXPECT_EQ(scaled_image(solid(from, from, pixel), to, to).rgba, solid(to, to, pixel).rgba);
    }
}

TEST(ScaledImage, GivesBackWhatItCannotScale) {
    // Three bytes, where two by two pixels need sixteen.
    const Image mismatched{2, 2, {1, 2, 3}};
    EXPECT_EQ(scaled_image(mismatched, 1, 1).rgba, mismatched.rgba);
    const Image image = solid(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(scaled_image(image, 0, 1).width, 2u);
    EXPECT_EQ(scaled_image(image, 2, 2).rgba, image.rgba);
}

}  // namespace
}  // namespace taviq::shell
