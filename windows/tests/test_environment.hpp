// What scripts/test-windows set up around the test program: the spooler's queue and the
// scales' COM ports.
#pragma once

#include <cstdlib>
#include <string>

namespace windows_test {

inline std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace windows_test
