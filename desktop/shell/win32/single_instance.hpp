#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "taviq/shell/add_ons.hpp"
#include "win32/handles.hpp"

namespace taviq::shell::win32 {

// The running copy's single-instance claim: the named mutex and the receiving window.
class SingleInstanceClaim {
public:
    SingleInstanceClaim(KernelHandle mutex, HWND window) : mutex_(std::move(mutex)), window_(window) {}
    ~SingleInstanceClaim() { release(); }
    SingleInstanceClaim(SingleInstanceClaim&&) = default;
    SingleInstanceClaim& operator=(SingleInstanceClaim&&) = delete;

    // Releases the mutex, closes it and destroys the receiving window, in that order, so that a
    // copy started next becomes the running one.
    void release();

private:
    KernelHandle mutex_;
    WindowHandle window_;
};

// Takes the claim named after `identifier`. When another copy holds it, hands this copy's working
// directory and arguments to that copy and ends the process with status 0: it does not return.
SingleInstanceClaim claim_single_instance(std::string_view identifier, App& app,
                                          SecondStartCallback on_second_start,
                                          const std::vector<std::wstring>& arguments);

}  // namespace taviq::shell::win32
