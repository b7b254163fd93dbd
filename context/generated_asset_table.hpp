// The asset table that the build generates from the web files (cmake/EmbedAssets.cmake).
#pragma once

#include "embedded_asset_table.hpp"

namespace zolan {

// The table over the compiled-in constants; nothing is copied or unpacked.
EmbeddedAssetTable generated_asset_table();

}  // namespace zolan
