/*
 * Loads the program's icon resource at a given square size and turns it into straight RGBA pixels.
 * load_program_icon splits the icon into colour and mask bitmaps, reads them through bitmap_bits,
 * then reorders the channels and settles the alpha.
 */
#include "platform/window_icon.hpp"

#include <windows.h>

#include "platform/system_error.hpp"

namespace platform {
namespace {

constexpr WORD program_icon_resource = 32512;

// Owns the two bitmaps that GetIconInfo creates for its caller, and deletes them on every return
// path.
struct IconBitmaps {
    ICONINFO info{};
    ~IconBitmaps() {
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
};

// The rows of a bitmap as 32-bit top-down BGRA.
std::expected<std::vector<std::uint8_t>, std::string> bitmap_bits(HBITMAP bitmap, int edge) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = edge;
    // A negative height asks for the top row first; a positive one would turn the image upside
    // down.
    format.bmiHeader.biHeight = -edge;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(edge) * edge * 4);
    HDC screen = GetDC(nullptr);
    int rows =
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(edge), bits.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != edge) return std::unexpected("the icon's bitmap cannot be read");
    return bits;
}

}  // namespace

int large_icon_size() {
    return GetSystemMetrics(SM_CXICON);
}

std::expected<RgbaImage, std::string> load_program_icon(int edge) {
    HANDLE loaded = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(program_icon_resource),
                               IMAGE_ICON, edge, edge, LR_DEFAULTCOLOR);
    if (!loaded) return std::unexpected(os_error_text(last_os_error()));
    auto icon = static_cast<HICON>(loaded);
    IconBitmaps bitmaps;
    bool have_info = GetIconInfo(icon, &bitmaps.info);
    // Read before DestroyIcon, which could replace the last error. The bitmaps are copies, so the
    // icon itself can go already.
    std::string error = have_info ? "" : os_error_text(last_os_error());
    DestroyIcon(icon);
    if (!have_info) return std::unexpected(error);
    if (!bitmaps.info.hbmColor) return std::unexpected("the icon has no colour bitmap");

    auto colour = bitmap_bits(bitmaps.info.hbmColor, edge);
    if (!colour) return std::unexpected(colour.error());
    bool has_alpha = false;
    // Alpha is the fourth byte of each pixel; if all are zero, the bitmap is taken to have none.
    for (std::size_t i = 3; i < colour->size(); i += 4) has_alpha |= (*colour)[i] != 0;
    // An icon without an alpha channel takes its transparency from the AND mask.
    std::vector<std::uint8_t> mask;
    if (!has_alpha && bitmaps.info.hbmMask) {
        auto bits = bitmap_bits(bitmaps.info.hbmMask, edge);
        if (!bits) return std::unexpected(bits.error());
        mask = std::move(*bits);
    }

    RgbaImage image;
    image.width = static_cast<std::uint32_t>(edge);
    image.height = static_cast<std::uint32_t>(edge);
    image.rgba.resize(colour->size());
    // Swaps blue and red: 10 20 30 becomes 30 20 10. The mask was read in the same 32-bit layout,
    // so one index fits both; a zero mask byte means opaque.
    for (std::size_t i = 0; i < colour->size(); i += 4) {
        image.rgba[i] = (*colour)[i + 2];
        image.rgba[i + 1] = (*colour)[i + 1];
        image.rgba[i + 2] = (*colour)[i];
        if (has_alpha)
            image.rgba[i + 3] = (*colour)[i + 3];
        else
            image.rgba[i + 3] = mask.empty() || mask[i] == 0 ? 255 : 0;
    }
    return image;
}

}  // namespace platform
