/*
 * Turns a kind and a JSON value into one line of text and back.
 */
#include "line_protocol.hpp"

#include <algorithm>

namespace zolan::testing {

std::string protocol_line(std::string_view kind, const nlohmann::json& value) {
    // dump() without an indent escapes line breaks inside strings, so the result stays one line.
    return std::string(kind) + " " + value.dump();
}

std::optional<ProtocolLine> parse_protocol_line(std::string_view line) {
    auto space = line.find(' ');
    if (space == 0 || space == std::string_view::npos) return std::nullopt;
    std::string_view kind = line.substr(0, space);
    bool capitals = std::all_of(kind.begin(), kind.end(),
                                [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; });
    // The last argument makes bad JSON come back as a discarded value instead of an exception.
    auto value = nlohmann::json::parse(line.substr(space + 1), nullptr, false);
    if (!capitals || value.is_discarded()) return std::nullopt;
    return ProtocolLine{std::string(kind), std::move(value)};
}

}  // namespace zolan::testing
