#pragma once

#include <mutex>
#include <optional>
#include <utility>

#include "taviq/shell/system.hpp"

namespace taviq {

// Since when the main window has been out of sight: nothing, or a reading of the monotonic clock.
// Application-wide; the lock is held for one store or one read-and-clear and nothing else.
class Hidden {
public:
    explicit Hidden(std::optional<shell::Instant> since) : since_(since) {}

    void store(std::optional<shell::Instant> since) {
        std::lock_guard lock(mutex_);
        since_ = since;
    }
    std::optional<shell::Instant> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(since_, std::nullopt);
    }

private:
    std::mutex mutex_;
    std::optional<shell::Instant> since_;
};

}  // namespace taviq
