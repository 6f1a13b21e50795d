#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// How a run of code points ends: at a delimiter of its state. On the way, code points in the run's
// percent-encode set are encoded.
class Run {
public:
    constexpr Run(const Delimiters& delimiters, const EncodeSet& encode_set) {
        for (int b = 0; b < 256; ++b) {
            auto c = static_cast<char>(b);
            kind_[b] = delimiters.contains(c) ? ends : encode_set.contains(c) ? encoded : kept;
        }
    }

    // Appends the run from `from` on to out and returns the index of its delimiter, or the input's size.
    std::size_t append(std::string& out, std::string_view input, std::size_t from) const {
        std::size_t start = from;
        for (std::size_t i = from; i < input.size(); ++i) {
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
inline constexpr Run special_path_run(Delimiters("/?#\\"), path_set);
inline constexpr Run special_query_run(Delimiters("#"), special_query_set);
inline constexpr Run fragment_run(Delimiters(""), fragment_set);

}  // namespace taviq::url
