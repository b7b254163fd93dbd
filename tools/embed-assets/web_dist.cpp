#include "web_dist.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "framework/utf8_text.hpp"

namespace zolan::embed {
namespace fs = std::filesystem;

namespace {

// The path as a message can show it: bytes that are not UTF-8 appear as U+FFFD.
std::string printable(const fs::path& path) {
    return framework::to_valid_utf8(path.native());
}

std::string system_text(int error) {
    return std::strerror(error);
}

std::expected<std::string, std::string> read_bytes(const fs::path& file) {
    std::unique_ptr<std::FILE, decltype(&std::fclose)> stream(std::fopen(file.c_str(), "rb"),
                                                              &std::fclose);
    if (!stream)
        return std::unexpected("cannot read " + printable(file) + ": " + system_text(errno));
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, stream.get());
        bytes.append(chunk, got);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(stream.get()))
        return std::unexpected("cannot read " + printable(file) + ": " + system_text(errno));
    return bytes;
}

std::expected<std::string, std::string> table_key(const fs::path& root, const fs::path& file) {
    std::string key;
    for (const auto& part : file.lexically_relative(root)) {
        const std::string& name = part.native();
        if (framework::to_valid_utf8(name) != name)
            return std::unexpected("the file name is not valid UTF-8: " + printable(file));
        key += '/';
        key += name;
    }
    return key;
}

}  // namespace

std::expected<WebDist, std::string> read_web_dist(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root, error))
        return std::unexpected("the web folder " + printable(root) +
                               " does not exist or is not a folder");
    WebDist dist;
    dist.folders.push_back(root);
    fs::recursive_directory_iterator walk(root, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::path& path = walk->path();
        auto key = table_key(root, path);
        if (!key) return std::unexpected(key.error());
        std::error_code status_error;
        auto status = walk->symlink_status(status_error);
        if (!status_error && fs::is_directory(status)) {
            dist.folders.push_back(path);
            continue;
        }
        status = walk->status(status_error);
        if (status_error)
            return std::unexpected("cannot read " + printable(path) + ": " +
                                   status_error.message());
        if (!fs::is_regular_file(status))
            return std::unexpected("cannot read " + printable(path) + ": not a regular file");
        auto bytes = read_bytes(path);
        if (!bytes) return std::unexpected(bytes.error());
        dist.files.push_back({std::move(*key), path, std::move(*bytes)});
    }
    if (error)
        return std::unexpected("cannot read the folders of " + printable(root) + ": " +
                               error.message());
    if (dist.files.empty())
        return std::unexpected("the web folder " + printable(root) + " holds no files");
    std::sort(dist.files.begin(), dist.files.end(),
              [](const WebFile& a, const WebFile& b) { return a.key < b.key; });
    return dist;
}

}  // namespace zolan::embed
