// The stand-in runtime's browser process: it holds the profile folder's lock, inherited from the
// program's process, until a while after that process has ended, as the runtime's own browser
// processes do after their host has gone.
//   msedgewebview2.exe HOST_PROCESS_HANDLE MILLISECONDS

#include <windows.h>

#include <cwchar>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 3)
        return 2;
    const auto host =
        reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(std::wcstoull(arguments[1], nullptr, 10)));
    const auto linger = static_cast<DWORD>(std::wcstoul(arguments[2], nullptr, 10));
    WaitForSingleObject(host, INFINITE);
    Sleep(linger);
    return 0;
}
