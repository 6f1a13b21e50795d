#pragma once

namespace taviq::shell::win32 {

// Tells the user that the WebView2 runtime is missing, modally and with no owner, until they dismiss
// it; its link opens the download page through the shell and leaves the dialog open. A dialog that
// cannot be shown is passed over.
void show_runtime_missing_dialog();

}  // namespace taviq::shell::win32
