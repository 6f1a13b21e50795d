#include "taviq/shell/zoom_levels.hpp"

#include <array>
#include <cmath>

namespace taviq::shell {
namespace {

constexpr std::array steps{0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                           1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};
// A level that is a step but for the rounding of its text counts as that step.
constexpr double tolerance = 0.001;

}  // namespace

double zoom_in(double level) {
    for (double step : steps)
        if (step > level + tolerance)
            return step;
    return steps.back();
}

double zoom_out(double level) {
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        if (*step < level - tolerance)
            return *step;
    return steps.front();
}

std::optional<double> restored_zoom(double level) {
    if (!std::isfinite(level) || level < steps.front() - tolerance || level > steps.back() + tolerance)
        return std::nullopt;
    return level;
}

}  // namespace taviq::shell
