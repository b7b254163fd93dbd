// Images as GTK draws them.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "framework/gtk/glib_memory.hpp"
#include "framework/image.hpp"

namespace framework::gtk {

// A pixbuf on a copy of the image's RGBA pixels.
Owned<GdkPixbuf> pixbuf_of(const Image& image);

}  // namespace framework::gtk
