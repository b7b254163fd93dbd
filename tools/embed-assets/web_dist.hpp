// Reading the web build's output folder whole: every file with its table path and bytes.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace zolan::embed {

struct WebFile {
    std::string key;  // "/" and the path below the folder, "/" between folders
    std::filesystem::path source;
    std::string bytes;
};

struct WebDist {
    std::vector<WebFile> files;                  // in byte order of their keys
    std::vector<std::filesystem::path> folders;  // the folder itself and every folder below it
};

// Fails, naming the file, on a name that is not UTF-8, a file that cannot be read, anything
// that is neither a file nor a folder, and a folder without files.
std::expected<WebDist, std::string> read_web_dist(const std::filesystem::path& root);

}  // namespace zolan::embed
