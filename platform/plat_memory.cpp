// plat_memory.cpp -- clearing the large zero-initialised records without
// making their untouched pages resident.
//
// The framework's records are fixed globals of many megabytes.  At program
// start the kernel maps them as pages that read as zero and costs nothing
// until one is written; a memset of a whole record writes, and so faults in,
// every page of it.  The page map of the process tells which pages have been
// touched; only those can hold anything but zero.
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform.h"

// Bounds of the executable's zero-initialised segment, set by the linker.
extern "C" char __bss_start[];
extern "C" char _end[];

namespace {

constexpr uint64_t kPresent = 1ull << 63;   // page map: the page is in memory
constexpr uint64_t kSwapped = 1ull << 62;   // page map: the page is in swap

// True when [p, p + bytes) lies in the zero-initialised segment, past its
// first page (which it shares with initialised data).
bool in_static_zero(uintptr_t a, size_t bytes, uintptr_t page)
{
  const uintptr_t lo = (reinterpret_cast<uintptr_t>(__bss_start) + page - 1) / page * page;
  const uintptr_t hi = reinterpret_cast<uintptr_t>(_end);
  return a >= lo && bytes <= hi - lo && a + bytes <= hi;
}

}   // namespace

void plat_clear_static(void* p, size_t bytes)
{
  if (bytes == 0) return;
  const long sys_page = sysconf(_SC_PAGESIZE);
  const uintptr_t page = sys_page > 0 ? (uintptr_t)sys_page : 4096;
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  // Small records are cheaper to clear than to look up.
  if (bytes < 16 * page || !in_static_zero(a, bytes, page)) {
    memset(p, 0, bytes);
    return;
  }
  const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    memset(p, 0, bytes);
    return;
  }
  const uintptr_t end = a + bytes;
  uintptr_t first = a / page;
  const uintptr_t last = (end - 1) / page;
  uint64_t entry[512];
  while (first <= last) {
    const size_t want = (size_t)(last - first + 1) < 512 ? (size_t)(last - first + 1) : 512;
    const ssize_t got = pread(fd, entry, want * sizeof entry[0], (off_t)(first * sizeof entry[0]));
    if (got < (ssize_t)sizeof entry[0]) {
      // The map stopped answering: clear the rest whole.
      const uintptr_t from = first * page > a ? first * page : a;
      memset(reinterpret_cast<void*>(from), 0, end - from);
      break;
    }
    const size_t n = (size_t)got / sizeof entry[0];
    for (size_t i = 0; i < n; i++) {
      if (!(entry[i] & (kPresent | kSwapped))) continue;
      uintptr_t from = (first + i) * page, to = from + page;
      if (from < a) from = a;
      if (to > end) to = end;
      memset(reinterpret_cast<void*>(from), 0, to - from);
    }
    first += n;
  }
  close(fd);
}
