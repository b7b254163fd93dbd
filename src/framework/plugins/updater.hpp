#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/plugin.hpp"

namespace framework::plugins {

// The self-update plug-in's settings, read from its entry of the plug-in section.
struct UpdaterSettings {
    std::vector<std::string> endpoints;
    std::string pubkey;
    bool dangerous_insecure_transport_protocol = false;
    bool dangerous_accept_invalid_certs = false;
    bool dangerous_accept_invalid_hostnames = false;
    bool require_signed_version = true;
    bool allow_downgrades = false;
};

// "pubkey" is required; every other key has a default.
std::expected<UpdaterSettings, std::string> read_updater_settings(const nlohmann::json& settings);

// "updater": check, download, install, download_and_install. Its settings are read at set-up.
std::unique_ptr<Plugin> updater_plugin();

}  // namespace framework::plugins
