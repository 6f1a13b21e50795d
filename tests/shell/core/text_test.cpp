/*
 * Checks the conversions between UTF-16 and UTF-8 in their strict and lossy forms against each
 * other. The strict form answers with an empty optional on malformed input, while the lossy one
 * puts U+FFFD in place of what it cannot convert.
 */
#include "taviq/shell/text.hpp"

#include <gtest/gtest.h>

namespace taviq::shell {
namespace {

TEST(Utf16ToUtf8, ConvertsEveryPlaneAndReplacesUnpairedSurrogates) {
    struct Case {
        std::u16string in;
        std::string lossy;
        bool valid;
    };
    // Surrogates in the wrong order give two replacements. In D83D D83D DE00 the first unit is
    // unpaired, and the second pairs with DE00 to make U+1F600.
    const Case cases[] = {
        {u"", "", true},
        {u"C:\\Users\\J\u00f6rg", "C:\\Users\\J\xc3\xb6rg", true},
        {u"\u20ac\U0001F600", "\xe2\x82\xac\xf0\x9f\x98\x80", true},
        {std::u16string{u'a', 0xD800, u'b'},
         "a\xef\xbf\xbd"
         "b",
         false},
        {std::u16string{0xDC00, 0xD83D}, "\xef\xbf\xbd\xef\xbf\xbd", false},
        {std::u16string{0xD83D, 0xD83D, 0xDE00}, "\xef\xbf\xbd\xf0\x9f\x98\x80", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16_to_utf8_lossy(c.in), c.lossy);
        EXPECT_EQ(utf16_to_utf8(c.in).has_value(), c.valid);
        // The way back is tried for valid input alone, since the strict conversion has no value to
        // dereference otherwise.
        if (c.valid) {
            EXPECT_EQ(utf8_to_utf16(*utf16_to_utf8(c.in)), c.in);
        }
    }
}

TEST(Utf8Lossy, ReplacesEachMaximalInvalidSubpart) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string r = "\xef\xbf\xbd";
    // An encoded surrogate gives three replacements because A0 cannot follow ED: ED ends there as
    // one bad part, then A0 and 80 are one each. Literals are split where a hex escape would
    // swallow the next character.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xc3\xb6", "\xc3\xb6"},
        {"\xff", r},
        {"\xc3", r},      // truncated at the end
        {"\xe2\x82", r},  // one replacement for the whole truncated sequence
        {"\xe2\x82"
         "a",
         r + "a"},                            // the interrupting byte is kept
        {"\xed\xa0\x80", r + r + r},          // an encoded surrogate
        {"\xc0\xaf", r + r},                  // an overlong form
        {"\xf4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\xf0\x9f\x98\x80"
         "\x80",
         "\xf0\x9f\x98\x80" + r},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_lossy(c.in), c.out) << c.in;
        EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out) << c.in;
        EXPECT_EQ(utf8_to_utf16(c.in).has_value(), c.in == c.out) << c.in;
        // The expected text is itself valid UTF-8, so the strict conversion of it has a value.
        EXPECT_EQ(utf8_to_utf16_lossy(c.in), *utf8_to_utf16(c.out)) << c.in;
    }
}

}  // namespace
}  // namespace taviq::shell
