// loopback_udp.h -- the test's end of the program's UDP traffic: a socket on
// a loopback address at a port the kernel picks, and the little-endian
// readers of the frames' fields.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct LoopbackSocket {
  int fd = -1, port = 0;
  explicit LoopbackSocket(const char* address = "127.0.0.1")
  {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, address, &a.sin_addr);
    bind(fd, (sockaddr*)&a, sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, (sockaddr*)&a, &len);
    port = ntohs(a.sin_port);
  }
  ~LoopbackSocket()
  {
    if (fd >= 0) close(fd);
  }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  // Hands every datagram waiting to `take`, the first waited for up to
  // `wait_ms` (0: only what has arrived).
  template <class Take>
  void each_waiting(int wait_ms, Take&& take) const
  {
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, wait_ms) <= 0) return;
      char b[4096];
      const ssize_t n = recv(fd, b, sizeof b, 0);
      if (n <= 0) return;
      take(std::string(b, (size_t)n));
      wait_ms = 0;
    }
  }
};

inline float f32(const std::string& b, size_t at)
{
  float v;
  memcpy(&v, b.data() + at, 4);
  return v;
}

inline int32_t i32(const std::string& b, size_t at)
{
  int32_t v;
  memcpy(&v, b.data() + at, 4);
  return v;
}

}  // namespace
