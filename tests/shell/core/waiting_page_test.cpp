/*
 * Checks that the waiting page is made from an asset by putting the awaited address, escaped for
 * HTML, in place of its marker, and that there is no page when the asset cannot be had.
 */
#include "taviq/shell/waiting_page.hpp"

#include <gtest/gtest.h>

namespace taviq::shell {
namespace {

// Answers for one key alone, so asking for another asset would give no page. The page is captured
// by copy and outlives the argument.
AssetLookup serving(std::optional<std::string> page) {
    return [page](std::string_view key) { return key == "/waiting.html" ? page : std::nullopt; };
}

TEST(WaitingPage, LinksTheAddressItWaitsFor) {
    struct Case {
        const char* address;
        const char* page;
    };
    // The ampersand and the apostrophe become character references, while quotes and angle
    // brackets come out percent-encoded, so the address cannot end the href attribute.
    const Case cases[] = {
        {"https://orenvaltis.com/?taviqapp", "<a href=\"https://orenvaltis.com/?taviqapp\">again</a>"},
        {"https://orenvaltis.com/?a=1&b=2#it's",
         "<a href=\"https://orenvaltis.com/?a=1&amp;b=2#it&#39;s\">again</a>"},
        {"https://orenvaltis.com/?\"><script>",
         "<a href=\"https://orenvaltis.com/?%22%3E%3Cscript%3E\">again</a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(waiting_page(serving("<a href=\"{{ADDRESS}}\">again</a>"), *url::parse(c.address)), c.page);
    }
    EXPECT_EQ(waiting_page(serving("{{ADDRESS}} {{ADDRESS}}"), *url::parse("http://a.example/")),
              "http://a.example/ http://a.example/");
}

TEST(WaitingPage, IsNothingWithoutTheAsset) {
    EXPECT_EQ(waiting_page(serving(std::nullopt), *url::parse("http://a.example/")), std::nullopt);
    EXPECT_EQ(waiting_page(AssetLookup{}, *url::parse("http://a.example/")), std::nullopt);
}

}  // namespace
}  // namespace taviq::shell
