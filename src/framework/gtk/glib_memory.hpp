// The GLib holder and hand-over helpers of the platform layer, under the names the GTK backend
// uses for them.
#pragma once

#include "platform/posix/glib_memory.hpp"

namespace framework::gtk {

using platform::glib::bytes_of;
using platform::glib::hand_over;
using platform::glib::Owned;
using platform::glib::OwnedText;
using platform::glib::release_data;
using platform::glib::run_when_idle;
using platform::glib::share;
using platform::glib::take_back;

}  // namespace framework::gtk
