#pragma once

#include <string>

namespace framework {

// A fresh random key for this process, known only to the bridge script it injects.
std::string make_invoke_key();

}  // namespace framework
