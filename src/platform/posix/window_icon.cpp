/*
 * Decodes the PNG linked into the program, scales it to a square of the asked edge and returns it
 * as RGBA rows without padding.
 */
#include "platform/window_icon.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>

#include "platform/posix/glib_memory.hpp"

// The 128-pixel icon, linked in by window_icon_data.S.
extern "C" const std::uint8_t zolan_program_icon_png[];
// Marks the address just past the last byte; the PNG's size is the distance between the two
// symbols.
extern "C" const std::uint8_t zolan_program_icon_png_end[];

namespace platform {

// X11 and Wayland have no system-wide large-icon metric to ask before a display is open.
int large_icon_size() {
    return 0;
}

std::expected<RgbaImage, std::string> load_program_icon(int edge) {
    GError* error = nullptr;
    glib::Owned<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", &error));
    if (!loader) return std::unexpected(glib::take_message(error, "no PNG loader"));
    auto size = static_cast<gsize>(zolan_program_icon_png_end - zolan_program_icon_png);
    // Closing tells the loader that the data is complete, and a cut-off image may only be reported
    // then, so both calls must succeed before the pixbuf is fetched.
    if (!gdk_pixbuf_loader_write(loader.get(), zolan_program_icon_png, size, &error) ||
        !gdk_pixbuf_loader_close(loader.get(), &error))
        return std::unexpected(glib::take_message(error, "the icon does not decode"));
    // Belongs to the loader, so it gets no owner of its own and must not outlive the loader.
    GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
    glib::Owned<GdkPixbuf> scaled(gdk_pixbuf_scale_simple(decoded, edge, edge, GDK_INTERP_HYPER));
    if (!scaled) return std::unexpected("the icon cannot be scaled to " + std::to_string(edge));
    // Guarantees four channels, which the copy below relies on; FALSE means that no colour is
    // turned transparent.
    glib::Owned<GdkPixbuf> with_alpha(gdk_pixbuf_add_alpha(scaled.get(), FALSE, 0, 0, 0));

    RgbaImage image;
    image.width = static_cast<std::uint32_t>(edge);
    image.height = static_cast<std::uint32_t>(edge);
    image.rgba.resize(image.width * image.height * 4);
    const guchar* pixels = gdk_pixbuf_read_pixels(with_alpha.get());
    int stride = gdk_pixbuf_get_rowstride(with_alpha.get());
    // Copied row by row because a pixbuf row may end in padding: for edge 48 each row gives 192
    // bytes, whatever the stride.
    for (int y = 0; y < edge; ++y)
        std::copy_n(pixels + y * stride, edge * 4, image.rgba.data() + y * edge * 4);
    return image;
}

}  // namespace platform
