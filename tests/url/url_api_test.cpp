// What the program relies on beyond the conformance data: origins and their identity, the query
// setter on a start address, and input that is not well-formed UTF-8.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "taviq/url/origin.hpp"
#include "taviq/url/url.hpp"

namespace taviq::url {
namespace {

// A text that does not parse is recorded as a failure and yields an empty Url, so the remaining
// checks still run instead of dereferencing an error.
Url parsed(std::string_view text) {
    auto url = parse(text);
    EXPECT_TRUE(url) << text;
    return url ? *url : Url{};
}

TEST(Origin, EqualityOfTupleOrigins) {
    const Origin home = origin_of(parsed("https://orenvaltis.com/"));
    struct Case {
        const char* target;
        bool same;
    };
    // Path, query, fragment and credentials play no part, while scheme, host and port must all
    // agree. The wss row has the same host and the same default port, 443, so the scheme alone
    // sets it apart. A blob address takes the origin of the address inside it.
    const Case cases[] = {
        {"https://orenvaltis.com/read/?from=room#x", true},
        {"https://orenvaltis.com:443/", true},
        {"HTTPS://OrenValtis.COM", true},
        {"https://user:pw@orenvaltis.com/", true},
        {"blob:https://orenvaltis.com/0c1f", true},
        {"http://orenvaltis.com/", false},
        {"https://orenvaltis.com:8443/", false},
        {"https://www.orenvaltis.com/", false},
        {"wss://orenvaltis.com/", false},
        {"blob:http://orenvaltis.com/0c1f", false},
        {"about:blank", false},
        {"data:text/html,x", false},
        {"file:///C:/room", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(origin_of(parsed(c.target)) == home, c.same) << c.target;
}

TEST(Origin, HostKindsCompareByValue) {
    // An IPv4 address written in another form is the same host; a domain spelling the same text is not.
    EXPECT_EQ(origin_of(parsed("http://127.0.0.1:8080/")), origin_of(parsed("http://0x7f.1:8080/x")));
    // Both spellings are the same IPv6 address, and the written port 80 is the default for http.
    EXPECT_EQ(origin_of(parsed("http://[0:0::1]/")), origin_of(parsed("http://[::1]:80/")));
    EXPECT_FALSE(Origin::tuple("http", Host{Domain{"127.0.0.1"}}, 80) ==
                 origin_of(parsed("http://127.0.0.1/")));
    // The scheme's default port counts whether or not it is written.
    EXPECT_EQ(Origin::tuple("https", Host{Domain{"orenvaltis.com"}}, 443),
              Origin::tuple("https", Host{Domain{"orenvaltis.com"}}, std::nullopt));
}

// An opaque origin has an identity instead of a value: a copy shares it, but asking the same Url
// again makes a new one.
TEST(Origin, OpaqueOriginsEqualOnlyThemselves) {
    const Url about = parsed("about:blank");
    const Origin first = origin_of(about);
    const Origin copy = first;
    EXPECT_TRUE(first.is_opaque());
    EXPECT_EQ(first, copy);
    EXPECT_FALSE(first == origin_of(about));
    EXPECT_FALSE(Origin::opaque() == Origin::opaque());
    // An ftp address inside a blob lends it no tuple origin, so these two are opaque and differ
    // although their text is the same.
    EXPECT_FALSE(origin_of(parsed("blob:ftp://x/")) == origin_of(parsed("blob:ftp://x/")));
}

// A default port is left out and any other is written, so 443 disappears for https while 444
// stays. An opaque origin is written as "null".
TEST(Origin, Serialization) {
    EXPECT_EQ(origin_of(parsed("https://orenvaltis.com:443/a")).serialize(), "https://orenvaltis.com");
    EXPECT_EQ(origin_of(parsed("http://[::1]:8080/")).serialize(), "http://[::1]:8080");
    EXPECT_EQ(origin_of(parsed("blob:https://orenvaltis.com:444/x")).serialize(), "https://orenvaltis.com:444");
    EXPECT_EQ(origin_of(parsed("data:,x")).serialize(), "null");
    EXPECT_EQ(Origin::tuple("https", Host{Domain{"a.b"}}, 443).serialize(), "https://a.b");
}

TEST(SetSearch, StartAddressKeepsPathAndFragment) {
    Url home = parsed("https://orenvaltis.com/deep/page?old=1#part");
    // The question mark is optional in the argument: this value has none and the next one does,
    // yet both give a query with a single one.
    home.set_search("taviqapp");
    EXPECT_EQ(home.href(), "https://orenvaltis.com/deep/page?taviqapp#part");
    // The "#" is encoded as %23, since left bare it would begin a fragment and cut the query
    // short.
    home.set_search("?a b#c");
    EXPECT_EQ(home.href(), "https://orenvaltis.com/deep/page?a%20b%23c#part");
    // An empty value removes the query altogether, so not even a bare "?" remains in the address.
    home.set_search("");
    EXPECT_EQ(home.href(), "https://orenvaltis.com/deep/page#part");
    EXPECT_FALSE(home.query());
}

TEST(Parse, IllFormedUtf8IsReadAsReplacementCharacters) {
    struct Case {
        std::string input;
        const char* href;
    };
    // %EF%BF%BD is U+FFFD in percent-encoded UTF-8. A sequence cut short gives one replacement,
    // not one for each byte: \xE2\x82 yields a single one. In \xC3\x28 the second byte cannot
    // continue the first, so it survives as "(".
    const Case cases[] = {
        {"https://orenvaltis.com/\xFF", "https://orenvaltis.com/%EF%BF%BD"},
        {"https://orenvaltis.com/?\xE2\x82", "https://orenvaltis.com/?%EF%BF%BD"},
        {"https://orenvaltis.com/#\xC3\x28", "https://orenvaltis.com/#%EF%BF%BD("},
        {"sc:\xF0\x9F\x98", "sc:%EF%BF%BD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.input).href(), c.href);
    // A percent-encoded ill-formed sequence in a host decodes to U+FFFD, which UTS #46 rejects.
    auto host = parse("https://a%FFb/");
    // Must stop the test here, because error() may not be called on a result that holds a value.
    ASSERT_FALSE(host);
    EXPECT_EQ(name(host.error()), "domain-to-ASCII");
}

// A null pointer is accepted as a missing address and gives the same answer as text that does not
// parse.
TEST(ParseAddress, AMissingOrUnparsableAddressIsNothing) {
    struct Case {
        const char* address;
        const char* href;  // null: nothing
    };
    const Case cases[] = {
        {nullptr, nullptr},
        {"", nullptr},
        {"no scheme", nullptr},
        {"https://a b/", nullptr},
        {"HTTPS://OrenValtis.COM", "https://orenvaltis.com/"},
        {"about:blank", "about:blank"},
    };
    for (const auto& c : cases) {
        const auto address = parse_address(c.address);
        // Both sides become optional strings, so one comparison covers an absent address as well
        // as a differing one. The null check on c.href is needed because a std::string cannot be
        // built from a null pointer.
        EXPECT_EQ(address ? std::optional<std::string>(address->href()) : std::nullopt,
                  c.href ? std::optional<std::string>(c.href) : std::nullopt)
            << (c.address ? c.address : "(null)");
    }
}

TEST(IsWeb, OnlyHttpAndHttpsAreOnTheWeb) {
    struct Case {
        const char* address;
        bool web;
    };
    // The httpx row would catch a test that merely looks for "http" at the start, and the
    // upper-case row one that compares the scheme as typed.
    const Case cases[] = {
        {"https://orenvaltis.com/", true}, {"http://127.0.0.1:8080/", true}, {"HTTP://a.example/", true},
        {"wss://orenvaltis.com/", false},  {"ftp://a.example/", false},      {"about:blank", false},
        {"data:text/html,x", false},       {"file:///C:/room", false},       {"mailto:a@b.example", false},
        {"httpx://a.example/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_web(parsed(c.address)), c.web) << c.address;
}

}  // namespace
}  // namespace taviq::url
