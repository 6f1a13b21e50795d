#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "percent_encoding.hpp"

namespace taviq::url {

// A set of ASCII code points that a state looks for, as a table over bytes.
class Delimiters {
public:
    constexpr explicit Delimiters(std::string_view code_points) {
        for (char c : code_points)
            table_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool contains(char c) const { return table_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> table_{};
};

// The index of the first byte from `from` on that is a C0 control, space, DEL, non-ASCII or one of the
// listed code points, or the input's size. Sixteen bytes at a time where the processor has SSE2.
template <char... listed>
std::size_t find_notable(std::string_view input, std::size_t from) {
    const std::size_t size = input.size();
#if defined(__SSE2__)
    if (size >= 16) {
        auto notable = [](const char* p) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // Compared as signed bytes, everything from 0x80 up is below the space too.
            __m128i found = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x21)),
                                         _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
            ((found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(listed)))), ...);
            return static_cast<unsigned>(_mm_movemask_epi8(found));
        };
        for (; from + 16 <= size; from += 16)
            if (unsigned bits = notable(input.data() + from))
                return from + static_cast<unsigned>(std::countr_zero(bits));
        if (from == size)
            return size;
        // The last sixteen bytes, of which those before `from` are already seen.
        const unsigned bits = notable(input.data() + size - 16) >> (16 - (size - from));
        return bits != 0 ? from + static_cast<unsigned>(std::countr_zero(bits)) : size;
    }
#endif
    for (; from < size; ++from) {
        const auto byte = static_cast<unsigned char>(input[from]);
        if (byte <= 0x20 || byte >= 0x7F || ((input[from] == listed) || ...))
            return from;
    }
    return size;
}

// Appends text with ASCII upper-case letters lower-cased.
inline void append_ascii_lower_case(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    const std::size_t size = start + text.size();
    // NOTE: GCC 12's library passes the grown capacity to the operation when it reallocates, not the
    // size asked for; so the size is returned as computed here.
    out.resize_and_overwrite(size, [&](char* p, std::size_t) {
        char* q = p + start;
        std::size_t i = 0;
#if defined(__SSE2__)
        for (; i + 16 <= text.size(); i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            // 'A' to 'Z' moved to the bottom of the signed bytes, where one comparison finds them.
            const __m128i upper =
                _mm_cmplt_epi8(_mm_sub_epi8(bytes, _mm_set1_epi8('A' - 128)), _mm_set1_epi8(-128 + 26));
            const __m128i lower = _mm_or_si128(bytes, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(q + i), lower);
        }
#endif
        for (; i < text.size(); ++i) {
            const char c = text[i];
            q[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        return size;
    });
}

// How a run of code points ends: at a delimiter of its state. On the way, code points in the run's
// percent-encode set are encoded. The listed code points are the printable ASCII ones among both, so
// that the stretches between them are copied whole.
template <char... listed>
class Run {
public:
    constexpr Run(const Delimiters& delimiters, const EncodeSet& encode_set) {
        for (int b = 0; b < 256; ++b) {
            auto c = static_cast<char>(b);
            kind_[b] = delimiters.contains(c) ? ends : encode_set.contains(c) ? encoded : kept;
            // A printable code point that the run does not simply keep must be listed; in a constant
            // expression, this throw is a compile-time error.
            if (b > 0x20 && b < 0x7F && kind_[b] != kept && ((c != listed) && ...))
                throw "a delimiter or encoded code point is not listed";
        }
    }

    // Appends the run from `from` on to out and returns the index of its delimiter, or the input's size.
    std::size_t append(std::string& out, std::string_view input, std::size_t from) const {
        std::size_t start = from;
        for (std::size_t i = find_notable<listed...>(input, from); i < input.size();
             i = find_notable<listed...>(input, i + 1)) {
            std::uint8_t kind = kind_[static_cast<unsigned char>(input[i])];
            if (kind == kept)
                continue;
            out.append(input.data() + start, i - start);
            if (kind == ends)
                return i;
            percent_encode_byte(out, static_cast<unsigned char>(input[i]));
            start = i + 1;
        }
        out.append(input.data() + start, input.size() - start);
        return input.size();
    }

private:
    static constexpr std::uint8_t kept = 0, encoded = 1, ends = 2;
    std::array<std::uint8_t, 256> kind_{};
};

// The runs of the path, query and fragment states of special URLs, which the fast path takes too.
inline constexpr Run<'/', '?', '#', '\\', '"', '<', '>', '^', '`', '{', '}'> special_path_run(
    Delimiters("/?#\\"), path_set);
inline constexpr Run<'#', '"', '<', '>', '\''> special_query_run(Delimiters("#"), special_query_set);
inline constexpr Run<'"', '<', '>', '`'> fragment_run(Delimiters(""), fragment_set);

}  // namespace taviq::url
