// A plug-in's permission manifest written out as data, and the check of the built catalogue
// against it. The tables are typed out in the tests, never made from the program's own lists, so
// a name or an order changed in the program shows up here.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "build_app_context.hpp"

namespace zolan::testing {

// One command and its two permissions.
struct CommandRow {
    std::string_view command, allow, deny;
};

inline const framework::acl::ManifestMap& built_manifests() {
    static const framework::acl::ManifestMap map = zolan::permission_manifests();
    return map;
}

inline std::vector<std::string> texts(std::span<const std::string_view> views) {
    return {views.begin(), views.end()};
}

inline void expect_permission(const framework::acl::PermissionManifest& manifest,
                              std::string_view id, std::vector<std::string> allowed,
                              std::vector<std::string> denied) {
    auto found = manifest.permissions.find(std::string(id));
    if (found == manifest.permissions.end()) {
        ADD_FAILURE() << "no permission " << id;
        return;
    }
    const auto& permission = found->second;
    EXPECT_EQ(permission.identifier, id);
    EXPECT_EQ(permission.allowed_commands, allowed) << id;
    EXPECT_EQ(permission.denied_commands, denied) << id;
    EXPECT_FALSE(permission.description || permission.allowed_scope || permission.denied_scope ||
                 permission.tags)
        << id;
    EXPECT_EQ(permission.number, 0u) << id;
}

// The manifest under `key` holds exactly the rows' permissions, each over its one command, in
// byte order (every "allow-" before every "deny-"), and the default set `members` in that order.
inline void expect_manifest(std::string_view key, std::span<const CommandRow> rows,
                            std::span<const std::string_view> members) {
    SCOPED_TRACE(key);
    auto found = built_manifests().find(std::string(key));
    ASSERT_NE(found, built_manifests().end());
    const auto& manifest = found->second;
    ASSERT_TRUE(manifest.default_set.has_value());
    EXPECT_EQ(manifest.default_set->identifier, "default");
    EXPECT_EQ(manifest.default_set->description, "");
    EXPECT_EQ(manifest.default_set->members, texts(members));
    EXPECT_TRUE(manifest.permission_sets.empty());
    EXPECT_FALSE(manifest.global_scope_schema.has_value());

    std::vector<std::string> allows, denies, ids;
    for (const auto& row : rows) {
        allows.emplace_back(row.allow);
        denies.emplace_back(row.deny);
    }
    std::ranges::sort(allows);
    std::ranges::sort(denies);
    allows.insert(allows.end(), denies.begin(), denies.end());
    for (const auto& [id, permission] : manifest.permissions) ids.push_back(id);
    EXPECT_EQ(ids, allows);

    for (const auto& row : rows) {
        expect_permission(manifest, row.allow, {std::string(row.command)}, {});
        expect_permission(manifest, row.deny, {}, {std::string(row.command)});
    }
}

}  // namespace zolan::testing
