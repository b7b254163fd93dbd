// Reading one named argument of a command call and converting it to the type the command wants.
#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/invoke.hpp"

namespace framework {

// What a JSON value is, as the reasons name it: `string "x"`, `integer 256`, `sequence`...
std::string describe_json_value(const nlohmann::json& value);

// The reasons of a value that does not convert, in the JSON reader's words.
std::string invalid_type(const nlohmann::json& found, std::string_view expected);
std::string invalid_value(const nlohmann::json& found, std::string_view expected);

// Converts one JSON value to T; the error is the reason. Specialise it for a type of your own.
template <class T>
struct ArgConverter;

template <>
struct ArgConverter<std::string> {
    static std::expected<std::string, std::string> convert(const nlohmann::json& value) {
        if (!value.is_string()) return std::unexpected(invalid_type(value, "a string"));
        return value.get<std::string>();
    }
};

// Unsigned integers of any width: a JSON integer in range; anything else names its type.
template <class T>
requires std::is_unsigned_v<T> &&(!std::is_same_v<T, bool>)struct ArgConverter<T> {
    static constexpr std::string_view name() {
        if constexpr (sizeof(T) == 1) return "u8";
        if constexpr (sizeof(T) == 2) return "u16";
        if constexpr (sizeof(T) == 4) return "u32";
        return "u64";
    }
    static std::expected<T, std::string> convert(const nlohmann::json& value) {
        if (!value.is_number_integer()) return std::unexpected(invalid_type(value, name()));
        // A value built in code may hold a non-negative number as a signed integer.
        bool negative = !value.is_number_unsigned() && value.get<std::int64_t>() < 0;
        if (!negative && value.get<std::uint64_t>() <= std::numeric_limits<T>::max())
            return static_cast<T>(value.get<std::uint64_t>());
        return std::unexpected(invalid_value(value, name()));
    }
};

template <>
struct ArgConverter<bool> {
    static std::expected<bool, std::string> convert(const nlohmann::json& value) {
        if (!value.is_boolean()) return std::unexpected(invalid_type(value, "a boolean"));
        return value.get<bool>();
    }
};

// Any JSON number, integer or not.
template <>
struct ArgConverter<double> {
    static std::expected<double, std::string> convert(const nlohmann::json& value) {
        if (!value.is_number()) return std::unexpected(invalid_type(value, "f64"));
        return value.get<double>();
    }
};

// The value as it came, for arguments of any shape (event payloads).
template <>
struct ArgConverter<nlohmann::json> {
    static std::expected<nlohmann::json, std::string> convert(const nlohmann::json& value) {
        return value;
    }
};

// Null is "not given"; anything else must convert to T.
template <class T>
struct ArgConverter<std::optional<T>> {
    static std::expected<std::optional<T>, std::string> convert(const nlohmann::json& value) {
        if (value.is_null()) return std::optional<T>();
        auto converted = ArgConverter<T>::convert(value);
        if (!converted) return std::unexpected(std::move(converted.error()));
        return std::optional<T>(std::move(*converted));
    }
};

// A JSON array, element by element; the first element that does not convert is the reason.
template <class T>
struct ArgConverter<std::vector<T>> {
    static std::expected<std::vector<T>, std::string> convert(const nlohmann::json& value) {
        if (value.is_binary()) return convert_bytes(value.get_binary());
        if (!value.is_array()) return std::unexpected(invalid_type(value, "a sequence"));
        std::vector<T> items;
        items.reserve(value.size());
        for (const auto& element : value) {
            auto item = ArgConverter<T>::convert(element);
            if (!item) return std::unexpected(std::move(item.error()));
            items.push_back(std::move(*item));
        }
        return items;
    }
    // A byte array kept as a binary value reads as the sequence of its numbers.
    static std::expected<std::vector<T>, std::string> convert_bytes(
        const std::vector<std::uint8_t>& bytes) {
        std::vector<T> items;
        items.reserve(bytes.size());
        for (std::uint8_t byte : bytes) {
            auto item = ArgConverter<T>::convert(nlohmann::json(byte));
            if (!item) return std::unexpected(std::move(item.error()));
            items.push_back(std::move(*item));
        }
        return items;
    }
};

// The error of an argument that cannot be read, with the key, the command and the reason.
std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason);

// The value under `key` (exact, case-sensitive) of the call's arguments object, or the error
// text for the call's answer.
std::expected<const nlohmann::json*, std::string> find_command_arg(const Invoke& invoke,
                                                                   std::string_view key);

template <class T>
std::expected<T, std::string> read_command_arg(const Invoke& invoke, std::string_view key) {
    auto value = find_command_arg(invoke, key);
    if (!value) return std::unexpected(std::move(value.error()));
    auto converted = ArgConverter<T>::convert(**value);
    if (!converted)
        return std::unexpected(invalid_args_text(key, invoke.command, converted.error()));
    return converted;
}

// A byte array argument, moved out of the call's arguments when they hold it as a binary value
// (no copy), else read element by element like read_command_arg.
std::expected<std::vector<std::uint8_t>, std::string> take_command_bytes(Invoke& invoke,
                                                                         std::string_view key);

// The arguments as the page wrote them, byte arrays as arrays of numbers again: for a handler
// of the application's own commands that passes its arguments on as JSON.
nlohmann::json as_page_json(const nlohmann::json& value);

// Like read_command_arg, but a key that is absent (or null) gives nothing instead of an error.
template <class T>
std::expected<std::optional<T>, std::string> read_optional_command_arg(const Invoke& invoke,
                                                                       std::string_view key) {
    const auto* arguments = std::get_if<nlohmann::json>(&invoke.body);
    if (arguments && (!arguments->is_object() || !arguments->contains(key)))
        return std::optional<T>();
    return read_command_arg<std::optional<T>>(invoke, key);
}

}  // namespace framework
