// Reading a page call's arguments from the JSON text the page sent, with bounds on what a
// message may ask of the host.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "framework/invoke.hpp"

namespace framework {

// A 40-line receipt is about 480 KB of JSON text; this leaves room for an invoice of several
// hundred lines while keeping what one message can make the host hold to a few times this.
inline constexpr std::size_t max_arguments_text = 8 * 1024 * 1024;
// No page passes arguments nested anywhere near this deep.
inline constexpr std::size_t max_arguments_depth = 128;

// How the page sent the arguments: a JSON value, or a bytes payload as a JSON array of bytes.
enum class ArgumentsForm { json, bytes };

struct ArgumentsReading {
    ArgumentsForm form = ArgumentsForm::json;
    // Arrays made wholly of integers from 0 to 255 are kept as binary values, one byte each,
    // instead of a tree of numbers. Only for readers that know binary values as sequences.
    bool compact_byte_arrays = false;
};

// The arguments of the call named `command`, or the Persian text its page receives. Parsing
// keeps no recursion of its own, so no depth of nesting can exhaust the stack.
std::expected<InvokeBody, std::string> read_call_arguments(std::string_view text,
                                                           std::string_view command,
                                                           ArgumentsReading reading);

}  // namespace framework
