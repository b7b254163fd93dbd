#pragma once

#include <memory>

#include "framework/plugin.hpp"

namespace framework::plugins {

// "process": "exit" ends the program with a status, "restart" starts it anew.
std::unique_ptr<Plugin> process_plugin();

}  // namespace framework::plugins
