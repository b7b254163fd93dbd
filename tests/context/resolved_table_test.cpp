#include <gtest/gtest.h>

#include <set>

#include "build_app_context.hpp"

namespace {

using framework::acl::CallerIsLocal;
using framework::acl::CallerIsRemote;
using framework::acl::CallerOrigin;

// Expands a grant item ("<plug-in key>:<identifier>") through the manifests into command keys.
void expand(const framework::acl::ManifestMap& manifests, const std::string& key,
            const std::string& identifier, std::set<std::string>& keys) {
    const auto& manifest = manifests.at(key);
    if (identifier == "default") {
        for (const auto& member : manifest.default_set->members) {
            auto colon = member.rfind(':');
            if (colon == std::string::npos)
                expand(manifests, key, member, keys);
            else
                expand(manifests, member.substr(0, colon), member.substr(colon + 1), keys);
        }
        return;
    }
    std::string plugin = key.starts_with("core:") ? key.substr(5) : key;
    for (const auto& command : manifest.permissions.at(identifier).allowed_commands)
        keys.insert("plugin:" + plugin + "|" + command);
}

TEST(ResolvedTable, EqualsTheGrantExpandedThroughTheManifests) {
    auto manifests = zolan::permission_manifests();
    std::set<std::string> expanded;
    expand(manifests, "core", "default", expanded);
    expand(manifests, "process", "allow-restart", expanded);
    expand(manifests, "updater", "default", expanded);

    auto table = zolan::resolved_permission_table();
    std::set<std::string> built;
    for (const auto& [key, grants] : table.allowed) {
        built.insert(key);
        ASSERT_EQ(grants.size(), 1u) << key;
        EXPECT_TRUE(std::holds_alternative<framework::acl::LocalOrigin>(grants[0].origin));
        ASSERT_EQ(grants[0].windows.size(), 1u);
        EXPECT_EQ(grants[0].windows[0].text(), "main");
        EXPECT_TRUE(grants[0].webviews.empty());
        EXPECT_FALSE(grants[0].scope_id.has_value());
    }
    EXPECT_EQ(expanded.size(), 97u);
    EXPECT_EQ(built, expanded);
    EXPECT_EQ(table.allowed.begin()->first, "plugin:app|bundle_type");
    EXPECT_EQ(table.allowed.rbegin()->first, "plugin:window|title");
    EXPECT_TRUE(table.denied.empty());
    EXPECT_TRUE(table.command_scopes.empty());
    EXPECT_TRUE(table.global_scopes.empty());
    EXPECT_FALSE(table.app_command_check);
}

TEST(ResolvedTable, LookupAdmitsOnlyExactKeysFromLocalPagesInMain) {
    auto table = zolan::resolved_permission_table();
    const CallerOrigin local = CallerIsLocal{};
    const CallerOrigin remote = CallerIsRemote{"http://127.0.0.1:8080/"};
    struct Case {
        const char* command;
        const char* window;
        const CallerOrigin& origin;
        bool admitted;
    };
    const Case cases[] = {
        {"plugin:window|title", "main", local, true},
        {"plugin:process|restart", "main", local, true},
        {"plugin:window|internal_toggle_maximize", "main", local, true},
        {"plugin:tray|new", "main", local, true},
        {"plugin:window|title", "main", remote, false},
        {"plugin:window|title", "other", local, false},
        {"plugin:window|title", "Main", local, false},
        {"plugin:Window|title", "main", local, false},
        {"plugin:window|title|x", "main", local, false},
        {"plugin:window", "main", local, false},
        {"plugin:process|exit", "main", local, false},
        {"plugin:window|close", "main", local, false},
        {"plugin:window|start_dragging", "main", local, false},
        {"plugin:webview|print", "main", local, false},
        {"plugin:window|create", "main", local, false},
        {"plugin:webview|create_webview_window", "main", local, false},
        {"plugin:app|exit", "main", local, false},
        {"list_printers", "main", local, false},
    };
    for (const auto& c : cases) {
        auto grants = framework::acl::lookup(table, c.command, {c.window, c.window, c.origin});
        EXPECT_EQ(grants.has_value(), c.admitted) << c.command << " in " << c.window;
        if (grants) {
            EXPECT_EQ(grants->size(), 1u);
        }
    }
}

TEST(ResolvedTable, DenialWinsOverAGrantForTheSameOrigin) {
    auto table = zolan::resolved_permission_table();
    auto pattern = *framework::acl::WildcardPattern::compile("main");
    table.denied["plugin:window|title"].push_back(
        {.origin = framework::acl::LocalOrigin{}, .windows = {pattern}});
    const CallerOrigin local = CallerIsLocal{};
    EXPECT_FALSE(framework::acl::lookup(table, "plugin:window|title", {"main", "main", local}));
    EXPECT_TRUE(framework::acl::lookup(table, "plugin:window|theme", {"main", "main", local}));
}

TEST(ResolvedTable, WebviewPatternAdmitsWhenTheWindowDoesNot) {
    framework::acl::ResolvedPermissionTable table;
    table.allowed["plugin:x|y"].push_back(
        {.origin = framework::acl::LocalOrigin{},
         .windows = {*framework::acl::WildcardPattern::compile("main")},
         .webviews = {*framework::acl::WildcardPattern::compile("panel-*")}});
    const CallerOrigin local = CallerIsLocal{};
    EXPECT_TRUE(framework::acl::lookup(table, "plugin:x|y", {"other", "panel-1", local}));
    EXPECT_FALSE(framework::acl::lookup(table, "plugin:x|y", {"other", "other", local}));
}

TEST(CommandAccess, KeepsTheManifestsBesideTheTable) {
    framework::acl::CommandAccess access(zolan::permission_manifests(),
                                         zolan::resolved_permission_table());
    EXPECT_EQ(access.manifests().size(), 12u);
    const CallerOrigin local = CallerIsLocal{};
    EXPECT_TRUE(access.lookup("plugin:app|version", {"main", "main", local}));
}

}  // namespace
