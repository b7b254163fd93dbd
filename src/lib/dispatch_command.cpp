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
using framework::read_args;

CommandResult printer_list() {
    auto printers = list_printers();
    if (!printers) return std::unexpected(printers.error());
    nlohmann::ordered_json reply = nlohmann::ordered_json::array();
    for (const auto& printer : *printers) reply.push_back(write_printer_info(printer));
    return reply;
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
         return read_args(invoke, arg<std::string>("kind"), arg<std::string>("address"),
                          bytes_arg("data"))
             .then([](const std::string& kind, const std::string& address,
                      const std::vector<std::uint8_t>& data) {
                 return framework::null_or_error(print_raw(kind, address, data));
             });
     }},
    {"read_scale",
     [](Invoke& invoke) {
         return read_args(invoke, arg<std::string>("port"), arg<std::uint32_t>("baud"))
             .then(read_scale);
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
