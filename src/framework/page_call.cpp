#include "framework/page_call.hpp"

namespace framework {

std::optional<PageCall> parse_page_call(const std::string& message) {
    auto json = nlohmann::json::parse(message, nullptr, false);
    if (!json.is_object() || !json.contains("key") || !json["key"].is_string() ||
        !json.contains("command") || !json["command"].is_string())
        return std::nullopt;
    PageCall call;
    call.key = json["key"].get<std::string>();
    call.command = json["command"].get<std::string>();
    if (auto bytes = json.find("bytes"); bytes != json.end() && bytes->is_array()) {
        std::vector<std::uint8_t> raw;
        for (const auto& b : *bytes) {
            if (!b.is_number_unsigned() || b.get<unsigned>() > 255) return std::nullopt;
            raw.push_back(b.get<std::uint8_t>());
        }
        call.body = std::move(raw);
    } else if (auto args = json.find("args"); args != json.end()) {
        call.body = *args;
    }
    return call;
}

}  // namespace framework
