#include "framework/app.hpp"

#include <cstdlib>
#include <iostream>

#include "framework/app_state.hpp"
#include "platform/program_image.hpp"

namespace framework {

App::App(std::unique_ptr<State> state) : state_(std::move(state)) {}
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

void App::run(std::function<void(RunEvent)> on_event) && {
    on_event(RunEvent::ready);
    int status = state_->backend->run();
    on_event(RunEvent::exit);
    std::exit(status);
}

// The program starts again from its own executable file; the web view's storage stays on disk.
void App::State::restart() {
    auto path = platform::program_path();
    if (!path) {
        std::cerr << "restart: the program's own path is unknown\n";
        return;
    }
    platform::start_program_again(*path);
    std::cerr << "restart: the program could not be started again\n";
}

}  // namespace framework
