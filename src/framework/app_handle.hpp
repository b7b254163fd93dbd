// What plug-ins may ask of the running application.
#pragma once

#include "framework/app_context.hpp"
#include "framework/webview_backend.hpp"

namespace framework {

namespace plugins {
class BuiltinState;
class EventHub;
}  // namespace plugins

class AppHandle {
  public:
    virtual ~AppHandle() = default;
    virtual const AppContext& context() const = 0;
    // Ends the event loop and the process with this status.
    virtual void exit(int status) = 0;
    // Starts the program anew in place of this process.
    virtual void restart() = 0;
    // The window and web view of this system.
    virtual WebViewBackend& webview() = 0;

    // The events of the built-in plug-ins, for the host's own listeners and emitters; null until
    // the built-ins are set up.
    plugins::EventHub* events() const { return events_; }

  private:
    friend class plugins::BuiltinState;  // binds its events when the built-ins are set up
    plugins::EventHub* events_ = nullptr;
};

}  // namespace framework
