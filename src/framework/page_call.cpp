#include "framework/page_call.hpp"

#include <nlohmann/json.hpp>

namespace framework {
namespace {

std::optional<std::string> text_member(const nlohmann::json& header, const char* name) {
    auto found = header.find(name);
    if (found == header.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

std::optional<PageCall> parse_page_call(std::string message) {
    auto end = message.find('\n');
    if (end == std::string::npos || end > max_call_header) return std::nullopt;
    auto header = nlohmann::json::parse(std::string_view(message).substr(0, end), nullptr, false);
    if (!header.is_object()) return std::nullopt;
    auto key = text_member(header, "key");
    auto origin = text_member(header, "origin");
    auto command = text_member(header, "command");
    auto form = text_member(header, "body");
    if (!key || !origin || !command || !form || (*form != "args" && *form != "bytes"))
        return std::nullopt;
    return PageCall{.key = std::move(*key),
                    .origin = std::move(*origin),
                    .command = std::move(*command),
                    .form = *form == "bytes" ? ArgumentsForm::bytes : ArgumentsForm::json,
                    .message = std::move(message),
                    .arguments_at = end + 1};
}

std::string reply_envelope(const InvokeReply& reply) {
    nlohmann::ordered_json envelope =
        reply ? nlohmann::ordered_json{{"ok", true}, {"value", *reply}}
              : nlohmann::ordered_json{{"ok", false}, {"error", reply.error()}};
    return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace framework
