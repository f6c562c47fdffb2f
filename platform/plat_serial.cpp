// plat_serial.cpp -- the flight consoles' serial ports over termios.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "platform.h"

namespace {

int fail(int fd, std::string* why, const char* step)
{
  if (why) *why = std::string(step) + ": " + strerror(errno);
  if (fd >= 0) close(fd);
  return -1;
}

}  // namespace

int plat_serial_open(const char* device, std::string* why)
{
  if (!device || !*device) {
    errno = ENOENT;
    return fail(-1, why, "no device named");
  }
  // O_NOCTTY: a console is never the program's terminal; O_NONBLOCK: a read
  // answers at once with what is there.
  const int fd = open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(fd, why, "open");
  if (!isatty(fd)) {
    errno = ENOTTY;
    return fail(fd, why, "not a serial device");
  }
  termios t;
  if (tcgetattr(fd, &t) != 0) return fail(fd, why, "read port state");
  cfmakeraw(&t);
  t.c_cflag &= ~(tcflag_t)(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~(tcflag_t)(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, B9600) != 0 || cfsetospeed(&t, B9600) != 0)
    return fail(fd, why, "set speed");
  if (tcsetattr(fd, TCSANOW, &t) != 0) return fail(fd, why, "set port state");
  if (tcflush(fd, TCIOFLUSH) != 0) return fail(fd, why, "flush");
  return fd;
}

int plat_serial_read_byte(int handle, unsigned char* byte)
{
  if (handle < 0) return -1;
  const ssize_t n = read(handle, byte, 1);
  if (n == 1) return 1;
  if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  return -1;
}

int plat_serial_write(int handle, const unsigned char* bytes, int len)
{
  if (handle < 0 || len < 0) return -1;
  int done = 0;
  // A full output queue of a non-blocking port takes part of the bytes;
  // the rest are offered again a few times before the write counts as short.
  for (int tries = 0; done < len && tries < 50; tries++) {
    const ssize_t n = write(handle, bytes + done, (size_t)(len - done));
    if (n > 0) {
      done += (int)n;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return done ? done : -1;
    usleep(2000);
  }
  return done;
}

void plat_serial_close(int handle)
{
  if (handle >= 0) close(handle);
}
