// The program exactly as it starts, plus one line on standard output when a page has loaded.
#include <iostream>

#include "run.hpp"
#include "startup.hpp"

int main() {
    auto builder =
        zolan::program_builder().on_page_load([](const std::string&, const std::string& url) {
            std::cout << "LOADED " << url << std::endl;
        });
    zolan::build_and_run(std::move(builder), zolan::program_context());
}
