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
    // libcups keeps its server per thread and reads the environment in each new one; setting
    // the server also drops this thread's cached connection to whichever came before.
    ::setenv("CUPS_SERVER", (dir_ + "/cups.sock").c_str(), 1);
    cupsSetServer(nullptr);
}

PrivateCupsServer::~PrivateCupsServer() {
    stop();
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void PrivateCupsServer::add_queue(const std::string& name, const std::string& uri) {
    run(script + " queue " + dir_ + " " + name + " " + uri);
}

void PrivateCupsServer::freeze() {
    run(script + " freeze " + dir_);
}

void PrivateCupsServer::thaw() {
    run(script + " thaw " + dir_);
}

void PrivateCupsServer::crash() {
    running_ = false;
    run(script + " crash " + dir_);
}

void PrivateCupsServer::stop() {
    if (!running_) return;
    running_ = false;
    std::system((script + " stop " + dir_).c_str());
}

}  // namespace devices_test
