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
        {"b\xc3\xbc" "cher.de", "xn--bcher-kva.de"},
        {"B\xc3\x9c" "CHER.DE", "xn--bcher-kva.de"},
        {"\xe4\xbe\x8b\xe3\x81\x88.\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88", "xn--r8jz45g.xn--zckzah"},
        {std::string(60, 'a') + "\xc3\xbc.de", std::nullopt},  // a label longer than 63 once encoded
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain);
        EXPECT_EQ(windows_idn_to_ascii(c.domain), c.ascii);
    }
}

}  // namespace
}  // namespace taviq::url
