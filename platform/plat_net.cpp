// plat_net.cpp -- the one UDP socket over POSIX sockets.
//
// The frame loop polls the socket: every read is non-blocking, so nothing
// here ever waits.  Addresses cross this file as IPv4 numbers in host order.
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform.h"

// The socket's handles; one socket per process.
static struct {
  int fd = -1;              // the socket, -1 closed
  int port = 0;             // the bound port
  char error[160] = {};     // why the last open failed
} udp;

const char* plat_udp_error() { return udp.error; }
int plat_udp_is_open() { return udp.fd >= 0; }
int plat_udp_port() { return udp.fd >= 0 ? udp.port : 0; }

void plat_udp_close()
{
  if (udp.fd >= 0) close(udp.fd);
  udp.fd = -1;
  udp.port = 0;
}

static int fail(const char* what)
{
  snprintf(udp.error, sizeof udp.error, "%s: %s", what, strerror(errno));
  plat_udp_close();
  return 0;
}

int plat_udp_open(int port)
{
  plat_udp_close();
  udp.error[0] = 0;
  udp.fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (udp.fd < 0) return fail("socket");
  int on = 1;
  if (setsockopt(udp.fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) return fail("broadcast");
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons((uint16_t)port);
  if (bind(udp.fd, (sockaddr*)&a, sizeof a) != 0) return fail("bind");
  socklen_t len = sizeof a;
  if (getsockname(udp.fd, (sockaddr*)&a, &len) != 0) return fail("getsockname");
  udp.port = ntohs(a.sin_port);
  return 1;
}

int plat_udp_recv(char* buf, int cap, uint32_t* from, int* from_port)
{
  if (udp.fd < 0) return 0;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  // MSG_TRUNC makes the call report the datagram's whole length, so an
  // oversized one is seen as such while only `cap` bytes are stored.
  ssize_t n = recvfrom(udp.fd, buf, (size_t)cap, MSG_TRUNC, (sockaddr*)&a, &len);
  if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
  if (from) *from = ntohl(a.sin_addr.s_addr);
  if (from_port) *from_port = ntohs(a.sin_port);
  return (int)n;
}

int plat_udp_send(const char* buf, int len, uint32_t addr, int port)
{
  if (udp.fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(addr);
  a.sin_port = htons((uint16_t)port);
  ssize_t n = sendto(udp.fd, buf, (size_t)len, MSG_DONTWAIT | MSG_NOSIGNAL, (sockaddr*)&a, sizeof a);
  return n < 0 ? -1 : (int)n;
}

int plat_ipv4_parse(const char* text, uint32_t* addr)
{
  in_addr a{};
  if (!text || inet_pton(AF_INET, text, &a) != 1) return 0;
  *addr = ntohl(a.s_addr);
  return 1;
}

void plat_own_ipv4(char out[16])
{
  snprintf(out, 16, "127.0.0.1");
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    inet_ntop(AF_INET, &((sockaddr_in*)i->ifa_addr)->sin_addr, out, 16);
    break;
  }
  freeifaddrs(list);
}
