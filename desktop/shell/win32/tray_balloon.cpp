/*
 * Turns a notification's title and body into the strings of a tray balloon: balloon_text chooses
 * the field for each and cut_to fits it there.
 */
#include "win32/tray_balloon.hpp"

#include <windows.h>

#include <shellapi.h>

namespace taviq::shell::win32 {

namespace {

constexpr wchar_t ellipsis = L'\u2026';

bool is_high_surrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

std::wstring cut_to(std::wstring_view text, std::size_t room) {
    std::wstring out;
    const bool cut = text.size() > room;
    std::size_t keep = cut ? (room == 0 ? 0 : room - 1) : text.size();
    // Half a pair must not be left before the ellipsis. With "a", a pair and "bc" (5 units) at
    // room 3, keep is 2, drops to 1, and the result is "a…".
    if (cut && keep > 0 && is_high_surrogate(text[keep - 1]))
        --keep;
    out.reserve(keep + 1);
    for (const wchar_t unit : text.substr(0, keep))
        out += unit < 0x20 && unit != L'\n' ? L' ' : unit;
    if (cut && room > 0)
        out += ellipsis;
    return out;
}

BalloonText balloon_text(std::wstring_view title, std::wstring_view body) {
    constexpr std::size_t title_room = std::size(NOTIFYICONDATAW{}.szInfoTitle) - 1;
    constexpr std::size_t text_room = std::size(NOTIFYICONDATAW{}.szInfo) - 1;
    if (body.empty())
        return {L"", cut_to(title, text_room)};
    return {cut_to(title, title_room), cut_to(body, text_room)};
}

}  // namespace taviq::shell::win32
