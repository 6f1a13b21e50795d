#pragma once

#include <expected>

namespace taviq::url {

// Passes a failed result's error up unchanged: `if (!host) return pass_up(host);`. The shell has
// its own for its errors; the URL layer sits under the shell and may not depend on it.
template <class T, class E>
std::unexpected<E> pass_up(const std::expected<T, E>& failed) {
    return std::unexpected(failed.error());
}

}  // namespace taviq::url
