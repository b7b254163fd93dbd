// A plug-in: a name, a set-up from its settings, and a handler for its own commands.
#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "framework/invoke.hpp"

namespace framework {

class AppHandle;

class Plugin {
  public:
    virtual ~Plugin() = default;
    virtual std::string_view name() const = 0;
    // Settings are the plug-in's entry of the configuration's plug-in section, or null.
    virtual std::expected<void, std::string> setup(const nlohmann::json& settings,
                                                   AppHandle& app) = 0;
    // True when the plug-in knows the command and has answered it; false leaves the answer
    // "Command {} not found" to the framework.
    virtual bool handle(std::string_view command, Invoke& invoke) = 0;
};

}  // namespace framework
