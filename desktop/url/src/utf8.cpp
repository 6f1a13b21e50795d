/*
 * Checks bytes for well-formed UTF-8 or repairs them. Both public functions walk the input with
 * sequence_length, which judges one sequence at a time and needs a nonempty view: the check stops
 * at the first error, the repair writes U+FFFD and goes on.
 */
#include "utf8.hpp"

namespace taviq::url {

namespace {

// The length of the well-formed sequence at the start of bytes, or 0 where the WHATWG UTF-8 decoder
// reports an error; *consumed is then the length of the maximal subpart it replaces by one U+FFFD.
std::size_t sequence_length(std::string_view bytes, std::size_t* consumed) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    unsigned char first = byte(0);
    std::size_t needed = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (first < 0x80) {
        return 1;
    } else if (first >= 0xC2 && first <= 0xDF) {
        needed = 1;
    } else if (first >= 0xE0 && first <= 0xEF) {
        needed = 2;
        // The second byte's range is narrowed to rule out overlong forms (E0, F0), surrogates (ED)
        // and code points above U+10FFFF (F4).
        if (first == 0xE0)
            lower = 0xA0;
        if (first == 0xED)
            upper = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        needed = 3;
        if (first == 0xF0)
            lower = 0x90;
        if (first == 0xF4)
            upper = 0x8F;
    } else {
        *consumed = 1;
        return 0;
    }
    std::size_t i = 1;
    for (; i <= needed; ++i) {
        // Only the bytes before the offending one are consumed, since that one may start a
        // sequence itself: E2 82 41 gives consumed 2, so one U+FFFD and then "A".
        if (i >= bytes.size() || byte(i) < lower || byte(i) > upper) {
            *consumed = i;
            return 0;
        }
        lower = 0x80;
        upper = 0xBF;
    }
    return i;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t consumed = 0;
        std::size_t length = sequence_length(bytes.substr(i), &consumed);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string replace_invalid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t consumed = 0;
        std::size_t length = sequence_length(bytes.substr(i), &consumed);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // On an error consumed is at least 1, so the loop advances.
            i += consumed;
        } else {
            out.append(bytes, i, length);
            i += length;
        }
    }
    return out;
}

}  // namespace taviq::url
