#pragma once

namespace zolan {

// The host's start-up routine; the program's entry calls nothing else.
void run();

}  // namespace zolan
