#include "private_cups_server.hpp"

#include <cups/cups.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace devices_test {
namespace {

const std::string script = std::string(ZOLAN_SOURCE_DIR) + "/tests/devices/private-cupsd";

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

}  // namespace

PrivateCupsServer::PrivateCupsServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolan-cups-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    run(script + " start " + dir_);
    running_ = true;
    // Also drops libcups' cached connection to whichever server came before.
    cupsSetServer((dir_ + "/cups.sock").c_str());
}

PrivateCupsServer::~PrivateCupsServer() {
    stop();
    cupsSetServer(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void PrivateCupsServer::add_queue(const std::string& name, const std::string& uri) {
    run(script + " queue " + dir_ + " " + name + " " + uri);
}

void PrivateCupsServer::stop() {
    if (!running_) return;
    running_ = false;
    std::system((script + " stop " + dir_).c_str());
}

}  // namespace devices_test
