/*
 * Takes a page's message from raw text to a running command. receive() parses it and wraps the
 * reply sender in a Responder; handle() then compares the invoke key, classifies the origin,
 * consults the access table and only after that reads the arguments. A name that begins with
 * "plugin:" goes on to route_plugin_call(), which looks in the plug-in registry, and other names
 * go to the application's handler. Unparsable messages and calls with a wrong key get no reply,
 * while later refusals reach the page as rejections.
 */
#include "framework/command_bridge.hpp"

#include <iostream>

#include "framework/app_origin.hpp"

namespace framework {
namespace {

constexpr std::string_view plugin_prefix = "plugin:";

// Constant-time comparison, so a page cannot learn the key from timing.
bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // diff gathers the differing bits of all positions, so the loop runs to the end wherever the
    // first mismatch lies.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

bool is_local_origin(std::string_view origin) {
    return origin == app_origin;
}

void CommandBridge::receive(std::string message, std::string window_label, SendReply send_reply) {
    auto call = parse_page_call(std::move(message));
    if (!call) {
        std::cerr << "command bridge: dropped a message that is not a command call\n";
        return;
    }
    // The label is copied here because the next line moves it away.
    call->webview_label = window_label;
    call->window_label = std::move(window_label);
    handle(std::move(*call), Responder([send = std::move(send_reply)](InvokeReply reply) {
               send(reply_envelope(reply));
           }));
}

void CommandBridge::handle(PageCall call, Responder responder) {
    if (!same_key(call.key, invoke_key_)) {
        std::cerr << "command bridge: dropped a call of \"" << call.command
                  << "\" that carried a wrong invoke key\n";
        return;
    }
    acl::CallerOrigin origin = is_local_origin(call.origin)
                                   ? acl::CallerOrigin(acl::CallerIsLocal{})
                                   : acl::CallerOrigin(acl::CallerIsRemote{call.origin});
    auto grants = access_.lookup(call.command, {call.window_label, call.webview_label, origin});
    bool is_plugin_call = std::string_view(call.command).starts_with(plugin_prefix);
    bool local = std::holds_alternative<acl::CallerIsLocal>(origin);
    // A command of the application may run without a grant only when the caller is local and the
    // table has no check for application commands. Plug-in calls and remote callers need a grant
    // in every case.
    bool app_command_passes = !is_plugin_call && local && !access_.table().app_command_check;
    if (!app_command_passes && !grants) {
        responder.reject("Command " + call.command + " not allowed by ACL");
        return;
    }

    // The host's own commands read their byte arrays as binary values.
    auto body = read_call_arguments(call.arguments_text(), call.command,
                                    {.form = call.form, .compact_byte_arrays = !is_plugin_call});
    // Swapping with an empty string gives the buffer up, where clear() would normally keep its
    // capacity.
    std::string().swap(call.message);  // the text is not needed while the command runs
    if (!body) {
        responder.reject(body.error());
        return;
    }

    // The responder is copied, not moved, because the fallback below still needs it once the
    // invoke has gone to the handler.
    Invoke invoke{.command = std::move(call.command),
                  .body = std::move(*body),
                  .window_label = std::move(call.window_label),
                  .webview_label = std::move(call.webview_label),
                  .origin = std::move(origin),
                  .responder = responder};
    if (is_plugin_call) {
        route_plugin_call(std::move(invoke));
        return;
    }
    std::string command = invoke.command;
    // False from the handler means the name is unknown. The answered() test keeps the call from
    // being answered twice.
    if (!handler_(std::move(invoke)) && !responder.answered())
        responder.reject("Command " + command + " not found");
}

void CommandBridge::route_plugin_call(Invoke invoke) {
    // For "plugin:a|b|c" the plug-in is "a" and the command "b"; text after a second bar is
    // ignored. Without a bar the whole rest is the plug-in's name and the command is empty.
    std::string_view rest = std::string_view(invoke.command).substr(plugin_prefix.size());
    auto bar = rest.find('|');
    std::string_view plugin_name = rest.substr(0, bar);
    std::string_view command;
    if (bar != std::string_view::npos) {
        command = rest.substr(bar + 1);
        command = command.substr(0, command.find('|'));
    }
    auto plugin = plugins_.find(plugin_name);
    Responder responder = invoke.responder;
    if (plugin == plugins_.end()) {
        responder.reject("plugin " + std::string(plugin_name) + " not found");
        return;
    }
    // A string of its own, since the views above point into invoke.command and the invoke is
    // handed to the plug-in.
    std::string command_name(command);
    if (!plugin->second->handle(command_name, invoke) && !responder.answered())
        responder.reject("Command " + command_name + " not found");
}

}  // namespace framework
