/*
 * Strips white space from both ends of a text and checks bytes for valid UTF-8, with one strict
 * decoder behind both jobs. The check walks forward a whole code point at a time and stops at the
 * first bad one. The trim walks forward from the front, then backward from the end, and returns a
 * view into the caller's bytes, so the result lives only as long as they do.
 */
#include "unicode_trim.hpp"

#include <cstdint>
#include <optional>

namespace zolan {
namespace {

// Code points with the Unicode White_Space property.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

struct Decoded {
    char32_t code_point;
    std::size_t length;
};

// The code point that starts at `at`, or nothing when the bytes there are not UTF-8.
std::optional<Decoded> decode_at(std::string_view text, std::size_t at) {
    // Where char is signed, a byte such as 0xE2 would be negative without the cast and pass for
    // ASCII below.
    auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if (byte < 0x80) return Decoded{byte, 1};
    if ((byte & 0xE0) == 0xC0) {
        length = 2, value = byte & 0x1F, minimum = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        length = 3, value = byte & 0x0F, minimum = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        length = 4, value = byte & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[at + i]);
        if (!is_continuation(next)) return std::nullopt;
        // Each continuation byte adds six bits: E2 80 83 starts as 2, becomes 0x80, then 0x2003, a
        // white space.
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms: C0 A0 gives 0x20, below the 0x80 that two bytes must
    // reach.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return Decoded{value, length};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        auto decoded = decode_at(bytes, at);
        if (!decoded) return false;
        at += decoded->length;
    }
    return true;
}

std::string_view trim_unicode_white_space(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        auto decoded = decode_at(text, start);
        if (!decoded || !is_white_space(decoded->code_point)) break;
        start += decoded->length;
    }
    std::size_t end = text.size();
    while (end > start) {
        std::size_t begin = end - 1;
        while (begin > start && is_continuation(static_cast<unsigned char>(text[begin]))) --begin;
        auto decoded = decode_at(text, begin);
        if (!decoded || !is_white_space(decoded->code_point)) break;
        end = begin;
    }
    return text.substr(start, end - start);
}

}  // namespace zolan
