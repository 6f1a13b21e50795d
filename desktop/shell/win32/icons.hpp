#pragma once

#include <windows.h>

#include "taviq/shell/image.hpp"
#include "taviq/shell/result.hpp"
#include "win32/handles.hpp"

namespace taviq::shell::win32 {

// The executable's own icon group 32512 at a size, as its colour and mask bitmaps.
Result<IconBitmaps> load_program_icon(int width, int height);

// An icon for windows and the tray, drawn from an RGBA image with its alpha.
Result<IconHandle> icon_from_image(const Image& image);

}  // namespace taviq::shell::win32
