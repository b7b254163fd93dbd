// The flat table of plug-in commands that pages may call, resolved when the program is built.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/acl/wildcard_pattern.hpp"

namespace framework::acl {

// Pages the application served itself, or pages of an outside site matching a URL pattern.
struct LocalOrigin {};
struct RemoteOrigin {
    WildcardPattern url;
};
using OriginRule = std::variant<LocalOrigin, RemoteOrigin>;

struct CommandGrant {
    OriginRule origin;
    std::vector<WildcardPattern> windows;
    std::vector<WildcardPattern> webviews;
    std::optional<std::uint64_t> scope_id;
};

using ScopeMap = std::map<std::uint64_t, std::vector<nlohmann::json>>;

struct ResolvedPermissionTable {
    std::map<std::string, std::vector<CommandGrant>> allowed;
    std::map<std::string, std::vector<CommandGrant>> denied;
    ScopeMap command_scopes;
    ScopeMap global_scopes;
    // When true, application commands are checked against the table like plug-in commands.
    bool app_command_check = false;
};

// Where the calling page came from, as the web view reports it.
struct CallerIsLocal {};
struct CallerIsRemote {
    std::string url;
};
using CallerOrigin = std::variant<CallerIsLocal, CallerIsRemote>;

struct CallSite {
    std::string_view window;
    std::string_view webview;
    const CallerOrigin& origin;
};

// The key's grants that admit the call, never empty; nothing when the call is not admitted.
std::optional<std::vector<const CommandGrant*>> lookup(const ResolvedPermissionTable& table,
                                                       std::string_view command,
                                                       const CallSite& site);

}  // namespace framework::acl
