#pragma once

// A stand-in for the notification area that keeps Shell_NotifyIconW's documented rules, for the tray
// icon's tests and for the program run on it: it refuses what the area would refuse and answers a
// notification from an icon (NIF_INFO) with the notice a real area sends when it shows one.

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace taviq::stand_in {

inline std::string size_of(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return "no icon";
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return std::to_string(bitmap.bmWidth) + "x" + std::to_string(bitmap.bmHeight);
}

inline std::string small_icon_at(UINT dpi) {
    return std::to_string(GetSystemMetricsForDpi(SM_CXSMICON, dpi)) + "x" +
           std::to_string(GetSystemMetricsForDpi(SM_CYSMICON, dpi));
}

inline std::string narrow(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

// One entry per icon of a window and id, each at version 0 when added; a request about an icon it
// does not have fails, and so does an add of one it has, a version it does not know, or a structure
// of a size it does not know. A new area (the desktop's shell restarted) has no icons.
//
// A notification (NIM_MODIFY with NIF_INFO): its title and text must end within their fields, its
// flags be known ones, and the program's own icon (NIIF_USER) come at the size its flags name; an
// empty text takes the one shown back. Each one shown is answered with NIN_BALLOONSHOW through the
// icon's callback, as the icon's version lays a notice out; a test plays the user and the clock with
// `notice` (NIN_BALLOONUSERCLICK, NIN_BALLOONTIMEOUT).
class NotificationArea {
public:
    BOOL notify(DWORD message, NOTIFYICONDATAW* data) {
        if (data == nullptr || data->cbSize != sizeof(NOTIFYICONDATAW))
            return refuse("bad structure");
        const auto key = std::pair(data->hWnd, data->uID);
        const bool known = icons_.contains(key);
        switch (message) {
            case NIM_ADD:
                if (known)
                    return refuse("add of a known icon");
                if (!(data->uFlags & NIF_ICON) || size_of(data->hIcon) == "no icon")
                    return refuse("add without an icon");
                icons_[key] = Icon{0, (data->uFlags & NIF_MESSAGE) ? data->uCallbackMessage : 0};
                say("add " + size_of(data->hIcon) + tip(*data));
                return TRUE;
            case NIM_MODIFY:
                if (!known)
                    return refuse("modify of an unknown icon");
                if (data->uFlags & NIF_INFO) {
                    if (auto why = info_fault(*data); !why.empty())
                        return refuse(why);
                }
                if (data->uFlags & NIF_MESSAGE)
                    icons_[key].callback = data->uCallbackMessage;
                if (data->uFlags & ~NIF_INFO)
                    say("modify" + (data->uFlags & NIF_ICON ? " " + size_of(data->hIcon) : "") + tip(*data));
                if (data->uFlags & NIF_INFO)
                    show_info(key, *data);
                return TRUE;
            case NIM_SETVERSION:
                if (!known ||
                    (data->uVersion != 0 && data->uVersion != 3 && data->uVersion != NOTIFYICON_VERSION_4))
                    return refuse("version");
                icons_[key].version = data->uVersion;
                say("version " + std::to_string(data->uVersion));
                return TRUE;
            case NIM_SETFOCUS:
                if (!known)
                    return refuse("focus on an unknown icon");
                say("focus");
                return TRUE;
            case NIM_DELETE:
                if (!known)
                    return refuse("delete of an unknown icon");
                icons_.erase(key);
                say("delete");
                return TRUE;
            default:
                return refuse("unknown request");
        }
    }

    void restart() { icons_.clear(); }
    std::map<std::pair<HWND, UINT>, UINT> icons() const {
        std::map<std::pair<HWND, UINT>, UINT> versions;
        for (const auto& [key, icon] : icons_)
            versions[key] = icon.version;
        return versions;
    }

    // Sends every icon's window the notice, as the area lays it out for the icon's version.
    void notice(UINT notice) const {
        for (const auto& [key, icon] : icons_) {
            if (icon.version == NOTIFYICON_VERSION_4)
                PostMessageW(key.first, icon.callback, 0, MAKELPARAM(notice, key.second));
            else
                PostMessageW(key.first, icon.callback, key.second, notice);
        }
    }

    std::vector<std::string> journal;
    // Told of each entry as it is made.
    std::function<void(const std::string&)> on_entry;

private:
    struct Icon {
        UINT version = 0;
        UINT callback = 0;
    };

    void say(const std::string& entry) {
        journal.push_back(entry);
        if (on_entry)
            on_entry(entry);
    }
    BOOL refuse(const std::string& why) {
        say("refused: " + why);
        return FALSE;
    }
    static std::string tip(const NOTIFYICONDATAW& data) {
        if (!(data.uFlags & NIF_TIP))
            return "";
        // At version 4 the plain tooltip shows only with NIF_SHOWTIP.
        return (data.uFlags & NIF_SHOWTIP) ? " tip" : " tip-hidden";
    }
    static bool ends_within(const wchar_t* text, std::size_t size) {
        return std::wstring_view(text, size).find(L'\0') != std::wstring_view::npos;
    }
    static std::string info_fault(const NOTIFYICONDATAW& data) {
        if (!ends_within(data.szInfo, std::size(data.szInfo)) ||
            !ends_within(data.szInfoTitle, std::size(data.szInfoTitle)))
            return "notification text without its end";
        const DWORD known = NIIF_ICON_MASK | NIIF_NOSOUND | NIIF_LARGE_ICON | NIIF_RESPECT_QUIET_TIME;
        if ((data.dwInfoFlags & ~known) || (data.dwInfoFlags & NIIF_ICON_MASK) > NIIF_USER)
            return "unknown notification flags";
        if ((data.dwInfoFlags & NIIF_ICON_MASK) == NIIF_USER) {
            const HICON icon = data.hBalloonIcon != nullptr ? data.hBalloonIcon : data.hIcon;
            const bool large = data.dwInfoFlags & NIIF_LARGE_ICON;
            const std::string wanted = std::to_string(GetSystemMetrics(large ? SM_CXICON : SM_CXSMICON)) + "x" +
                                       std::to_string(GetSystemMetrics(large ? SM_CYICON : SM_CYSMICON));
            if (size_of(icon) != wanted)
                return "notification icon of " + size_of(icon) + ", not " + wanted;
        }
        return "";
    }
    void show_info(const std::pair<HWND, UINT>& key, const NOTIFYICONDATAW& data) {
        if (data.szInfo[0] == L'\0') {
            say("info withdrawn");
            return;
        }
        std::string flags;
        for (const auto& [flag, name] : {std::pair{NIIF_USER, "user"}, std::pair{NIIF_LARGE_ICON, "large"},
                                         std::pair{NIIF_NOSOUND, "silent"}})
            if ((flag == NIIF_USER ? (data.dwInfoFlags & NIIF_ICON_MASK) == NIIF_USER
                                   : (data.dwInfoFlags & flag)))
                flags += std::string(flags.empty() ? "" : ",") + name;
        say("info\t" + narrow(data.szInfoTitle) + "\t" + narrow(data.szInfo) + "\t" + flags);
        const Icon& icon = icons_.at(key);
        if (icon.version == NOTIFYICON_VERSION_4)
            PostMessageW(key.first, icon.callback, 0, MAKELPARAM(NIN_BALLOONSHOW, key.second));
        else
            PostMessageW(key.first, icon.callback, key.second, NIN_BALLOONSHOW);
    }

    std::map<std::pair<HWND, UINT>, Icon> icons_;
};

}  // namespace taviq::stand_in
