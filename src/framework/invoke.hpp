// One command call from a page: its name, its arguments, who called, and the way to answer.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "framework/acl/resolved_table.hpp"

namespace framework {

// What the page's promise receives: a value it resolves with, or one it rejects with. Objects keep
// the order in which their keys were written.
using InvokeReply = std::expected<nlohmann::ordered_json, nlohmann::ordered_json>;

// Answers a call exactly once; copies share the one answer, so the framework can keep a copy
// and answer a call that a handler declined. Later answers are ignored.
class Responder {
  public:
    using Sink = std::function<void(InvokeReply)>;
    explicit Responder(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

    void resolve(nlohmann::ordered_json value) { answer(InvokeReply(std::move(value))); }
    void reject(nlohmann::ordered_json error) {
        answer(InvokeReply(std::unexpect, std::move(error)));
    }
    void answer(InvokeReply reply) {
        if (state_->answered) return;
        state_->answered = true;
        state_->sink(std::move(reply));
    }
    bool answered() const { return state_->answered; }

  private:
    struct State {
        explicit State(Sink s) : sink(std::move(s)) {}
        Sink sink;
        bool answered = false;
    };
    std::shared_ptr<State> state_;
};

// The arguments: a JSON object, or raw bytes when the page sent a bytes payload. In the
// arguments of the application's own commands (not "plugin:"), an array made wholly of integers
// from 0 to 255 is kept as a binary value, one byte each; the argument readers of
// command_args.hpp read it as the array it was.
using InvokeBody = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

struct Invoke {
    std::string command;
    InvokeBody body = nlohmann::json::object();
    std::string window_label = "main";
    std::string webview_label = "main";
    acl::CallerOrigin origin = acl::CallerIsLocal{};
    Responder responder{[](InvokeReply) {}};
};

// The application's command handler: true when it took the call and answered it; false leaves
// the call to the framework, which answers "Command {} not found".
using CommandHandler = std::function<bool(Invoke)>;

}  // namespace framework
