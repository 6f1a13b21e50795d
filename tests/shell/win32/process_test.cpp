// The command line and the environment as the Win32 shell reads them.

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstdio>

#include "win32/icons.hpp"
#include "win32/opener.hpp"
#include "win32/platform.hpp"
#include "win32/relaunch.hpp"
#include "win32/restart_registration.hpp"
#include "win32/system.hpp"
#include "win32/wide_text.hpp"
#include "win32/window.hpp"

namespace taviq::shell::win32 {
namespace {

// CommandLineToArgvW returns one block holding both the pointers and the strings, so the vector
// copies every string before the single LocalFree releases them.
std::vector<std::wstring> split(const std::wstring& command_line) {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(command_line.c_str(), &count);
    std::vector<std::wstring> arguments(argv, argv + count);
    LocalFree(argv);
    return arguments;
}

// What a restart writes must come back unchanged from the system's own parser.
TEST(QuoteArgument, SurvivesCommandLineToArgvW) {
    const std::vector<std::wstring> cases = {L"--hidden",
                                             L"",
                                             L"two words",
                                             L"tab\there",
                                             L"say \"hi\"",
                                             L"C:\\path\\",
                                             L"C:\\with space\\",
                                             L"a\\\\\"b",
                                             L"\\\"",
                                             L"\"",
                                             L"trailing\\\\",
                                             L"new\nline",
                                             L"\xD800lone surrogate"};
    for (const auto& argument : cases) {
        // The argument under test goes second because the parser reads the program name by simpler
        // rules, without backslash escapes. The count of 2 catches an empty argument that vanished
        // (1) and "two words" left unquoted (3).
        const auto arguments = split(L"prog.exe " + quote_argument(argument));
        ASSERT_EQ(arguments.size(), 2u) << quote_argument(argument).size();
        EXPECT_EQ(arguments[1], argument);
    }
    // The round trip would also pass with needless quotes; this pins that a plain argument is
    // written bare.
    EXPECT_EQ(quote_argument(L"--hidden"), L"--hidden");
}

// The program comes back from Restart Manager as it was: hidden only when its window was.
TEST(RestartCommandLine, CarriesTheArgumentsAndTheHiddenStartOnlyWhileHidden) {
    const std::vector<std::wstring> hidden_start{L"--hidden"};
    // This argument alone is as long as the whole command line may be. Both cases that use it
    // expect it to be dropped, leaving just the hidden start or nothing.
    const std::wstring long_argument(RESTART_MAX_CMD_LINE, L'x');
    // Each hidden start among the arguments is taken out, wherever it stands and however often,
    // and one is put at the end if the window is hidden. The match is exact: --Hidden is kept as
    // an ordinary argument.
    struct Case {
        std::vector<std::wstring> arguments;
        bool hidden;
        std::wstring line;
    } cases[] = {
        {{}, false, L""},
        {{}, true, L"--hidden"},
        {{L"--hidden"}, false, L""},
        {{L"--hidden", L"two words", L"--hidden"}, true, L"\"two words\" --hidden"},
        {{L"--Hidden"}, true, L"--Hidden --hidden"},
        {{long_argument}, true, L"--hidden"},
        {{long_argument}, false, L""},
    };
    for (const auto& c : cases) {
        // Cut to 20 characters so that the long argument does not flood a failure message.
        SCOPED_TRACE(c.arguments.empty() ? std::string("no arguments")
                                         : from_wide_lossy(c.arguments[0]).substr(0, 20));
        EXPECT_EQ(restart_command_line(c.arguments, hidden_start, c.hidden), c.line) << c.hidden;
    }
    // With no hidden start given there is nothing to strip or append, so --hidden passes through
    // like any other argument.
    EXPECT_EQ(restart_command_line(std::vector<std::wstring>{L"--hidden"}, {}, true), L"--hidden");
}

TEST(ProcessSystem, EnvironmentNamesIgnoreCaseAndInvalidTextCountsAsUnset) {
    SetEnvironmentVariableW(L"TAVIQ_TEST_VALUE", L"https://example.test/ä");
    SetEnvironmentVariableW(L"TAVIQ_TEST_EMPTY", L"");
    // A high surrogate followed by an ordinary letter has no UTF-8 form, so the variable must read
    // as unset rather than as altered text.
    const wchar_t lone_surrogate[] = {L'a', 0xD800, L'b', 0};
    SetEnvironmentVariableW(L"TAVIQ_TEST_BROKEN", lone_surrogate);
    // Far longer than a MAX_PATH buffer, to show that a long value comes back whole.
    SetEnvironmentVariableW(L"TAVIQ_TEST_LONG", std::wstring(5000, L'x').c_str());

    const ProcessSystem system;
    EXPECT_EQ(system.environment("taviq_test_value"), "https://example.test/\xC3\xA4");
    EXPECT_EQ(system.environment("TAVIQ_TEST_VALUE"), "https://example.test/\xC3\xA4");
    // Set but empty stays distinct from unset, which gives nullopt.
    EXPECT_EQ(system.environment("TAVIQ_TEST_EMPTY"), "");
    EXPECT_EQ(system.environment("TAVIQ_TEST_BROKEN"), std::nullopt);
    EXPECT_EQ(system.environment("TAVIQ_TEST_LONG"), std::string(5000, 'x'));
    EXPECT_EQ(system.environment("TAVIQ_TEST_UNSET"), std::nullopt);
}

TEST(ProcessSystem, AnArgumentThatIsNotValidTextHasNoValue) {
    // Reads as p.exe --hidden, "a b" and --hidden, with a lone low surrogate stuck to the first
    // --hidden. That argument must not pass for the real switch.
    const wchar_t command_line[] = {L'p', L'.', L'e', L'x',   L'e', L' ', L'-', L'-', L'h', L'i', L'd',
                                    L'd', L'e', L'n', 0xDC00, L' ', L'"', L'a', L' ', L'b', L'"', L' ',
                                    L'-', L'-', L'h', L'i',   L'd', L'd', L'e', L'n', 0};
    const ProcessSystem system(command_line);
    // The invalid argument keeps its place, so the ones after it do not shift.
    ASSERT_EQ(system.arguments().size(), 4u);
    EXPECT_EQ(system.arguments()[1], std::nullopt);
    EXPECT_EQ(system.arguments()[2], "a b");
    EXPECT_EQ(system.arguments()[3], "--hidden");
    // What a restart passes on keeps the argument exactly as it came.
    EXPECT_EQ(system.wide_arguments()[1].back(), static_cast<wchar_t>(0xDC00));
}

TEST(ProcessSystem, ArgumentsComeFromTheCommandLineProgramPathFirst) {
    const ProcessSystem system;
    ASSERT_FALSE(system.arguments().empty());
    // The two lists run in parallel: an index means the same argument in both.
    ASSERT_EQ(system.arguments().size(), system.wide_arguments().size());
    EXPECT_NE(system.arguments().front()->find("shell-tests"), std::string::npos);
    const auto path = executable_path();
    ASSERT_TRUE(path);
    EXPECT_NE(path->find(L"shell-tests"), std::wstring::npos);
}

// The window's and the tray's icon keeps the image's colours and alpha.
TEST(IconFromImage, KeepsColoursAndAlpha) {
    // Four RGBA pixels, top row first: opaque red, green at alpha 128, blue at alpha 0, and an
    // opaque 10, 20, 30.
    Image image{2, 2, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 255}};
    auto icon = icon_from_image(image);
    ASSERT_TRUE(icon);
    // GetIconInfo makes new bitmaps that the caller must delete, so both go straight into handles.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon->get(), &info));
    const BitmapHandle colour(info.hbmColor);
    const BitmapHandle mask(info.hbmMask);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = 2;
    // A negative height asks for the top row first, matching the image; with 2 the bottom row
    // would lead and every index below would be off.
    format.bmiHeader.biHeight = -2;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    // Four bytes a pixel in the order blue, green, red, alpha, so the alpha of pixel n is at 4n +
    // 3.
    std::vector<std::uint8_t> bgra(16);
    const HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDIBits(screen, colour.get(), 0, 2, bgra.data(), &format, DIB_RGB_COLORS), 2);
    ReleaseDC(nullptr, screen);
    // Premultiplied or not, alpha and the fully opaque pixels must come back as they were.
    EXPECT_EQ(bgra[3], 255);
    // Premultiplied, this pixel's green of 255 would come back as 128, so only its alpha is
    // compared.
    EXPECT_EQ(bgra[7], 128);
    EXPECT_EQ(bgra[11], 0);
    EXPECT_EQ((std::vector<std::uint8_t>{bgra[0], bgra[1], bgra[2]}), (std::vector<std::uint8_t>{0, 0, 255}));
    EXPECT_EQ((std::vector<std::uint8_t>{bgra[12], bgra[13], bgra[14]}),
              (std::vector<std::uint8_t>{30, 20, 10}));

    // A 2 by 2 image needs 16 bytes; one with 3 is refused, as is an empty one.
    EXPECT_FALSE(icon_from_image(Image{2, 2, {1, 2, 3}}));
    EXPECT_FALSE(icon_from_image(Image{}));
}

TEST(Win32Platform, RunsWorkOnAThreadWithTheStackAskedFor) {
    Win32Platform platform;
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    DWORD thread = 0;
    // The work writes to this test's locals by reference and they are read straight after, so
    // run_on_thread must not return before the work has ended.
    ASSERT_TRUE(platform.run_on_thread(8 * 1024 * 1024, [&] {
        // The limits span the whole reserved stack, not just the part in use, so their difference
        // is the size asked for.
        GetCurrentThreadStackLimits(&low, &high);
        thread = GetCurrentThreadId();
    }));
    EXPECT_EQ(high - low, 8u * 1024 * 1024);
    EXPECT_NE(thread, GetCurrentThreadId());
}

std::wstring local_app_data() {
    wchar_t path[MAX_PATH] = {};
    GetEnvironmentVariableW(L"LOCALAPPDATA", path, MAX_PATH);
    return path;
}

TEST(ProfileFolder, IsMadeWithItsParentsUnderLocalAppData) {
    const auto folder = profile_folder("taviq-test-profile\\nested");
    ASSERT_TRUE(folder) << folder.error().message;
    EXPECT_EQ(*folder, local_app_data() + L"\\taviq-test-profile\\nested");
    EXPECT_TRUE(GetFileAttributesW(folder->c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // Once there, it is used as it is.
    EXPECT_TRUE(profile_folder("taviq-test-profile\\nested"));
}

TEST(ProfileFolder, AFileInTheWayIsAnInputOutputError) {
    const std::wstring blocker = local_app_data() + L"\\taviq-test-file";
    // Only the file's presence matters. The handle is closed at once, since it shares no access
    // and would get in the way of the deletion below.
    CloseHandle(CreateFileW(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const auto folder = profile_folder("taviq-test-file");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().kind, Error::Kind::InputOutput) << folder.error().message;
    DeleteFileW(blocker.c_str());
}

// An address of a scheme registered in the registry (under HKEY_CLASSES_ROOT, which Wine reads) reaches its
// handler, the way an http address reaches the default browser.
TEST(ShellOpener, HandsTheAddressToTheSchemesRegisteredCommand) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring record = std::wstring(temp) + L"taviq-opened.txt";
    // A record left by an earlier run would end the wait below at once with old text.
    DeleteFileW(record.c_str());
    // The shell puts the address in place of %1 and cmd echoes it into the record, whose path is
    // quoted because the temporary folder may contain spaces.
    const std::wstring command = L"C:\\windows\\system32\\cmd.exe /c echo %1>\"" + record + L"\"";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"taviq-open-test\\shell\\open\\command", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The command belongs in the key's default value, hence the null name. The size is in bytes
    // and includes the terminator.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    HKEY scheme = nullptr;
    RegCreateKeyExW(HKEY_CLASSES_ROOT, L"taviq-open-test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scheme,
                    nullptr);
    // The presence of this value marks the class as an address scheme rather than a file type.
    RegSetValueExW(scheme, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
    RegCloseKey(scheme);

    ShellOpener opener;
    const auto opened_now = opener.open("taviq-open-test:room?from=tray");
    ASSERT_TRUE(opened_now) << opened_now.error().message;
    std::string opened;
    // The handler is a separate process that may finish after open returns, so the record is
    // polled for up to 200 × 50 ms, 10 seconds of sleep. A file that exists but is still empty
    // keeps the loop going.
    for (int wait = 0; wait < 200 && opened.empty(); ++wait) {
        Sleep(50);
        if (FILE* file = _wfopen(record.c_str(), L"rb")) {
            char line[256] = {};
            if (std::fgets(line, sizeof(line), file))
                opened = line;
            std::fclose(file);
        }
    }
    // Drops the line end that echo adds. If nothing arrived, npos + 1 wraps to 0 and the
    // comparison fails on an empty string instead of throwing.
    EXPECT_EQ(opened.substr(0, opened.find_last_not_of(" \r\n") + 1), "taviq-open-test:room?from=tray");
    // Removed only after the wait, as the handler is looked up through these keys.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"taviq-open-test");

    // The byte FF never occurs in UTF-8, so the address cannot be converted and open must report
    // failure.
    EXPECT_FALSE(opener.open("not valid \xFF UTF-8"));
}

}  // namespace
}  // namespace taviq::shell::win32
