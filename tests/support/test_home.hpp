// A home folder of the test's own, named by the process and the test, so that the web view's
// storage starts empty; removed when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zolan::testing {

class TestHome {
  public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // HOME and the data, cache and config folders under it, then `more`.
    std::vector<std::string> environment(std::vector<std::string> more = {}) const;

  private:
    std::filesystem::path path_;
};

}  // namespace zolan::testing
