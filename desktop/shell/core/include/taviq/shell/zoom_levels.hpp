#pragma once

#include <optional>

namespace taviq::shell {

// The page zoom steps a browser offers, from 25 % to 500 %.
double zoom_in(double level);
double zoom_out(double level);
inline constexpr double default_zoom = 1.0;

// A zoom level read back from the program's state, if it is one the program could have set.
std::optional<double> restored_zoom(double level);

}  // namespace taviq::shell
