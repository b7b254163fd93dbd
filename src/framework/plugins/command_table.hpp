// A plug-in given as a table of named commands, each answering with a value or an error text.
#pragma once

#include <expected>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/app_handle.hpp"
#include "framework/plugin.hpp"

namespace framework::plugins {

using CommandResult = std::expected<nlohmann::json, std::string>;
using Command = std::function<CommandResult(Invoke& invoke, AppHandle& app)>;
using CommandMap = std::map<std::string, Command, std::less<>>;

// Resolves the page's promise with the value, or rejects it with the error text.
inline void answer(Invoke& invoke, CommandResult result) {
    if (result)
        invoke.responder.resolve(std::move(*result));
    else
        invoke.responder.reject(std::move(result.error()));
}

class CommandTablePlugin final : public Plugin {
  public:
    CommandTablePlugin(std::string name, CommandMap commands,
                       std::function<void(AppHandle&)> on_setup = {})
        : name_(std::move(name)), commands_(std::move(commands)), on_setup_(std::move(on_setup)) {}

    std::string_view name() const override { return name_; }

    std::expected<void, std::string> setup(const nlohmann::json&, AppHandle& app) override {
        app_ = &app;
        if (on_setup_) on_setup_(app);
        return {};
    }

    bool handle(std::string_view command, Invoke& invoke) override {
        auto found = commands_.find(command);
        if (found == commands_.end()) return false;
        // Argument errors name the command as the plug-in knows it, without "plugin:<name>|".
        invoke.command = std::string(command);
        answer(invoke, found->second(invoke, *app_));
        return true;
    }

  private:
    std::string name_;
    CommandMap commands_;
    std::function<void(AppHandle&)> on_setup_;
    AppHandle* app_ = nullptr;
};

}  // namespace framework::plugins
