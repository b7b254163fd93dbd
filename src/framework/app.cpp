#include "framework/app.hpp"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "framework/app_state.hpp"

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

// The program image is started again in this process; the web view's storage stays on disk.
void App::State::restart() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        std::cerr << "restart: the program's own path is unknown\n";
        return;
    }
    path[length] = '\0';
    char* const argv[] = {path, nullptr};
    execv(path, argv);
    std::cerr << "restart: the program could not be started again\n";
}

}  // namespace framework
