// console_pty.h -- the far end of a serial console for tests: a
// pseudo-terminal whose slave the program opens as its console port, the
// test writing and reading raw bytes at the master.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

struct ConsolePty {
  int master = -1;
  int watch = -1;     // the slave side opened by the test too, to see what waits there
  std::string slave;

  bool open_pair()
  {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    const char* name = ptsname(master);
    if (!name) return false;
    slave = name;
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
  }
  ~ConsolePty()
  {
    if (watch >= 0) close(watch);
    if (master >= 0) close(master);
  }
  // Bytes waiting at the slave side for the program to read.
  int waiting()
  {
    if (watch < 0) watch = open(slave.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    int n = 0;
    return watch >= 0 && ioctl(watch, FIONREAD, &n) == 0 ? n : -1;
  }
  // Writes bytes as the console would, then waits until the terminal layer
  // has handed them all to the slave side (10 s at most, a limit on a hang).
  void send(const std::vector<unsigned char>& bytes)
  {
    const int before = waiting();
    size_t done = 0;
    for (int tries = 0; done < bytes.size() && tries < 10000; tries++) {
      const ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += (size_t)n;
      else usleep(1000);
    }
    for (int tries = 0; before >= 0 && tries < 10000 && waiting() < before + (int)bytes.size(); tries++) usleep(1000);
  }
  // Every byte the program has written so far.
  std::vector<unsigned char> received()
  {
    std::vector<unsigned char> out;
    unsigned char buf[512];
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN)) break;
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.insert(out.end(), buf, buf + n);
    }
    return out;
  }
};

// How often a run of bytes occurs in a stream.
inline int count_run(const std::vector<unsigned char>& s, const std::vector<unsigned char>& run)
{
  int n = 0;
  for (size_t k = 0; k + run.size() <= s.size(); k++)
    if (std::equal(run.begin(), run.end(), s.begin() + (long)k)) n++;
  return n;
}
