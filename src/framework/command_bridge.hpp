// The checks every page call passes before a command runs: invoke key, origin, the access
// table, then routing to a plug-in or to the application's command handler.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/acl/command_access.hpp"
#include "framework/invoke.hpp"
#include "framework/page_call.hpp"
#include "framework/plugin.hpp"

namespace framework {

using PluginRegistry = std::map<std::string, std::unique_ptr<Plugin>, std::less<>>;

// A frame is local when its origin is the application's own scheme and host, through which it
// serves its pages.
bool is_local_origin(std::string_view origin);

// Hands a reply's text back to the page that posted the call; the web view supplies it.
using SendReply = std::function<void(std::string text)>;

class CommandBridge {
  public:
    CommandBridge(std::string invoke_key, const acl::CommandAccess& access, PluginRegistry& plugins,
                  CommandHandler& handler)
        : invoke_key_(std::move(invoke_key)),
          access_(access),
          plugins_(plugins),
          handler_(handler) {}

    // A message the relay posted in a window: a call is handled and its reply sent back; a
    // message that is no call is dropped, with one line on standard error.
    void receive(std::string message, std::string window_label, SendReply send_reply);
    // Answers through the responder, except a call with a wrong key, which is dropped. The
    // arguments are read only once the key, the origin and the access table let the call in.
    void handle(PageCall call, Responder responder);
    // For a test build that plays a page which somehow learnt the key.
    const std::string& invoke_key() const { return invoke_key_; }

  private:
    void route_plugin_call(Invoke invoke);

    std::string invoke_key_;
    const acl::CommandAccess& access_;
    PluginRegistry& plugins_;
    CommandHandler& handler_;
};

}  // namespace framework
