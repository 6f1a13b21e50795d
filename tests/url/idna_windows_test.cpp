// The IDNA fallback of Windows systems without ICU (before Windows 10 1903), called directly:
// under Wine the prefix has icu.dll, so the URL parser itself never takes this path.

#include "idna_windows.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace taviq::url {
namespace {

TEST(WindowsIdnFallback, AnswersLowerCasedAsciiOrNothing) {
    struct Case {
        std::string domain;
        std::optional<std::string> ascii;
    };
    const Case cases[] = {
        {"example.com", "example.com"},
        {"EXAMPLE.Com", "example.com"},
        {"b\u00fccher.de", "xn--bcher-kva.de"},
        {"B\u00dcCHER.DE", "xn--bcher-kva.de"},
        {"\u4f8b\u3048.\u30c6\u30b9\u30c8", "xn--r8jz45g.xn--zckzah"},
        {std::string(60, 'a') + "\u00fc.de", std::nullopt},  // a label longer than 63 once encoded
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain);
        EXPECT_EQ(windows_idn_to_ascii(c.domain), c.ascii);
    }
}

}  // namespace
}  // namespace taviq::url
