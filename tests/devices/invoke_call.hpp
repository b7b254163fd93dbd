// Calls the dispatcher as the framework would and keeps what it answered.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "dispatch_command.hpp"

namespace devices_test {

struct Answer {
    bool handled = false;
    std::optional<framework::InvokeReply> reply;  // empty when the call was not answered

    bool resolved() const { return reply && reply->has_value(); }
    // The error text the page's promise rejects with ("" when it resolved).
    std::string error() const {
        return reply && !reply->has_value() ? reply->error().get<std::string>() : "";
    }
    // The compact JSON the page receives when it resolves.
    std::string value() const { return resolved() ? (*reply)->dump() : ""; }
};

inline Answer call(std::string command, framework::InvokeBody body = nlohmann::json::object()) {
    Answer answer;
    framework::Invoke invoke{.command = std::move(command), .body = std::move(body)};
    invoke.responder = framework::Responder(
        [&answer](framework::InvokeReply reply) { answer.reply = std::move(reply); });
    answer.handled = zolan::dispatch_command(std::move(invoke));
    return answer;
}

}  // namespace devices_test
