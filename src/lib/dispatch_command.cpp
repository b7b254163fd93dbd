#include "dispatch_command.hpp"

#include "framework/command_table.hpp"
#include "list_printers.hpp"
#include "print_raw.hpp"
#include "read_scale.hpp"

namespace zolan {
namespace {

using framework::arg;
using framework::CommandResult;
using framework::Invoke;
using framework::with_args;

CommandResult printer_list() {
    auto printers = list_printers();
    if (!printers) return std::unexpected(printers.error());
    nlohmann::ordered_json reply = nlohmann::ordered_json::array();
    for (const auto& printer : *printers) reply.push_back(write_printer_info(printer));
    return reply;
}

CommandResult print_and_answer_null(const std::string& kind, const std::string& address,
                                    const std::vector<std::uint8_t>& data) {
    auto printed = print_raw(kind, address, data);
    if (!printed) return std::unexpected(printed.error());
    return nullptr;
}

// The byte array is moved out of the call's arguments, not copied.
auto bytes_arg(std::string_view key) {
    return [key](Invoke& invoke) { return framework::take_command_bytes(invoke, key); };
}

// Each command reads its arguments in the order given here; the first that cannot be read is the
// answer, and the command does not run.
const framework::CommandTable<> device_commands{
    {"list_printers", [](Invoke&) { return printer_list(); }},
    {"print_raw",
     [](Invoke& invoke) {
         return with_args(invoke, print_and_answer_null, arg<std::string>("kind"),
                          arg<std::string>("address"), bytes_arg("data"));
     }},
    {"read_scale",
     [](Invoke& invoke) {
         return with_args(invoke, read_scale, arg<std::string>("port"), arg<std::uint32_t>("baud"));
     }},
};

}  // namespace

bool dispatch_command(framework::Invoke invoke) {
    return framework::run_command(device_commands, invoke.command, invoke);
}

bool command_dispatcher_entry(framework::Invoke invoke) {
    return dispatch_command(std::move(invoke));
}

}  // namespace zolan
