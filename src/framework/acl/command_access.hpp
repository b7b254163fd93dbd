// The framework's command-access check: the permission catalogue kept beside the resolved table,
// which alone decides.
#pragma once

#include <mutex>

#include "framework/acl/permission.hpp"
#include "framework/acl/resolved_table.hpp"

namespace framework::acl {

class CommandAccess {
  public:
    CommandAccess(ManifestMap manifests, ResolvedPermissionTable table)
        : manifests_(std::move(manifests)), table_(std::move(table)) {}

    // Serialised by a lock; the grants live as long as this object.
    std::optional<std::vector<const CommandGrant*>> lookup(std::string_view command,
                                                           const CallSite& site) const {
        std::lock_guard lock(mutex_);
        return acl::lookup(table_, command, site);
    }

    const ManifestMap& manifests() const { return manifests_; }
    const ResolvedPermissionTable& table() const { return table_; }

  private:
    ManifestMap manifests_;
    ResolvedPermissionTable table_;
    mutable std::mutex mutex_;
};

}  // namespace framework::acl
