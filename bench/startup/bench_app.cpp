// The program exactly as it starts, plus a LOADED line on standard output when a page has loaded
// (tests/support/line_protocol.hpp).
#include "run.hpp"
#include "startup.hpp"
#include "test_app.hpp"

int main() {
    auto builder = zolan::program_builder().on_page_load(zolan::test_app::tell_loaded);
    zolan::build_and_run(std::move(builder), zolan::program_context());
}
