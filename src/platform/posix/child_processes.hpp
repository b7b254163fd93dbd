// The processes this program has started, WebKit's web and network processes for the web view,
// seen from the main loop.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Calls `done` on the main loop once no process this program started is still running, or once
// `bound` has passed, whichever comes first.
void when_children_end(std::chrono::milliseconds bound, std::function<void()> done);

}  // namespace platform
