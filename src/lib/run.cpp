#include "run.hpp"

#include <iostream>

#include "build_app_context.hpp"

namespace zolan {

// Until the window exists: builds the context and says what it holds.
void run() {
    auto context = build_app_context(EmbeddedAssetTable{});
    std::cout << *context.config.product_name << " " << *context.config.version
              << ": application context built (" << context.command_access->table().allowed.size()
              << " permitted plug-in commands, " << context.command_access->manifests().size()
              << " permission manifests); the window is not built yet\n";
}

}  // namespace zolan
