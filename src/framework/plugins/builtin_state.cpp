#include "framework/plugins/builtin_state.hpp"

namespace framework::plugins {

BuiltinState::~BuiltinState() {
    if (app_ && app_->events_ == &events) app_->events_ = nullptr;
}

void BuiltinState::attach(AppHandle& app) {
    if (app_) return;
    app_ = &app;
    events.attach(app);
    app_events.attach(app);
    app.events_ = &events;
}

ResourceTable& BuiltinState::resources_of(const Invoke& invoke) {
    return resources_.of(invoke.window_label, app_->webview().page_serial(invoke.window_label));
}

PageRef BuiltinState::page_of(const Invoke& invoke) {
    return {invoke.window_label, invoke.webview_label,
            app_->webview().page_serial(invoke.window_label)};
}

}  // namespace framework::plugins
