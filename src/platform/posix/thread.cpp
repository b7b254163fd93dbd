/*
 * Runs a function on a new pthread with a chosen stack size and joins it, so the caller blocks for
 * the function's whole run. The name and the function reach the thread through one ThreadStart.
 */
#include "platform/thread.hpp"

#include <pthread.h>

#include "platform/system_error.hpp"

namespace platform {
namespace {

struct ThreadStart {
    const char* name;
    std::function<void()> body;
};

void* thread_main(void* argument) {
    auto* start = static_cast<ThreadStart*>(argument);
    pthread_setname_np(pthread_self(), start->name);
    start->body();
    return nullptr;
}

}  // namespace

std::expected<void, std::string> run_on_thread(const char* name, std::size_t stack_size,
                                               std::function<void()> body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The pthread calls return their error number instead of setting errno, so that value goes
    // into the text.
    if (int error = pthread_attr_setstacksize(&attributes, stack_size); error != 0) {
        pthread_attr_destroy(&attributes);
        return std::unexpected(os_error_text(error));
    }
    // Lives in this stack frame while the thread reads it by pointer; only the join below keeps it
    // valid for that long.
    ThreadStart start{name, std::move(body)};
    pthread_t thread;
    int error = pthread_create(&thread, &attributes, &thread_main, &start);
    pthread_attr_destroy(&attributes);
    if (error != 0) return std::unexpected(os_error_text(error));
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace platform
