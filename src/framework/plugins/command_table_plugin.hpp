// A plug-in given as a table of named commands, each handed the call and the application.
#pragma once

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/app_handle.hpp"
#include "framework/command_table.hpp"
#include "framework/plugin.hpp"

namespace framework::plugins {

using Command = CommandTable<AppHandle>::mapped_type;

class CommandTablePlugin final : public Plugin {
  public:
    // Reads the plug-in's settings; an error stops the application's build.
    using Setup = std::function<std::expected<void, std::string>(const nlohmann::json& settings,
                                                                 AppHandle& app)>;

    CommandTablePlugin(std::string name, CommandTable<AppHandle> commands, Setup setup = {})
        : name_(std::move(name)), commands_(std::move(commands)), setup_(std::move(setup)) {}

    std::string_view name() const override { return name_; }

    std::expected<void, std::string> setup(const nlohmann::json& settings,
                                           AppHandle& app) override {
        app_ = &app;
        return setup_ ? setup_(settings, app) : std::expected<void, std::string>();
    }

    bool handle(std::string_view command, Invoke& invoke) override {
        // Argument errors name the command as the plug-in knows it, without "plugin:<name>|".
        invoke.command = std::string(command);
        return run_command(commands_, invoke.command, invoke, *app_);
    }

  private:
    std::string name_;
    CommandTable<AppHandle> commands_;
    Setup setup_;
    AppHandle* app_ = nullptr;
};

}  // namespace framework::plugins
