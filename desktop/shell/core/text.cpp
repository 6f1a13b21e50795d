#include "taviq/shell/text.hpp"

#include <cstdint>

namespace taviq::shell {
namespace {

constexpr char32_t replacement = 0xFFFD;

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void append_utf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

bool is_high_surrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// How a decoder found the code point it hands on.
enum class Found { Valid, Replaced };

// Calls emit(code point, found) for each code point of UTF-16 text; an unpaired surrogate is
// reported as U+FFFD, replaced.
template <class Emit>
void decode_utf16(std::u16string_view text, Emit emit) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            emit(0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00), Found::Valid);
            ++i;
        } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
            emit(replacement, Found::Replaced);
        } else {
            emit(char32_t{u}, Found::Valid);
        }
    }
}

// The UTF-8 decoder of the Encoding Standard: each maximal invalid subpart becomes one U+FFFD,
// reported to emit as replaced.
template <class Emit>
void decode_utf8(std::string_view bytes, Emit emit) {
    char32_t code_point = 0;
    int needed = 0;
    int seen = 0;
    std::uint8_t lower = 0x80;
    std::uint8_t upper = 0xBF;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (needed == 0) {
            if (byte <= 0x7F) {
                emit(char32_t{byte}, Found::Valid);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                needed = 1;
                code_point = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                if (byte == 0xE0)
                    lower = 0xA0;
                if (byte == 0xED)
                    upper = 0x9F;
                needed = 2;
                code_point = byte & 0xF;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                if (byte == 0xF0)
                    lower = 0x90;
                if (byte == 0xF4)
                    upper = 0x8F;
                needed = 3;
                code_point = byte & 0x7;
            } else {
                emit(replacement, Found::Replaced);
            }
            continue;
        }
        if (byte < lower || byte > upper) {
            code_point = 0;
            needed = seen = 0;
            lower = 0x80;
            upper = 0xBF;
            emit(replacement, Found::Replaced);
            --i;  // the byte starts over as the first of a new sequence
            continue;
        }
        lower = 0x80;
        upper = 0xBF;
        code_point = (code_point << 6) | (byte & 0x3F);
        if (++seen == needed) {
            emit(code_point, Found::Valid);
            code_point = 0;
            needed = seen = 0;
        }
    }
    if (needed != 0)
        emit(replacement, Found::Replaced);
}

}  // namespace

std::optional<std::string> utf16_to_utf8(std::u16string_view text) {
    std::string out;
    bool valid = true;
    decode_utf16(text, [&](char32_t c, Found found) {
        valid = valid && found == Found::Valid;
        append_utf8(out, c);
    });
    if (!valid)
        return std::nullopt;
    return out;
}

std::optional<std::u16string> utf8_to_utf16(std::string_view text) {
    std::u16string out;
    bool valid = true;
    decode_utf8(text, [&](char32_t c, Found found) {
        valid = valid && found == Found::Valid;
        append_utf16(out, c);
    });
    if (!valid)
        return std::nullopt;
    return out;
}

std::string utf16_to_utf8_lossy(std::u16string_view text) {
    std::string out;
    decode_utf16(text, [&](char32_t c, Found) { append_utf8(out, c); });
    return out;
}

std::u16string utf8_to_utf16_lossy(std::string_view bytes) {
    std::u16string out;
    decode_utf8(bytes, [&](char32_t c, Found) { append_utf16(out, c); });
    return out;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    decode_utf8(bytes, [&](char32_t c, Found) { append_utf8(out, c); });
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    bool valid = true;
    decode_utf8(bytes, [&](char32_t, Found found) { valid = valid && found == Found::Valid; });
    return valid;
}

}  // namespace taviq::shell
