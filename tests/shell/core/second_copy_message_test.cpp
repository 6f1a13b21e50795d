/*
 * Checks what a second copy of the program and the running one must agree on: the names derived
 * from the identifier, and the payload that carries the working directory and arguments. Encoding
 * turns UTF-16 into UTF-8 pieces separated by NUL, the directory first. Decoding picks its rules
 * by the layout number, with an older bar-separated layout also understood and unknown numbers
 * rejected.
 */
#include "taviq/shell/second_copy_message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviq::shell {
namespace {

// Takes the length from the view, so NULs inside a std::string survive; a bare literal would end
// at its first NUL.
std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(SecondCopyNames, AppendTheSuffixesToTheIdentifier) {
    const auto names = second_copy_names("com.orenvaltis.taviq");
    EXPECT_EQ(names.mutex, u"com.orenvaltis.taviq-sim");
    EXPECT_EQ(names.window_class, u"com.orenvaltis.taviq-sic");
    EXPECT_EQ(names.window_title, u"com.orenvaltis.taviq-siw");
}

TEST(SecondCopyPayload, RoundTripsTheDirectoryAndArguments) {
    struct Case {
        const char* name;
        std::u16string directory;
        std::vector<std::u16string> arguments;
        std::string payload;
        std::string decoded_directory;
        std::vector<std::string> decoded_arguments;
    };
    // Payloads with NULs need their length spelled out: 7 + 1 + 12 + 1 + 8 = 29 in the first case.
    // Each separator starts an argument, so two NULs alone mean an empty directory and two empty
    // arguments, while no NUL means no arguments. An unpaired surrogate becomes U+FFFD, so that
    // case does not come back as it was sent.
    const Case cases[] = {
        {"ascii",
         u"C:\\work",
         {u"C:\\taviq.exe", u"--hidden"},
         std::string("C:\\work\0C:\\taviq.exe\0--hidden", 29),
         "C:\\work",
         {"C:\\taviq.exe", "--hidden"}},
        {"non-ascii and non-bmp",
         u"C:\\J\u00f6rg",
         {u"\U0001F3E0"},
         std::string("C:\\J\xc3\xb6rg\0\xf0\x9f\x8f\xa0", 13),
         "C:\\J\xc3\xb6rg",
         {"\xf0\x9f\x8f\xa0"}},
        {"unpaired surrogates",
         std::u16string{u'd', 0xD800},
         {std::u16string{0xDFFF}},
         std::string("d\xef\xbf\xbd\0\xef\xbf\xbd", 8),
         "d\xef\xbf\xbd",
         {"\xef\xbf\xbd"}},
        {"directory only", u"C:\\work", {}, "C:\\work", "C:\\work", {}},
        {"unreadable directory", u"", {u"taviq.exe"}, std::string("\0taviq.exe", 10), "", {"taviq.exe"}},
        {"empty pieces", u"", {u"", u""}, std::string("\0\0", 2), "", {"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string payload = encode_second_copy_payload(c.directory, c.arguments);
        EXPECT_EQ(payload, c.payload);
        const auto message = decode_second_copy_payload(second_copy_layout, bytes(payload));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->working_directory, c.decoded_directory);
        EXPECT_EQ(message->arguments, c.decoded_arguments);
    }
}

TEST(SecondCopyPayload, DecodesTheBarSeparatedLayoutUpToTheFirstNul) {
    struct Case {
        std::string payload;
        std::string directory;
        std::vector<std::string> arguments;
    };
    // The text is cut at the first NUL and only then split at the bars. "|ignored" is therefore
    // lost, and a leading NUL leaves an empty directory without arguments although more bytes
    // follow.
    const Case cases[] = {
        {"C:\\work|taviq.exe|--hidden", "C:\\work", {"taviq.exe", "--hidden"}},
        {std::string("C:\\work|a\0|ignored", 18), "C:\\work", {"a"}},
        {std::string("\0C:\\work|a", 10), "", {}},
        {"||", "", {"", ""}},
        {"C:\\work", "C:\\work", {}},
    };
    for (const auto& c : cases) {
        const auto message = decode_second_copy_payload(second_copy_legacy_layout, bytes(c.payload));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->working_directory, c.directory);
        EXPECT_EQ(message->arguments, c.arguments);
    }
}

TEST(SecondCopyPayload, ReplacesInvalidUtf8AndIgnoresUnknownLayouts) {
    // The lone 0xff and the unfinished sequence 0xc3 each become one U+FFFD, and the NUL between
    // them still separates directory and argument.
    const auto message = decode_second_copy_payload(second_copy_layout, bytes(std::string("\xff\0a\xc3", 4)));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->working_directory, "\xef\xbf\xbd");
    EXPECT_EQ(message->arguments, std::vector<std::string>{"a\xef\xbf\xbd"});

    // The payload itself is one the older layout accepts, so it is the number alone that causes
    // the rejection.
    for (std::uint64_t layout : {0ull, 0x605ull, 0x608ull, 0x1607ull}) {
        EXPECT_FALSE(decode_second_copy_payload(layout, bytes("C:\\work")));
    }
}

}  // namespace
}  // namespace taviq::shell
