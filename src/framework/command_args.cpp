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
            return "sequence";
        case nlohmann::json::value_t::object:
            return "map";
        default:
            return "byte array";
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

}  // namespace framework
