// The inside of a built application, shared by the builder and the run loop.
#pragma once

#include <memory>
#include <string>

#include "framework/app.hpp"
#include "framework/app_context.hpp"
#include "framework/app_handle.hpp"
#include "framework/command_bridge.hpp"
#include "framework/webview_backend.hpp"

namespace framework {

struct App::State final : AppHandle {
    AppContext context_record;
    PluginRegistry plugins;
    CommandHandler handler;
    std::unique_ptr<WebViewBackend> backend;
    std::unique_ptr<CommandBridge> bridge;

    const AppContext& context() const override { return context_record; }
    void exit(int status) override { backend->quit(status); }
    void restart() override;
    WebViewBackend& webview() override { return *backend; }
};

}  // namespace framework
