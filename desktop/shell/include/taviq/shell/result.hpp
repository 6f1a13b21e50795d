#pragma once

#include <expected>
#include <string>
#include <utility>

namespace taviq::shell {

// A failed platform operation, with the description that start-up prints.
struct Error {
    std::string message;
};

template <class T = void>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> failure(std::string message) {
    return std::unexpected(Error{std::move(message)});
}

}  // namespace taviq::shell
