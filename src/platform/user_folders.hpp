// The user's standard folders, as this system names them; nothing on disk is touched.
#pragma once

#include <expected>
#include <string>

namespace platform {

enum class UserFolder {
    home,
    config,
    data,
    local_data,
    cache,
    runtime,
    temp,
    desktop,
    documents,
    downloads,
    music,
    pictures,
    public_share,
    templates,
    videos,
};

std::expected<std::string, std::string> user_folder(UserFolder folder);

}  // namespace platform
