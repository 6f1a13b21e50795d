#include "taviq/shell/image_scaling.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace taviq::shell {
namespace {

struct Share {
    std::uint32_t from;  // the source pixel
    double weight;       // how much of it the new pixel covers
};

// For each new pixel along one axis, the source pixels it covers and by how much.
std::vector<std::vector<Share>> shares(std::uint32_t source, std::uint32_t target) {
    std::vector<std::vector<Share>> all(target);
    const double step = static_cast<double>(source) / target;
    for (std::uint32_t i = 0; i < target; ++i) {
        const double begin = i * step;
        const double end = (i + 1) * step;
        for (auto from = static_cast<std::uint32_t>(begin); from < source && from < end; ++from) {
            const double covered = std::min<double>(end, from + 1) - std::max<double>(begin, from);
            if (covered > 0)
                all[i].push_back({from, covered});
        }
    }
    return all;
}

std::uint8_t channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Image scaled_image(const Image& image, std::uint32_t width, std::uint32_t height) {
    const std::size_t pixels = std::size_t{image.width} * image.height;
    if (width == 0 || height == 0 || pixels == 0 || image.rgba.size() != pixels * 4 ||
        (width == image.width && height == image.height))
        return image;
    const auto columns = shares(image.width, width);
    const auto rows = shares(image.height, height);
    Image scaled{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            double area = 0;
            double alpha = 0;
            double colour[3] = {0, 0, 0};
            for (const Share& row : rows[y]) {
                for (const Share& column : columns[x]) {
                    const double weight = row.weight * column.weight;
                    const std::uint8_t* pixel =
                        &image.rgba[(std::size_t{row.from} * image.width + column.from) * 4];
                    area += weight;
                    alpha += pixel[3] * weight;
                    for (int c = 0; c < 3; ++c)
                        colour[c] += pixel[c] * (pixel[3] * weight);
                }
            }
            std::uint8_t* out = &scaled.rgba[(std::size_t{y} * width + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = alpha > 0 ? channel(colour[c] / alpha) : 0;
            out[3] = channel(alpha / area);
        }
    }
    return scaled;
}

}  // namespace taviq::shell
