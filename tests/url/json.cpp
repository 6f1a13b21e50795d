/*
 * Turns JSON text into a tree of Json values by recursive descent. A Reader walks the text once
 * with a single byte position: parse_value looks at the next character and hands over to the
 * array, object or string parser, which leaves the position just after what it read. The first
 * error ends the parse and travels up unchanged through the std::expected results. read_json_file
 * loads a whole file, runs the same parser and puts the path before the error.
 */
#include "json.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace taviq::url::test {

namespace {

// Holds a view of the text, so the text must outlive the reader. Serves for one document, since
// the position is not reset.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Exactly one value may stand in the text, with white space around it: "1 2" fails with "text
    // after the value at byte 2".
    std::expected<Json, std::string> document() {
        auto value = parse_value(0);
        if (!value)
            return value;
        skip_space();
        if (pos_ != text_.size())
            return fail("text after the value");
        return value;
    }

private:
    // Reports where reading stopped, which can be just past the culprit: for an unknown escape the
    // position has already moved beyond its letter.
    std::unexpected<std::string> fail(std::string_view what) const {
        return std::unexpected("JSON: " + std::string(what) + " at byte " + std::to_string(pos_));
    }

    void skip_space() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // Moves on a match and otherwise leaves the position alone, so callers can try one word after
    // another.
    bool consume(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    std::expected<Json, std::string> parse_value(int depth) {
        // Bounds the recursion, so deeply nested input gives an error instead of exhausting the
        // stack. The outermost value has depth 0, so 65 levels pass and the 66th fails.
        if (depth > 64)
            return fail("nesting too deep");
        skip_space();
        if (pos_ >= text_.size())
            return fail("unexpected end");
        char c = text_[pos_];
        if (c == '{')
            return parse_object(depth);
        if (c == '[')
            return parse_array(depth);
        if (c == '"') {
            auto s = parse_string();
            if (!s)
                return std::unexpected(s.error());
            return Json::of(std::move(*s));
        }
        Json json;
        if (consume("null"))
            return json;
        // Set ahead of the test: if "true" does not match, boolean is left false, which is already
        // right for "false". When neither matches, the kind is put back below.
        json.kind = Json::Kind::Bool;
        json.boolean = consume("true");
        if (json.boolean || consume("false"))
            return json;
        json.kind = Json::Kind::Null;
        if (c == '-' || (c >= '0' && c <= '9')) {
            // strtod needs a terminated string, which a view into the text is not, so the
            // characters are copied first.
            std::string number;
            while (pos_ < text_.size() &&
                   std::string_view("+-.eE0123456789").find(text_[pos_]) != std::string_view::npos)
                number += text_[pos_++];
            json.kind = Json::Kind::Number;
            json.number = std::strtod(number.c_str(), nullptr);
            return json;
        }
        return fail("unexpected character");
    }

    std::expected<Json, std::string> parse_array(int depth) {
        Json array;
        array.kind = Json::Kind::Array;
        ++pos_;
        skip_space();
        // The empty array is settled before the loop. Inside it a value must follow each comma, so
        // "[1,]" fails at the bracket.
        if (consume("]"))
            return array;
        for (;;) {
            auto item = parse_value(depth + 1);
            if (!item)
                return item;
            array.items.push_back(std::move(*item));
            skip_space();
            if (consume("]"))
                return array;
            if (!consume(","))
                return fail("expected , or ]");
        }
    }

    std::expected<Json, std::string> parse_object(int depth) {
        Json object;
        object.kind = Json::Kind::Object;
        ++pos_;
        skip_space();
        if (consume("}"))
            return object;
        for (;;) {
            skip_space();
            if (pos_ >= text_.size() || text_[pos_] != '"')
                return fail("expected a key");
            auto key = parse_string();
            if (!key)
                return std::unexpected(key.error());
            skip_space();
            if (!consume(":"))
                return fail("expected :");
            auto item = parse_value(depth + 1);
            if (!item)
                return item;
            // Members keep their order in the text, and a repeated key is stored again; find then
            // returns the first.
            object.members.emplace_back(std::move(*key), std::move(*item));
            skip_space();
            if (consume("}"))
                return object;
            if (!consume(","))
                return fail("expected , or }");
        }
    }

    // Expects a code point up to 0x10FFFF that is not a surrogate. The lead byte carries the high
    // bits and each following byte six more: 0xE9 becomes 0xC3 0xA9.
    static void append_utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Writes the result on success alone. A bad digit leaves the position after that digit, so a
    // caller that wants to go on must restore it.
    bool hex4(std::uint32_t* out) {
        if (pos_ + 4 > text_.size())
            return false;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<std::uint32_t>(c - '0');
            else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                value |= static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
            else
                return false;
        }
        *out = value;
        return true;
    }

    std::expected<std::string, std::string> parse_string() {
        // Skips the opening quote, which the caller has already seen.
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= text_.size())
                return fail("unterminated string");
            char c = text_[pos_++];
            if (c == '"')
                return out;
            if (c != '\\') {
                // Bytes outside escapes are copied as they are, so UTF-8 in the text passes
                // through unchanged.
                out += c;
                continue;
            }
            if (pos_ >= text_.size())
                return fail("unterminated escape");
            char e = text_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t cp = 0;
                    if (!hex4(&cp))
                        return fail("bad \\u escape");
                    if (cp >= 0xD800 && cp <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
                        std::size_t save = pos_;
                        pos_ += 2;
                        std::uint32_t low = 0;
                        if (hex4(&low) && low >= 0xDC00 && low <= 0xDFFF) {
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            pos_ = save;
                        }
                    }
                    // Also catches a low surrogate that comes first. It must precede append_utf8,
                    // as surrogates have no valid UTF-8 form.
                    if (cp >= 0xD800 && cp <= 0xDFFF)
                        cp = 0xFFFD;
                    append_utf8(out, cp);
                    break;
                }
                default:
                    return fail("unknown escape");
            }
        }
    }

    std::string_view text_;
    // Never passes the end of text_, which substr relies on: it throws for a start beyond the end.
    std::size_t pos_ = 0;
};

}  // namespace

// The pointer leads into this object's own members, so it lasts until they change or the object
// goes away. Values of other kinds have no members and give nullptr.
const Json* Json::find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

std::expected<Json, std::string> parse_json(std::string_view text) {
    return Reader(text).document();
}

std::expected<Json, std::string> read_json_file(const std::string& path) {
    // Binary mode keeps line endings untranslated, so the byte positions in errors match the file
    // on Windows too.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::unexpected("cannot read " + path);
    std::stringstream content;
    content << file.rdbuf();
    // The temporary string may go after this line, because the parsed tree holds copies of its
    // text.
    auto json = parse_json(content.str());
    if (!json)
        return std::unexpected(path + ": " + json.error());
    return json;
}

}  // namespace taviq::url::test
