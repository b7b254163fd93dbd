// The page bridge's messages between the relay script and the host. A call is a small header
// line with the invoke key, the sending frame's origin, the command and the form of its
// arguments, then the arguments' JSON text, which is read only once the call has passed its
// checks. Its reply is one JSON envelope that the bridge object unpacks to settle the promise.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/call_arguments.hpp"
#include "framework/invoke.hpp"

namespace framework {

struct PageCall {
    std::string key;
    std::string origin;  // of the frame that sent the call, as the web engine gave it
    std::string command;
    ArgumentsForm form = ArgumentsForm::json;
    std::string message;  // the whole message; the arguments are its tail
    std::size_t arguments_at = 0;
    std::string window_label;
    std::string webview_label;

    std::string_view arguments_text() const {
        return std::string_view(message).substr(arguments_at);
    }
};

// A call's header is a few hundred bytes; a longer one is no call of the bridge's.
inline constexpr std::size_t max_call_header = 64 * 1024;

// Reads the header; nothing when the message is not a call. The arguments are not looked at.
std::optional<PageCall> parse_page_call(std::string message);

// The reply's text: {"ok":true,"value":…} or {"ok":false,"error":…}. Text that is not UTF-8 is
// sent with replacement characters rather than not at all.
std::string reply_envelope(const InvokeReply& reply);

}  // namespace framework
