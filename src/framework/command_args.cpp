#include "framework/command_args.hpp"

namespace framework {

std::string describe_json_value(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "boolean " + value.dump();
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "integer " + value.dump();
        case nlohmann::json::value_t::number_float:
            return "floating point " + value.dump();
        case nlohmann::json::value_t::string:
            return "string " + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        case nlohmann::json::value_t::array:
        case nlohmann::json::value_t::binary:  // a byte array, as the arguments keep one
            return "sequence";
        case nlohmann::json::value_t::object:
            return "map";
        default:
            return "discarded";
    }
}

std::string invalid_type(const nlohmann::json& found, std::string_view expected) {
    return "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected);
}

std::string invalid_value(const nlohmann::json& found, std::string_view expected) {
    return "invalid value: " + describe_json_value(found) + ", expected " + std::string(expected);
}

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason) {
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) +
           "`: " + std::string(reason);
}

std::expected<const nlohmann::json*, std::string> find_command_arg(const Invoke& invoke,
                                                                   std::string_view key) {
    const auto* arguments = std::get_if<nlohmann::json>(&invoke.body);
    if (!arguments) {
        return std::unexpected(
            invalid_args_text(key, invoke.command,
                              "command " + invoke.command + " expected a value for key " +
                                  std::string(key) + " but the IPC call used a bytes payload"));
    }
    // Arguments that are not an object hold no key at all.
    if (arguments->is_object()) {
        auto found = arguments->find(key);
        if (found != arguments->end()) return &*found;
    }
    return std::unexpected(invalid_args_text(
        key, invoke.command,
        "command " + invoke.command + " missing required key " + std::string(key)));
}

std::expected<std::vector<std::uint8_t>, std::string> take_command_bytes(Invoke& invoke,
                                                                         std::string_view key) {
    auto* arguments = std::get_if<nlohmann::json>(&invoke.body);
    if (arguments && arguments->is_object()) {
        auto found = arguments->find(key);
        if (found != arguments->end() && found->is_binary())
            return static_cast<std::vector<std::uint8_t>&&>(found->get_binary());
    }
    return read_command_arg<std::vector<std::uint8_t>>(invoke, key);
}

nlohmann::json as_page_json(const nlohmann::json& value) {
    if (value.is_binary()) {
        nlohmann::json numbers = nlohmann::json::array();
        for (std::uint8_t byte : value.get_binary()) numbers.push_back(byte);
        return numbers;
    }
    if (!value.is_structured()) return value;
    nlohmann::json plain = value.is_object() ? nlohmann::json::object() : nlohmann::json::array();
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (value.is_object())
            plain[it.key()] = as_page_json(*it);
        else
            plain.push_back(as_page_json(*it));
    }
    return plain;
}

}  // namespace framework
