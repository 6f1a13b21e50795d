// Stands in for the system's handler of http and https addresses: appends the address it was asked
// to open to the file named by its first argument. Several may start at once (a page that hands off
// a burst): each holds the file alone while it appends, so that no line is lost.
//
//   open_recorder.exe LOG ADDRESS

#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    HANDLE log = INVALID_HANDLE_VALUE;
    for (int tries = 0; tries < 1000 && log == INVALID_HANDLE_VALUE; ++tries) {
        log = CreateFileA(argv[1], FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log == INVALID_HANDLE_VALUE) {
            if (GetLastError() != ERROR_SHARING_VIOLATION)
                return 1;
            Sleep(10);
        }
    }
    if (log == INVALID_HANDLE_VALUE)
        return 1;
    const std::string line = std::string(argv[2]) + "\n";
    DWORD written = 0;
    const bool ok = WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                    written == line.size();
    CloseHandle(log);
    return ok ? 0 : 1;
}
