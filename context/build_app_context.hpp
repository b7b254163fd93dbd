#pragma once

#include "embedded_asset_table.hpp"
#include "framework/acl/permission.hpp"
#include "framework/acl/resolved_table.hpp"
#include "framework/app_context.hpp"

namespace zolan {

// Fills the whole build-time record in a fixed order. A failure throws, which ends the start-up
// thread abnormally.
framework::AppContext build_app_context(EmbeddedAssetTable table);

// The sections, each built on its own so that tests can look at them.
framework::WindowConfig main_window_config();
framework::SecurityConfig security_config();
framework::BuildConfig build_config();
framework::BundleConfig bundle_config();
framework::PluginConfig plugin_config();
framework::acl::ManifestMap permission_manifests();
framework::acl::ResolvedPermissionTable resolved_permission_table();

}  // namespace zolan
