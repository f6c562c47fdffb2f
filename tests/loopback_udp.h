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

  // A command frame by the wire layout to `to_port` on 127.0.0.1: "AVSU",
  // index 0, '0', the text, '0', the 16-byte address text.
  void command(int to_port, const std::string& text) const
  {
    std::string f("AVSU\0" "0", 6);
    f += text;
    f += '0';
    std::string addr = "127.0.0.1";
    addr.resize(16, '\0');
    f += addr;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t)to_port);
    sendto(fd, f.data(), f.size(), 0, (sockaddr*)&a, sizeof a);
  }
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

// True once some program holds `port` on every address.
inline bool udp_port_taken(int port)
{
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons((uint16_t)port);
  const bool taken = bind(fd, (sockaddr*)&a, sizeof a) != 0;
  close(fd);
  return taken;
}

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
