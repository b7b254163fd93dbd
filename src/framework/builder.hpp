// Assembles an application: plug-ins, the command handler, then the context.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app.hpp"
#include "framework/app_context.hpp"
#include "framework/invoke.hpp"
#include "framework/plugin.hpp"

namespace framework {

// Why an application could not be built.
struct BuildError {
    enum class Kind { plugin_setup, webview, window } kind;
    std::string subject;  // the plug-in or window concerned
    std::string message;
    // The error in its diagnostic form, as start-up reports it.
    std::string diagnostic() const;
};

class Builder {
  public:
    Builder();
    Builder(Builder&&) noexcept;
    Builder& operator=(Builder&&) noexcept;
    ~Builder();

    Builder&& plugin(std::unique_ptr<Plugin> plugin) &&;
    // Replaces the handler held before (at first one that takes no command).
    Builder&& invoke_handler(CommandHandler handler) &&;
    // Called each time a page of a window has finished loading.
    Builder&& on_page_load(
        std::function<void(const std::string& window, const std::string& url)> hook) &&;
    std::expected<App, BuildError> build(AppContext context) &&;

  private:
    std::vector<std::unique_ptr<Plugin>> plugins_;
    CommandHandler handler_;
    std::function<void(const std::string&, const std::string&)> page_load_;
};

}  // namespace framework
