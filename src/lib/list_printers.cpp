/*
 * Turns the spooler's names into printer records and hands its error on unchanged; no names give
 * an empty list, not an error.
 */
#include "list_printers.hpp"

#include "platform/spooler.hpp"

namespace zolan {

PrinterInfo printer_info_from_spooler_name(std::string name) {
    // Copied first, because the move below leaves name with unspecified contents.
    std::string address = name;
    return {.name = std::move(name), .kind = "usb", .address = std::move(address)};
}

std::expected<std::vector<PrinterInfo>, std::string> list_printers() {
    auto names = platform::enumerate_printers();
    if (!names) return std::unexpected(std::move(names.error()));
    std::vector<PrinterInfo> printers;
    printers.reserve(names->size());
    for (auto& name : *names) printers.push_back(printer_info_from_spooler_name(std::move(name)));
    return printers;
}

}  // namespace zolan
