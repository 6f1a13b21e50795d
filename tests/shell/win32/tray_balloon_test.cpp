// The text of a notification from the tray icon, cut to the fields of NOTIFYICONDATAW.

#include <gtest/gtest.h>

#include <string>

#include "win32/tray_balloon.hpp"

namespace taviq::shell::win32 {
namespace {

// The room counts UTF-16 units and includes the ellipsis: "hello!" in 5 keeps four letters and the
// mark. With "abc" and a pair, a fourth unit would split the pair, so the result is one unit short
// of its room. A carriage return becomes a space, while the line feed stays.
TEST(TrayBalloon, TextIsCutWithinItsRoomAndNeverInsideACharacter) {
    struct Case {
        const char* name;
        std::wstring text;
        std::size_t room;
        std::wstring cut;
    } cases[] = {
        {"short enough", L"hello", 5, L"hello"},
        {"one too long", L"hello!", 5, L"hell\u2026"},
        {"a pair of surrogates at the cut", L"abc\U0001F600def", 5, L"abc\u2026"},
        {"a pair of surrogates before the cut", L"ab\U0001F600def", 5, L"ab\U0001F600\u2026"},
        {"control characters shown as spaces, line breaks kept", L"a\tb\r\nc\x1b", 10, L"a b \nc "},
        {"markup is text", L"<b>x</b>", 10, L"<b>x</b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cut_to(c.text, c.room), c.cut) << c.name;
}

// A title without a body moves into the text, so an empty text means there is nothing to show at
// all.
TEST(TrayBalloon, ATitleAloneBecomesTheText) {
    EXPECT_EQ(balloon_text(L"Title", L"Body"), (BalloonText{L"Title", L"Body"}));
    EXPECT_EQ(balloon_text(L"Title", L""), (BalloonText{L"", L"Title"}));
    EXPECT_EQ(balloon_text(L"", L""), (BalloonText{L"", L""}));
}

}  // namespace
}  // namespace taviq::shell::win32
