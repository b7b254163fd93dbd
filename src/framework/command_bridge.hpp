// The checks every page call passes before a command runs: invoke key, origin, the access
// table, then routing to a plug-in or to the application's command handler.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/acl/command_access.hpp"
#include "framework/invoke.hpp"
#include "framework/plugin.hpp"

namespace framework {

// One call as the page's bridge script sent it, before any check.
struct PageCall {
    std::string key;
    std::string command;
    InvokeBody body;
    std::string page_uri;  // the top page's address, as the web view reports it
    std::string window_label;
    std::string webview_label;
};

using PluginRegistry = std::map<std::string, std::unique_ptr<Plugin>, std::less<>>;

// A page is local when the application served it through its own scheme and host.
bool is_local_page(std::string_view page_uri);

class CommandBridge {
  public:
    CommandBridge(std::string invoke_key, const acl::CommandAccess& access, PluginRegistry& plugins,
                  CommandHandler& handler)
        : invoke_key_(std::move(invoke_key)),
          access_(access),
          plugins_(plugins),
          handler_(handler) {}

    // Answers through the responder, except a call with a wrong key, which is dropped.
    void handle(PageCall call, Responder responder);

  private:
    void route_plugin_call(Invoke invoke);

    std::string invoke_key_;
    const acl::CommandAccess& access_;
    PluginRegistry& plugins_;
    CommandHandler& handler_;
};

}  // namespace framework
