/*
 * Turns a printer into JSON; ordered_json keeps insertion order, so the assignments fix the key
 * order.
 */
#include "printer_info.hpp"

namespace zolan {

nlohmann::ordered_json write_printer_info(const PrinterInfo& printer) {
    nlohmann::ordered_json object;
    object["name"] = printer.name;
    object["kind"] = printer.kind;
    object["address"] = printer.address;
    return object;
}

}  // namespace zolan
