// The system's print spooler: the printers it knows and one raw job to one of them.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The spooler's printer names in its own order, as UTF-8; a name that is not valid in the
// system's encoding is empty. The error is the spooler error text.
std::expected<std::vector<std::string>, std::string> enumerate_printers();

// One raw job of the bytes, named `document_name`, on the printer of that name. The error is
// the spooler error text.
std::expected<void, std::string> print_raw_job(std::string_view printer,
                                               std::string_view document_name,
                                               std::span<const std::uint8_t> data);

}  // namespace platform
