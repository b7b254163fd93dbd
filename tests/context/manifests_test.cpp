#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "build_app_context.hpp"

namespace {

using framework::acl::ManifestMap;

const ManifestMap& manifests() {
    static const ManifestMap map = zolan::permission_manifests();
    return map;
}

TEST(Manifests, IterateInAscendingKeyOrder) {
    std::vector<std::string> keys;
    for (const auto& [key, manifest] : manifests()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu",
                                        "core:path", "core:resources", "core:tray", "core:webview",
                                        "core:window", "process", "updater"}));
    EXPECT_FALSE(manifests().contains("webview"));
    EXPECT_TRUE(manifests().contains("core:webview"));
}

TEST(Manifests, SizesOfEveryManifest) {
    struct Size {
        const char* key;
        std::size_t commands, permissions, defaults;
    };
    const Size sizes[] = {{"core", 0, 0, 9},           {"core:app", 16, 32, 8},
                          {"core:event", 4, 8, 4},     {"core:image", 5, 10, 5},
                          {"core:menu", 22, 44, 22},   {"core:path", 8, 16, 8},
                          {"core:resources", 1, 2, 1}, {"core:tray", 12, 24, 12},
                          {"core:webview", 18, 36, 4}, {"core:window", 79, 158, 28},
                          {"process", 2, 4, 2},        {"updater", 4, 8, 4}};
    std::size_t commands = 0, permissions = 0;
    for (const auto& size : sizes) {
        const auto& manifest = manifests().at(size.key);
        std::size_t allows = 0;
        for (const auto& [id, permission] : manifest.permissions)
            allows += id.starts_with("allow-");
        EXPECT_EQ(allows, size.commands) << size.key;
        EXPECT_EQ(manifest.permissions.size(), size.permissions) << size.key;
        EXPECT_EQ(manifest.default_set->members.size(), size.defaults) << size.key;
        commands += allows;
        permissions += manifest.permissions.size();
    }
    EXPECT_EQ(commands, 171u);
    EXPECT_EQ(permissions, 342u);
}

TEST(Manifests, DefaultSetsKeepTheirOwnOrder) {
    const auto& app = manifests().at("core:app").default_set->members;
    EXPECT_EQ(app[2], "allow-framework-version");
    EXPECT_EQ(std::ranges::count(app, "allow-exit"), 0);
    EXPECT_EQ(std::ranges::count(app, "allow-app-hide"), 0);
    EXPECT_EQ(manifests().at("updater").default_set->members,
              (std::vector<std::string>{"allow-check", "allow-download", "allow-install",
                                        "allow-download-and-install"}));
    EXPECT_EQ(manifests().at("core").default_set->members,
              (std::vector<std::string>{
                  "core:path:default", "core:event:default", "core:window:default",
                  "core:webview:default", "core:app:default", "core:image:default",
                  "core:resources:default", "core:menu:default", "core:tray:default"}));
    std::vector<std::string> event_ids;
    for (const auto& [id, p] : manifests().at("core:event").permissions) event_ids.push_back(id);
    EXPECT_EQ(event_ids, (std::vector<std::string>{"allow-emit", "allow-emit-to", "allow-listen",
                                                   "allow-unlisten", "deny-emit", "deny-emit-to",
                                                   "deny-listen", "deny-unlisten"}));
}

TEST(Manifests, EveryPermissionFollowsTheIdentifierRule) {
    for (const auto& [key, manifest] : manifests()) {
        ASSERT_TRUE(manifest.default_set.has_value()) << key;
        EXPECT_EQ(manifest.default_set->identifier, "default");
        EXPECT_EQ(manifest.default_set->description, "");
        EXPECT_TRUE(manifest.permission_sets.empty());
        EXPECT_FALSE(manifest.global_scope_schema.has_value());
        bool seen_deny = false;
        for (const auto& [id, permission] : manifest.permissions) {
            EXPECT_EQ(id, permission.identifier);
            bool allow = id.starts_with("allow-");
            EXPECT_TRUE(allow || id.starts_with("deny-")) << id;
            EXPECT_FALSE(allow && seen_deny) << key << ": " << id << " after a deny-";
            seen_deny = seen_deny || !allow;
            std::string command = id.substr(allow ? 6 : 5);
            std::ranges::replace(command, '-', '_');
            EXPECT_EQ(allow ? permission.allowed_commands : permission.denied_commands,
                      std::vector<std::string>{command});
            EXPECT_TRUE((allow ? permission.denied_commands : permission.allowed_commands).empty());
            EXPECT_FALSE(permission.description.has_value());
            EXPECT_FALSE(permission.tags.has_value());
            EXPECT_EQ(permission.number, 0u);
        }
        if (key == "core") continue;
        for (const auto& member : manifest.default_set->members)
            EXPECT_TRUE(member.starts_with("allow-") && manifest.permissions.contains(member))
                << key << ": " << member;
    }
}

TEST(Manifests, SameIdentifierInTwoManifestsNamesEachPluginsOwnCommand) {
    const auto& app_exit = manifests().at("core:app").permissions.at("allow-exit");
    const auto& process_exit = manifests().at("process").permissions.at("allow-exit");
    EXPECT_NE(&app_exit, &process_exit);
    EXPECT_EQ(app_exit.allowed_commands, std::vector<std::string>{"exit"});
    EXPECT_TRUE(app_exit.denied_commands.empty());
    EXPECT_EQ(manifests().at("core:app").permissions.at("deny-exit").denied_commands,
              std::vector<std::string>{"exit"});
}

}  // namespace
