/*
 * Wraps an image's pixels as a GdkPixbuf with alpha: eight bits a channel, four bytes a pixel,
 * rows without padding.
 */
#include "framework/gtk/pixbuf.hpp"

namespace framework::gtk {

Owned<GdkPixbuf> pixbuf_of(const Image& image) {
    auto bytes = bytes_of(image.rgba);
    return Owned<GdkPixbuf>(gdk_pixbuf_new_from_bytes(
        bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width),
        static_cast<int>(image.height), static_cast<int>(image.width * 4)));
}

}  // namespace framework::gtk
