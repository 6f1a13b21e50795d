#pragma once

#include <expected>
#include <string>
#include <utility>

namespace taviq::shell {

// A failed platform operation: the description that start-up prints, and what kind of failure it
// was, for the callers whose rule depends on it (start at login falls back on access denied).
struct Error {
    enum class Kind { InputOutput, AccessDenied, NotFound, Platform };
    std::string message;
    Kind kind = Kind::Platform;
};

template <class T = void>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> failure(std::string message) {
    return std::unexpected(Error{std::move(message)});
}

inline std::unexpected<Error> failure(Error::Kind kind, std::string message) {
    return std::unexpected(Error{std::move(message), kind});
}

// Passes a failed result's error up unchanged: `if (!made) return pass_up(made);`.
template <class T, class E>
std::unexpected<E> pass_up(const std::expected<T, E>& failed) {
    return std::unexpected(failed.error());
}

// The error as a line says it: an input/output error names its kind before the message.
inline std::string describe(const Error& error) {
    return error.kind == Error::Kind::InputOutput ? "input/output error: " + error.message : error.message;
}

}  // namespace taviq::shell
