// The process entry point of the GUI subsystem.

#include <windows.h>

#include "taviq/shell/entry.hpp"
#include "win32/platform.hpp"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    taviq::shell::win32::Win32Platform platform;
    return taviq::start(platform);
}
