#include "dispatch_command.hpp"

#include "framework/command_args.hpp"
#include "list_printers.hpp"
#include "print_raw.hpp"
#include "read_scale.hpp"

namespace zolan {
namespace {

using framework::read_command_arg;

void answer_list_printers(framework::Invoke& invoke) {
    auto printers = list_printers();
    if (!printers) return invoke.responder.reject(printers.error());
    nlohmann::ordered_json reply = nlohmann::ordered_json::array();
    for (const auto& printer : *printers) reply.push_back(write_printer_info(printer));
    invoke.responder.resolve(std::move(reply));
}

void answer_print_raw(framework::Invoke& invoke) {
    auto kind = read_command_arg<std::string>(invoke, "kind");
    if (!kind) return invoke.responder.reject(kind.error());
    auto address = read_command_arg<std::string>(invoke, "address");
    if (!address) return invoke.responder.reject(address.error());
    auto data = framework::take_command_bytes(invoke, "data");
    if (!data) return invoke.responder.reject(data.error());
    auto printed = print_raw(*kind, *address, *data);
    if (!printed) return invoke.responder.reject(printed.error());
    invoke.responder.resolve(nullptr);
}

void answer_read_scale(framework::Invoke& invoke) {
    auto port = read_command_arg<std::string>(invoke, "port");
    if (!port) return invoke.responder.reject(port.error());
    auto baud = read_command_arg<std::uint32_t>(invoke, "baud");
    if (!baud) return invoke.responder.reject(baud.error());
    auto line = read_scale(*port, *baud);
    if (!line) return invoke.responder.reject(line.error());
    invoke.responder.resolve(std::move(*line));
}

}  // namespace

bool dispatch_command(framework::Invoke invoke) {
    if (invoke.command == "list_printers") {
        answer_list_printers(invoke);
    } else if (invoke.command == "print_raw") {
        answer_print_raw(invoke);
    } else if (invoke.command == "read_scale") {
        answer_read_scale(invoke);
    } else {
        return false;
    }
    return true;
}

bool command_dispatcher_entry(framework::Invoke invoke) {
    return dispatch_command(std::move(invoke));
}

}  // namespace zolan
