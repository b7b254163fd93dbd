#include "framework/builder.hpp"

#include <functional>

#include "framework/app_state.hpp"
#include "framework/asset_protocol.hpp"
#include "framework/bridge_script.hpp"
#include "framework/invoke_key.hpp"
#include "framework/plugins/builtins.hpp"

namespace framework {
namespace {

std::expected<SchemeResponse, std::string> serve(const AssetProvider& assets,
                                                 std::string_view url) {
    auto asset = resolve_asset_request(assets, url);
    if (!asset) return std::unexpected(asset.error());
    return SchemeResponse{std::move(asset->body), std::move(asset->content_type),
                          std::move(asset->headers)};
}

}  // namespace

std::string BuildError::diagnostic() const {
    switch (kind) {
        case Kind::plugin_setup:
            return "PluginInitialization(\"" + subject + "\", \"" + message + "\")";
        case Kind::webview:
            return "WebView(\"" + message + "\")";
        case Kind::window:
            return "Window(\"" + subject + "\", \"" + message + "\")";
    }
    return message;
}

Builder::Builder() : handler_([](Invoke) { return false; }) {}
Builder::Builder(Builder&&) noexcept = default;
Builder& Builder::operator=(Builder&&) noexcept = default;
Builder::~Builder() = default;

Builder&& Builder::plugin(std::unique_ptr<Plugin> plugin) && {
    plugins_.push_back(std::move(plugin));
    return std::move(*this);
}

Builder&& Builder::invoke_handler(CommandHandler handler) && {
    handler_ = std::move(handler);
    return std::move(*this);
}

Builder&& Builder::on_page_load(
    std::function<void(const std::string& window, const std::string& url)> hook) && {
    page_load_ = std::move(hook);
    return std::move(*this);
}

std::expected<App, BuildError> Builder::build(AppContext context) && {
    auto state = std::make_unique<App::State>();
    state->context_record = std::move(context);
    state->handler = std::move(handler_);
    const AppContext& ctx = state->context_record;

    plugins::add_builtin_plugins(plugins_);
    for (auto& plugin : plugins_) {
        std::string name(plugin->name());
        auto settings = ctx.config.plugins.find(name);
        const nlohmann::json none;
        auto ready =
            plugin->setup(settings == ctx.config.plugins.end() ? none : settings->second, *state);
        if (!ready)
            return std::unexpected(BuildError{BuildError::Kind::plugin_setup, name, ready.error()});
        state->plugins.insert_or_assign(std::move(name), std::move(plugin));
    }

    // The toolkit starts only once every plug-in is set up, so a failing plug-in stops the
    // build before any window exists.
    auto backend = create_webview_backend();
    if (!backend)
        return std::unexpected(BuildError{BuildError::Kind::webview, "", backend.error()});
    state->backend = std::move(*backend);

    std::string key = make_invoke_key();
    state->bridge =
        std::make_unique<CommandBridge>(key, *ctx.command_access, state->plugins, state->handler);
    WebViewSetup setup{
        .identifier = ctx.config.identifier,
        .page_script = page_bridge_script(ctx.config.app.security),
        .relay_script = bridge_relay_script(key),
        .icon = ctx.default_window_icon,
        .serve_asset = [assets =
                            ctx.assets.get()](std::string_view url) { return serve(*assets, url); },
        .on_message = std::bind_front(&CommandBridge::receive, state->bridge.get()),
        .on_page_load =
            [hook = std::move(page_load_)](std::string window, std::string url) {
                if (hook) hook(window, url);
            },
    };
    if (auto prepared = state->backend->prepare(std::move(setup)); !prepared)
        return std::unexpected(BuildError{BuildError::Kind::webview, "", prepared.error()});

    for (const auto& window : ctx.config.app.windows) {
        if (!window.create) continue;
        if (auto created = state->backend->create_window(window); !created)
            return std::unexpected(
                BuildError{BuildError::Kind::window, window.label, created.error()});
    }
    return App(std::move(state));
}

}  // namespace framework
