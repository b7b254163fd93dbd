/*
 * Carries start-up from building the context to running the event loop. The context is built on a
 * separate thread with a larger stack, then moved into the application on the calling thread.
 * Failures handled here end the process with status 101.
 */
#include "startup.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>

#include "platform/thread.hpp"

namespace zolan {

void fatal_startup_error(std::string_view message) {
    std::cerr << "fatal error: " << message << "\n";
    std::exit(101);
}

framework::AppContext build_context_on_startup_thread(std::function<framework::AppContext()> body) {
    std::optional<framework::AppContext> context;
    auto started = platform::run_on_thread("gen-app-context", context_thread_stack, [&] {
        try {
            context = body();
        } catch (...) {
            // The main thread reports nothing of its own: this one line is the whole report.
            std::cerr << "the generated application context failed during its creation\n";
            // Unlike std::exit, this runs no static destructors or atexit handlers, while the main
            // thread is still waiting.
            std::_Exit(101);
        }
    });
    if (!started)
        fatal_startup_error("unable to create thread with 8MiB stack: " + started.error());
    // Holds a value here: body() either filled it or threw, which ended the process.
    return std::move(*context);
}

void build_and_run(framework::Builder builder, framework::AppContext context) {
    auto app = std::move(builder).build(std::move(context));
    if (!app) fatal_startup_error("اجرای زولان ناموفق بود: " + app.error().diagnostic());
    // The function is declared [[noreturn]], so it relies on run() never coming back.
    std::move(*app).run([](framework::RunEvent) {});
}

}  // namespace zolan
