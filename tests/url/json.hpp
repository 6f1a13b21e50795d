#pragma once

// A small JSON reader for the conformance data: enough for the web-platform-tests files.

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace taviq::url::test {

// NOTE: arrays and objects are held in vectors rather than shared pointers, whose type_info comparison
// mingw-w64's static libstdc++ defines a second time in C++23 mode.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    bool is_null() const { return kind == Kind::Null; }
    bool is_true() const { return kind == Kind::Bool && boolean; }
    const std::string* string() const { return kind == Kind::String ? &text : nullptr; }
    const std::vector<Json>* array() const { return kind == Kind::Array ? &items : nullptr; }
    // The member's value, or nullptr when this is not an object or has no such member.
    const Json* find(std::string_view key) const;

    static Json of(std::string value) {
        Json json;
        json.kind = Kind::String;
        json.text = std::move(value);
        return json;
    }
};

// Strings come out as UTF-8; a lone surrogate escape becomes U+FFFD, as a USVString conversion would.
std::expected<Json, std::string> parse_json(std::string_view text);

// The file read and parsed; the error says which file and why.
std::expected<Json, std::string> read_json_file(const std::string& path);

}  // namespace taviq::url::test
