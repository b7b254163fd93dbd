// The permission catalogue of the framework's plug-ins: one manifest per plug-in key.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace framework::acl {

// A tag carries no text of its own.
struct PermissionTag {
    friend bool operator==(const PermissionTag&, const PermissionTag&) = default;
};

struct Permission {
    std::string identifier;
    std::optional<std::string> description;
    std::vector<std::string> allowed_commands;
    std::vector<std::string> denied_commands;
    std::optional<std::vector<nlohmann::json>> allowed_scope;
    std::optional<std::vector<nlohmann::json>> denied_scope;
    std::optional<std::vector<PermissionTag>> tags;
    std::uint64_t number = 0;
};

struct PermissionSet {
    std::string identifier;
    std::string description;
    // Unqualified identifiers of the same manifest, or "<plug-in key>:<identifier>".
    std::vector<std::string> members;
};

struct PermissionManifest {
    std::optional<PermissionSet> default_set;
    std::map<std::string, Permission> permissions;
    std::map<std::string, PermissionSet> permission_sets;
    std::optional<nlohmann::json> global_scope_schema;
};

// Plug-in key to manifest, in ascending byte order of the key.
using ManifestMap = std::map<std::string, PermissionManifest>;

}  // namespace framework::acl
