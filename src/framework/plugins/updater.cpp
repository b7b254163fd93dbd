#include "framework/plugins/updater.hpp"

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

class UpdaterPlugin final : public Plugin {
  public:
    std::string_view name() const override { return "updater"; }

    std::expected<void, std::string> setup(const nlohmann::json& settings, AppHandle&) override {
        auto read = read_updater_settings(settings);
        if (!read) return std::unexpected(read.error());
        settings_ = std::move(*read);
        return {};
    }

    // Every command fails at once: with no update feed there is nothing to ask, and this build
    // carries no client that would fetch from one.
    bool handle(std::string_view command, Invoke& invoke) override {
        if (command != "check" && command != "download" && command != "install" &&
            command != "download_and_install")
            return false;
        if (settings_.endpoints.empty())
            invoke.responder.reject("Updater does not have any endpoints set.");
        else
            invoke.responder.reject("updates cannot be fetched by this build of the program");
        return true;
    }

  private:
    UpdaterSettings settings_;
};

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

std::unique_ptr<Plugin> UpdaterBuilder::build() && {
    return std::make_unique<UpdaterPlugin>();
}

}  // namespace framework::plugins
