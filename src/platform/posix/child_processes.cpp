/*
 * Polls /proc from a GLib timer until no direct child is running or the deadline has passed, then
 * calls back once. The waiting state belongs to the timer source, which frees it after the
 * callback. Nothing blocks here, so the callback comes only while the main loop runs.
 */
#include "platform/posix/child_processes.hpp"

#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/posix/glib_memory.hpp"

namespace platform {
namespace {

constexpr guint poll_interval_ms = 20;

// Each process's /proc/<pid>/stat names its state and its parent after the closing parenthesis
// of its command name. An ended child that nobody has reaped yet ("Z") runs no more.
bool is_running_child_of(const std::string& stat, pid_t parent) {
    // A command name may itself hold parentheses, hence the last one: in "7 (a) b) S 1" the state
    // stands two characters after it and the parent four.
    auto name_end = stat.rfind(')');
    if (name_end == std::string::npos || name_end + 4 > stat.size()) return false;
    char state = stat[name_end + 2];
    if (state == 'Z' || state == 'X') return false;
    return std::atol(stat.c_str() + name_end + 4) == parent;
}

bool any_child_running() {
    glib::Owned<GDir, g_dir_close> proc(g_dir_open("/proc", 0, nullptr));
    if (!proc) return false;
    pid_t self = getpid();
    while (const gchar* entry = g_dir_read_name(proc.get())) {
        if (!g_ascii_isdigit(entry[0])) continue;
        gchar* contents = nullptr;
        glib::OwnedText path(g_build_filename("/proc", entry, "stat", nullptr));
        // A process can end between the listing and this read; it is then passed over.
        if (!g_file_get_contents(path.get(), &contents, nullptr, nullptr)) continue;
        glib::OwnedText stat(contents);
        if (is_running_child_of(stat.get(), self)) return true;
    }
    return false;
}

struct Waiting {
    gint64 deadline_us;
    std::function<void()> done;
};

}  // namespace

void when_children_end(std::chrono::milliseconds bound, std::function<void()> done) {
    auto waiting = Waiting{g_get_monotonic_time() + bound.count() * 1000, std::move(done)};
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, poll_interval_ms,
        +[](gpointer data) -> gboolean {
            auto* waiting = static_cast<Waiting*>(data);
            // The first check comes one interval after the call, so `done` never runs inside
            // when_children_end, even with a bound of zero.
            if (any_child_running() && g_get_monotonic_time() < waiting->deadline_us)
                return G_SOURCE_CONTINUE;
            waiting->done();
            return G_SOURCE_REMOVE;
        },
        glib::hand_over(std::move(waiting)), glib::release_data<Waiting>);
}

}  // namespace platform
