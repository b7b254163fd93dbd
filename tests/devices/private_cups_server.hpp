// A CUPS server of the test's own (tests/devices/private-cupsd), made the default of libcups.
#pragma once

#include <string>

namespace devices_test {

class PrivateCupsServer {
  public:
    PrivateCupsServer();  // started, with no queue
    ~PrivateCupsServer();
    // A raw queue (no driver) whose device is `uri`.
    void add_queue(const std::string& name, const std::string& uri);
    void stop();
    // SIGSTOP and SIGCONT: a server that hangs, and goes on again.
    void freeze();
    void thaw();
    // SIGKILL: a server that died and left its socket behind.
    void crash();
    // Where the server keeps a document while it is receiving it.
    std::string receiving_dir() const { return dir_ + "/spool"; }

  private:
    std::string dir_;
    bool running_ = false;
};

}  // namespace devices_test
