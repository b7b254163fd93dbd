// The page bridge's two scripts. The page's own script world gets the bridge object and no way
// into the host; the relay, in a script world of its own that page script cannot reach, holds
// the invoke key and the web view's way to post to the host. Between them runs
// window.postMessage, whose sender's origin the web engine fixes in each message event, so a
// frame of another origin that posts to the top page is known by its own origin.
#pragma once

#include <string>
#include <string_view>

#include "framework/config.hpp"

namespace framework {

// Defines the global bridge object whose invoke() posts the command and its arguments to the
// relay, and whose promises the relay's replies settle.
std::string page_bridge_script(const SecurityConfig& security);

// Passes each call posted to the top page on to the host, with the key and the sender's origin,
// and posts the host's answer back to the sender. A function expression: the web view calls it
// with its own post function (message text in, a promise of the reply's text out).
std::string bridge_relay_script(std::string_view invoke_key);

}  // namespace framework
