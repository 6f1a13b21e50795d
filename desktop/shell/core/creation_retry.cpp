#include "taviq/shell/creation_retry.hpp"

#include <algorithm>

namespace taviq::shell {

std::optional<std::chrono::milliseconds> creation_retry_delay(unsigned failures) {
    if (failures == 0)
        return std::nullopt;
    std::chrono::milliseconds waited{0};
    std::chrono::milliseconds wait{250};
    for (unsigned attempt = 1; attempt < failures && waited < creation_patience; ++attempt) {
        waited += wait;
        wait *= 2;
    }
    if (waited >= creation_patience)
        return std::nullopt;
    return std::min(wait, creation_patience - waited);
}

}  // namespace taviq::shell
