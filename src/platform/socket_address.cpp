/*
 * Parses a literal "host:port" text into a SocketAddress without any lookup. parse_socket_address
 * splits off the port and picks the IPv6 parser for a bracketed host, the IPv4 parser otherwise.
 * The parsers below it work on string views and return nullopt at the first thing they do not
 * accept, so a caller never sees a half-filled address. Host bytes are written in network order,
 * the port stays in host order.
 */
#include <algorithm>
#include <charconv>

#include "platform/tcp.hpp"

namespace platform {
namespace {

// A decimal number of at most `max_digits` digits and no greater than `max`.
std::optional<unsigned> parse_decimal(std::string_view text, std::size_t max_digits, unsigned max) {
    // The digit limit also bounds leading zeros, which the range check alone would let through.
    if (text.empty() || text.size() > max_digits) return std::nullopt;
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that is no digit, so "80a" is caught only by
    // comparing the end pointer.
    if (error != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

// Four decimal octets; a leading zero would read as octal elsewhere, so it is refused.
std::optional<std::array<std::uint8_t, 4>> parse_ipv4(std::string_view text) {
    std::array<std::uint8_t, 4> octets{};
    for (std::size_t i = 0; i < 4; ++i) {
        // The last octet takes all the remaining text, so in "1.2.3.4.5" it is "4.5", which
        // parse_decimal refuses.
        std::size_t dot = i < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos) return std::nullopt;
        std::string_view part = text.substr(0, dot);
        // A single "0" is still a valid octet; "01" is not.
        if (part.size() > 1 && part.front() == '0') return std::nullopt;
        auto value = parse_decimal(part, 3, 255);
        if (!value) return std::nullopt;
        octets[i] = static_cast<std::uint8_t>(*value);
        text = i < 3 ? text.substr(dot + 1) : std::string_view();
    }
    return octets;
}

// One to four hexadecimal digits, so the value always fits the two bytes that the callers store.
std::optional<unsigned> parse_hex_group(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The groups of one side of "::" (or of the whole address), an IPv4 tail allowed at the end.
std::optional<std::size_t> parse_ipv6_groups(std::string_view text, bool tail_allowed,
                                             std::array<std::uint8_t, 16>& out,
                                             std::size_t& count) {
    // An empty side is valid and adds no group, as before the gap in "::1"; an empty whole address
    // fails later on its count.
    if (text.empty()) return 0;
    std::size_t start = count;
    while (true) {
        std::size_t colon = text.find(':');
        std::string_view group = text.substr(0, colon);
        if (colon == std::string_view::npos && tail_allowed && group.find('.') != group.npos) {
            auto ipv4 = parse_ipv4(group);
            if (!ipv4 || count + 2 > 8) return std::nullopt;
            for (std::size_t i = 0; i < 4; ++i) out[count * 2 + i] = (*ipv4)[i];
            count += 2;
            return count - start;
        }
        auto value = parse_hex_group(group);
        if (!value || count >= 8) return std::nullopt;
        // High byte first: "2001" is stored as 0x20, 0x01.
        out[count * 2] = static_cast<std::uint8_t>(*value >> 8);
        out[count * 2 + 1] = static_cast<std::uint8_t>(*value & 0xFF);
        ++count;
        if (colon == std::string_view::npos) return count - start;
        // After a trailing colon the rest is empty, and the next round refuses it as a group
        // without digits.
        text = text.substr(colon + 1);
    }
}

std::optional<std::array<std::uint8_t, 16>> parse_ipv6(std::string_view text) {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) {
        std::size_t count = 0;
        if (!parse_ipv6_groups(text, true, bytes, count) || count != 8) return std::nullopt;
        return bytes;
    }
    std::string_view head = text.substr(0, gap);
    std::string_view tail = text.substr(gap + 2);
    // A second gap would leave the length of both open.
    if (tail.find("::") != std::string_view::npos) return std::nullopt;
    std::size_t count = 0;
    // A dotted part may only end the address, so none is allowed before the gap.
    if (!parse_ipv6_groups(head, false, bytes, count)) return std::nullopt;
    std::size_t head_count = count;
    // The tail's place depends on how many groups it has, so it is parsed into its own buffer
    // first.
    std::array<std::uint8_t, 16> tail_bytes{};
    std::size_t tail_count = 0;
    if (!parse_ipv6_groups(tail, true, tail_bytes, tail_count)) return std::nullopt;
    // "::" stands for at least one group of zeros.
    if (head_count + tail_count > 7) return std::nullopt;
    // Right-aligns the tail; the bytes between stay zero. For "fe80::1" the head fills bytes 0 and
    // 1, tail_count is 1, and the tail goes to bytes 14 and 15.
    std::size_t offset = (8 - tail_count) * 2;
    for (std::size_t i = 0; i < tail_count * 2; ++i) bytes[offset + i] = tail_bytes[i];
    return bytes;
}

}  // namespace

std::optional<SocketAddress> parse_socket_address(std::string_view text) {
    SocketAddress address;
    std::string_view port_text;
    if (text.starts_with('[')) {
        std::size_t close = text.find(']');
        // Requires a colon right after the bracket, so "[::1]" without a port is refused and the
        // substr at close + 2 below stays in range.
        if (close == std::string_view::npos || text.substr(close + 1, 1) != ":")
            return std::nullopt;
        auto host = parse_ipv6(text.substr(1, close - 1));
        if (!host) return std::nullopt;
        address.family = SocketAddress::Family::ipv6;
        address.host = *host;
        port_text = text.substr(close + 2);
    } else {
        // An IPv6 address without brackets fails here: "::1:80" leaves an empty host before its
        // first colon.
        std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        auto host = parse_ipv4(text.substr(0, colon));
        if (!host) return std::nullopt;
        // Fills the first four bytes only; the other twelve stay zero, so equal IPv4 addresses
        // compare equal.
        std::copy(host->begin(), host->end(), address.host.begin());
        port_text = text.substr(colon + 1);
    }
    // Five digits can exceed the range, so "65536" is refused by the maximum; port 0 is accepted.
    auto port = parse_decimal(port_text, 5, 65535);
    if (!port) return std::nullopt;
    address.port = static_cast<std::uint16_t>(*port);
    return address;
}

}  // namespace platform
