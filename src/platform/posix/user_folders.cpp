/*
 * Turns a UserFolder value into a path by asking GLib. The base folders come straight from GLib's
 * own getters, while the folders a user can rename go through special_folder, which falls back to
 * a fixed name under the home directory.
 */
#include "platform/user_folders.hpp"

#include <glib.h>

#include "platform/posix/glib_memory.hpp"

namespace platform {
namespace {

// The folders of the user-dirs settings, with the names xdg-user-dirs gives them when the
// settings do not name them.
std::string special_folder(GUserDirectory which, const char* fallback_name) {
    // Null means that no such folder is set. GLib owns the returned string, so it is copied into
    // the result and not freed.
    if (const gchar* named = g_get_user_special_dir(which)) return named;
    // g_build_filename allocates a new string, hence the owner: with home "/home/user" and "Music"
    // it holds "/home/user/Music".
    glib::OwnedText fallback(g_build_filename(g_get_home_dir(), fallback_name, nullptr));
    return fallback.get();
}

}  // namespace

std::expected<std::string, std::string> user_folder(UserFolder folder) {
    switch (folder) {
        case UserFolder::home:
            return g_get_home_dir();
        case UserFolder::config:
            return g_get_user_config_dir();
        // No separate local folder exists here, so both values give the same path.
        case UserFolder::data:
        case UserFolder::local_data:
            return g_get_user_data_dir();
        case UserFolder::cache:
            return g_get_user_cache_dir();
        // Without XDG_RUNTIME_DIR, GLib answers with the user's cache directory.
        case UserFolder::runtime:
            return g_get_user_runtime_dir();
        case UserFolder::temp:
            return g_get_tmp_dir();
        case UserFolder::desktop:
            return special_folder(G_USER_DIRECTORY_DESKTOP, "Desktop");
        case UserFolder::documents:
            return special_folder(G_USER_DIRECTORY_DOCUMENTS, "Documents");
        case UserFolder::downloads:
            return special_folder(G_USER_DIRECTORY_DOWNLOAD, "Downloads");
        case UserFolder::music:
            return special_folder(G_USER_DIRECTORY_MUSIC, "Music");
        case UserFolder::pictures:
            return special_folder(G_USER_DIRECTORY_PICTURES, "Pictures");
        case UserFolder::public_share:
            return special_folder(G_USER_DIRECTORY_PUBLIC_SHARE, "Public");
        case UserFolder::templates:
            return special_folder(G_USER_DIRECTORY_TEMPLATES, "Templates");
        case UserFolder::videos:
            return special_folder(G_USER_DIRECTORY_VIDEOS, "Videos");
    }
    // Every enumerator returns above, so only a value cast from outside the enum gets here.
    return std::unexpected("this system has no such folder");
}

}  // namespace platform
