// "list_printers": every printer the spooler knows, printed to by its name.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "printer_info.hpp"

namespace zolan {

// A spooler printer: kind "usb" (reached through the spooler), its name as the address.
PrinterInfo printer_info_from_spooler_name(std::string name);

// The spooler's printers in its order; the error is the spooler error text.
std::expected<std::vector<PrinterInfo>, std::string> list_printers();

}  // namespace zolan
