#pragma once

// A small JSON reader for the conformance data: enough for the web-platform-tests files.

#include <expected>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace taviq::url::test {

struct Json;
using JsonArray = std::vector<Json>;
using JsonObject = std::map<std::string, Json, std::less<>>;

struct Json {
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>,
                 std::shared_ptr<JsonObject>>
        value;

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(value); }
    const std::string* string() const { return std::get_if<std::string>(&value); }
    const JsonArray* array() const {
        auto p = std::get_if<std::shared_ptr<JsonArray>>(&value);
        return p ? p->get() : nullptr;
    }
    const JsonObject* object() const {
        auto p = std::get_if<std::shared_ptr<JsonObject>>(&value);
        return p ? p->get() : nullptr;
    }
    // The member's value, or nullptr when this is not an object or has no such member.
    const Json* find(std::string_view key) const;
};

// Strings come out as UTF-8; a lone surrogate escape becomes U+FFFD, as a USVString conversion would.
std::expected<Json, std::string> parse_json(std::string_view text);

// The file read and parsed; the error says which file and why.
std::expected<Json, std::string> read_json_file(const std::string& path);

}  // namespace taviq::url::test
