// A printer as the host reports it to the pages.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zolan {

struct PrinterInfo {
    std::string name;
    std::string kind;
    std::string address;

    bool operator==(const PrinterInfo&) const = default;
};

// The JSON object with the keys in the order name, kind, address.
nlohmann::ordered_json write_printer_info(const PrinterInfo& printer);

}  // namespace zolan
