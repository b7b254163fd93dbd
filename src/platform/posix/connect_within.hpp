// The connect of a non-blocking socket, bounded in time: shared by the printer socket and the
// print server's own check of why it cannot be reached.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <expected>

namespace platform {

// True once connected, false when the time ran out first, else the system's error number.
std::expected<bool, int> connect_within(int fd, const sockaddr* address, socklen_t length,
                                        std::chrono::milliseconds timeout);

}  // namespace platform
