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

  private:
    std::string dir_;
    bool running_ = false;
};

}  // namespace devices_test
