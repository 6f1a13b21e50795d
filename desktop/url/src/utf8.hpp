#pragma once

#include <string>
#include <string_view>

namespace taviq::url {

// Whether the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

// https://encoding.spec.whatwg.org/#utf-8-decode-without-bom, and encoded back to UTF-8: each
// ill-formed sequence becomes U+FFFD.
std::string replace_invalid_utf8(std::string_view bytes);

}  // namespace taviq::url
