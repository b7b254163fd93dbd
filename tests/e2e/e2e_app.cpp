// The program as it ships, plus the script driver and the end-to-end harness page under "/e2e/".
// This build links the asset table made from web-dist and the harness, so the program's own
// start-up (program_context) embeds those pages.
#include <memory>

#include "run.hpp"
#include "script_driver.hpp"
#include "startup.hpp"
#include "test_app.hpp"

int main() {
    auto driver = std::make_unique<zolan::e2e::ScriptDriver>();
    auto* driver_handle = driver.get();
    auto builder =
        zolan::program_builder()
            .plugin(std::move(driver))
            .on_page_load([driver_handle](const std::string& window, const std::string& url) {
                zolan::test_app::tell_loaded(window, url);
                driver_handle->page_loaded();
            });
    zolan::build_and_run(std::move(builder), zolan::program_context());
}
