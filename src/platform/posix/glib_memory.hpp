// Ownership of GLib memory: a holder that lets go of one reference or one allocation when it goes
// out of scope, and the hand-over of a C++ value to a C callback, which gets it back once.
#pragma once

#include <glib-object.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::glib {

template <auto release>
struct Release {
    template <typename T>
    void operator()(T* pointer) const {
        release(pointer);
    }
};

// Holds what GLib handed over to us (a full reference or an allocation) and releases it with
// `release`: objects by default, g_free for strings, the type's own unref for boxed types.
template <typename T, auto release = g_object_unref>
using Owned = std::unique_ptr<T, Release<release>>;

using OwnedText = Owned<gchar, g_free>;
using OwnedError = Owned<GError, g_error_free>;

// A reference of our own to an object that someone else holds.
template <typename T>
Owned<T> share(T* object) {
    return Owned<T>(static_cast<T*>(g_object_ref(object)));
}

// The message of the error a call reported through its GError**, or `fallback` where it reported
// none. The error is freed and `reported` left empty for the next call.
inline std::string take_message(GError*& reported, const char* fallback) {
    OwnedError error(std::exchange(reported, nullptr));
    return error ? error->message : fallback;
}

// A C++ value as a C callback's user data. The callback takes it back with take_back (once), or
// GLib frees it with release_data when it is done with the callback.
template <typename T>
gpointer hand_over(T value) {
    return std::make_unique<T>(std::move(value)).release();
}

template <typename T>
std::unique_ptr<T> take_back(gpointer data) {
    return std::unique_ptr<T>(static_cast<T*>(data));
}

template <typename T>
void release_data(gpointer data) {
    take_back<T>(data);
}

// Runs `task` once on the main loop, when it has nothing else to do; safe from any thread.
inline void run_when_idle(std::function<void()> task) {
    g_idle_add(
        +[](gpointer data) -> gboolean {
            (*take_back<std::function<void()>>(data))();
            return G_SOURCE_REMOVE;
        },
        hand_over(std::move(task)));
}

// Bytes that keep `data` as it is, without a copy, until GLib lets go of them.
inline Owned<GBytes, g_bytes_unref> bytes_of(std::vector<std::uint8_t> data) {
    auto* held = static_cast<std::vector<std::uint8_t>*>(hand_over(std::move(data)));
    return Owned<GBytes, g_bytes_unref>(g_bytes_new_with_free_func(
        held->data(), held->size(), release_data<std::vector<std::uint8_t>>, held));
}

}  // namespace platform::glib
