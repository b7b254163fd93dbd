#include "framework/acl/resolved_table.hpp"

#include <algorithm>

namespace framework::acl {
namespace {

bool admits(const OriginRule& rule, const CallerOrigin& origin) {
    if (std::holds_alternative<LocalOrigin>(rule))
        return std::holds_alternative<CallerIsLocal>(origin);
    const auto* remote = std::get_if<CallerIsRemote>(&origin);
    return remote && std::get<RemoteOrigin>(rule).url.matches(remote->url);
}

bool any_matches(const std::vector<WildcardPattern>& patterns, std::string_view label) {
    return std::ranges::any_of(patterns, [&](const auto& p) { return p.matches(label); });
}

}  // namespace

std::optional<std::vector<const CommandGrant*>> lookup(const ResolvedPermissionTable& table,
                                                       std::string_view command,
                                                       const CallSite& site) {
    if (auto denied = table.denied.find(std::string(command)); denied != table.denied.end()) {
        for (const auto& grant : denied->second)
            if (admits(grant.origin, site.origin)) return std::nullopt;
    }
    auto allowed = table.allowed.find(std::string(command));
    if (allowed == table.allowed.end()) return std::nullopt;

    std::vector<const CommandGrant*> selected;
    for (const auto& grant : allowed->second) {
        if (!admits(grant.origin, site.origin)) continue;
        if (any_matches(grant.webviews, site.webview) || any_matches(grant.windows, site.window))
            selected.push_back(&grant);
    }
    if (selected.empty()) return std::nullopt;
    return selected;
}

}  // namespace framework::acl
