/*
 * Converts icons both ways between Win32 handles and plain pixel arrays. load_program_icon takes
 * the executable's icon apart into colour and mask bytes, and icon_from_image builds an HICON from
 * RGBA pixels. Both describe their pixels through top_down_32_bit, so rows run from the top and a
 * pixel takes four bytes, blue first. Bitmaps and icons sit in owning handles, so an early return
 * frees them.
 */
#include "win32/icons.hpp"

#include <vector>

#include "win32/system_error.hpp"

namespace taviq::shell::win32 {
namespace {

constexpr WORD program_icon_id = 32512;

// DIB rows are padded to four bytes, which width * 4 already satisfies, so buffers of width *
// height * 4 fit exactly. BI_RGB at this depth needs no colour table, so a plain BITMAPINFO is
// enough.
BITMAPINFO top_down_32_bit(LONG width, LONG height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

Result<std::vector<std::uint8_t>> read_pixels(HDC screen, HBITMAP bitmap, LONG width, LONG height) {
    BITMAPINFO info = top_down_32_bit(width, height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) == 0)
        return std::unexpected(system_error("could not read the icon's bitmap"));
    return pixels;
}

}  // namespace

Result<IconBitmaps> load_program_icon(int width, int height) {
    const IconHandle icon(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(program_icon_id), IMAGE_ICON,
                                      width, height, LR_DEFAULTCOLOR)));
    if (!icon)
        return std::unexpected(system_error("could not load the program icon"));
    ICONINFO info{};
    if (!GetIconInfo(icon.get(), &info))
        return std::unexpected(system_error("could not read the program icon"));
    // GetIconInfo makes new bitmaps that the caller must delete, so both are owned before the
    // first check can return. A monochrome icon comes without a colour bitmap.
    const BitmapHandle colour(info.hbmColor);
    const BitmapHandle mask(info.hbmMask);
    if (!colour)
        return failure("monochrome icons are not supported");

    BITMAP colour_info{};
    if (GetObjectW(colour.get(), sizeof(colour_info), &colour_info) == 0)
        return failure("could not read the program icon's size");
    const LONG w = colour_info.bmWidth;
    const LONG h = colour_info.bmHeight;
    const HDC screen = GetDC(nullptr);
    auto bgra = read_pixels(screen, colour.get(), w, h);
    // An icon without a mask yields an empty array here, not a failure, and the mask handed back
    // is then empty too.
    auto mask_pixels = mask ? read_pixels(screen, mask.get(), w, h) : Result<std::vector<std::uint8_t>>();
    ReleaseDC(nullptr, screen);
    if (!bgra)
        return pass_up(bgra);
    if (!mask_pixels)
        return pass_up(mask_pixels);

    // The mask keeps one byte per pixel where bgra keeps four: a 16 by 16 icon gives 1024 bytes of
    // bgra and 256 of mask.
    IconBitmaps bitmaps;
    bitmaps.width = static_cast<std::uint32_t>(w);
    bitmaps.height = static_cast<std::uint32_t>(h);
    bitmaps.bgra = std::move(*bgra);
    // The mask read as 32-bit pixels is black (0) where the icon is drawn and white elsewhere.
    for (std::size_t i = 0; i + 3 < mask_pixels->size(); i += 4)
        bitmaps.mask.push_back((*mask_pixels)[i]);
    return bitmaps;
}

Result<IconHandle> icon_from_image(const Image& image) {
    const auto width = static_cast<LONG>(image.width);
    const auto height = static_cast<LONG>(image.height);
    if (width <= 0 || height <= 0 || image.rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return failure("the icon image is empty or its size does not match its pixels");
    BITMAPINFO info = top_down_32_bit(width, height);
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    BitmapHandle colour(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ReleaseDC(nullptr, screen);
    if (!colour || bits == nullptr)
        return std::unexpected(system_error("could not make the icon's bitmap"));
    auto* out = static_cast<std::uint8_t*>(bits);
    // Red and blue change places: the RGBA pixel 255, 0, 0, 128 is stored as 0, 0, 255, 128. The
    // size check above keeps every index inside both buffers.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        out[i + 0] = image.rgba[i + 2];
        out[i + 1] = image.rgba[i + 1];
        out[i + 2] = image.rgba[i + 0];
        out[i + 3] = image.rgba[i + 3];
    }
    // With a 32-bit colour bitmap the alpha decides; the mask is still required, and all zero (drawn).
    // Rows of a monochrome bitmap are padded to 16 bits.
    const std::vector<std::uint8_t> mask_bits(static_cast<std::size_t>((width + 15) / 16 * 2) * height, 0);
    // A row 16 pixels wide takes 2 bytes in mask_bits; one of 17 takes (17 + 15) / 16 * 2 = 4.
    BitmapHandle mask(CreateBitmap(width, height, 1, 1, mask_bits.data()));
    if (!mask)
        return std::unexpected(system_error("could not make the icon's mask"));
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmColor = colour.get();
    icon.hbmMask = mask.get();
    // CreateIconIndirect copies both bitmaps, so colour and mask can be freed on return while the
    // icon lives on.
    IconHandle handle(CreateIconIndirect(&icon));
    if (!handle)
        return std::unexpected(system_error("could not make the icon"));
    return handle;
}

}  // namespace taviq::shell::win32
