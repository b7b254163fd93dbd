#include "framework/package_info.hpp"

#include <charconv>

namespace framework {
namespace {

bool is_identifier_text(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return text.front() != '.' && text.back() != '.' && text.find("..") == std::string_view::npos;
}

std::expected<std::uint64_t, std::string> parse_number(std::string_view part,
                                                       std::string_view name) {
    if (part.empty()) return std::unexpected("empty " + std::string(name) + " version number");
    if (part.size() > 1 && part.front() == '0')
        return std::unexpected("invalid leading zero in " + std::string(name) + " version number");
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (ec != std::errc{} || end != part.data() + part.size())
        return std::unexpected("unexpected character in " + std::string(name) + " version number");
    return value;
}

}  // namespace

std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
    SemanticVersion version;
    if (auto plus = text.find('+'); plus != std::string_view::npos) {
        version.build_metadata = text.substr(plus + 1);
        if (!is_identifier_text(version.build_metadata))
            return std::unexpected("invalid build metadata");
        text = text.substr(0, plus);
    }
    if (auto dash = text.find('-'); dash != std::string_view::npos) {
        version.pre_release = text.substr(dash + 1);
        if (!is_identifier_text(version.pre_release))
            return std::unexpected("invalid pre-release identifier");
        text = text.substr(0, dash);
    }
    auto first = text.find('.');
    auto second = first == std::string_view::npos ? first : text.find('.', first + 1);
    if (second == std::string_view::npos) return std::unexpected("expected MAJOR.MINOR.PATCH");
    auto major = parse_number(text.substr(0, first), "major");
    auto minor = parse_number(text.substr(first + 1, second - first - 1), "minor");
    auto patch = parse_number(text.substr(second + 1), "patch");
    if (!major) return std::unexpected(major.error());
    if (!minor) return std::unexpected(minor.error());
    if (!patch) return std::unexpected(patch.error());
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

std::string to_string(const SemanticVersion& version) {
    std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                       std::to_string(version.patch);
    if (!version.pre_release.empty()) text += "-" + version.pre_release;
    if (!version.build_metadata.empty()) text += "+" + version.build_metadata;
    return text;
}

}  // namespace framework
