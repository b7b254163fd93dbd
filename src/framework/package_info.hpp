// What the application says about itself: name, version and the package it was built from.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace framework {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;
    std::string build_metadata;
    friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// "MAJOR.MINOR.PATCH[-PRE][+BUILD]"; numbers without leading zeros.
std::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);
std::string to_string(const SemanticVersion& version);

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string_view authors;
    std::string_view description;
    std::string_view crate_name;
};

}  // namespace framework
