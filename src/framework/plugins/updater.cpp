#include "framework/plugins/updater.hpp"

#include "framework/plugins/command_table_plugin.hpp"

namespace framework::plugins {
namespace {

std::expected<bool, std::string> read_flag(const nlohmann::json& settings, const char* key,
                                           bool fallback) {
    auto value = settings.find(key);
    if (value == settings.end()) return fallback;
    if (!value->is_boolean())
        return std::unexpected(std::string("`") + key + "` must be a boolean");
    return value->get<bool>();
}

}  // namespace

std::expected<UpdaterSettings, std::string> read_updater_settings(const nlohmann::json& settings) {
    if (!settings.is_object()) return std::unexpected("the updater's settings must be an object");
    UpdaterSettings read;
    auto pubkey = settings.find("pubkey");
    if (pubkey == settings.end()) return std::unexpected("missing field `pubkey`");
    if (!pubkey->is_string()) return std::unexpected("`pubkey` must be a string");
    read.pubkey = pubkey->get<std::string>();
    if (auto endpoints = settings.find("endpoints"); endpoints != settings.end()) {
        if (!endpoints->is_array()) return std::unexpected("`endpoints` must be an array of URLs");
        for (const auto& url : *endpoints) {
            if (!url.is_string()) return std::unexpected("`endpoints` must be an array of URLs");
            read.endpoints.push_back(url.get<std::string>());
        }
    }
    if (auto windows = settings.find("windows"); windows != settings.end() && !windows->is_object())
        return std::unexpected("`windows` must be an object");
    struct Flag {
        const char* key;
        bool* target;
    };
    const Flag flags[] = {
        {"dangerousInsecureTransportProtocol", &read.dangerous_insecure_transport_protocol},
        {"dangerousAcceptInvalidCerts", &read.dangerous_accept_invalid_certs},
        {"dangerousAcceptInvalidHostnames", &read.dangerous_accept_invalid_hostnames},
        {"requireSignedVersion", &read.require_signed_version},
        {"allowDowngrades", &read.allow_downgrades},
    };
    for (const auto& flag : flags) {
        auto value = read_flag(settings, flag.key, *flag.target);
        if (!value) return std::unexpected(value.error());
        *flag.target = *value;
    }
    return read;
}

std::unique_ptr<Plugin> updater_plugin() {
    auto settings = std::make_shared<UpdaterSettings>();
    // Every command fails at once: with no update feed there is nothing to ask, and this build
    // carries no client that would fetch from one.
    auto refuse = [settings](Invoke&, AppHandle&) -> CommandResult {
        if (settings->endpoints.empty())
            return std::unexpected("Updater does not have any endpoints set.");
        return std::unexpected("updates cannot be fetched by this build of the program");
    };
    CommandTable<AppHandle> commands{
        {"check", refuse},
        {"download", refuse},
        {"install", refuse},
        {"download_and_install", refuse},
    };
    return std::make_unique<CommandTablePlugin>(
        "updater", std::move(commands),
        [settings](const nlohmann::json& given, AppHandle&) -> std::expected<void, std::string> {
            auto read = read_updater_settings(given);
            if (!read) return std::unexpected(read.error());
            *settings = std::move(*read);
            return {};
        });
}

}  // namespace framework::plugins
