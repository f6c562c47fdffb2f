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
#include <malloc.h>
#include <unistd.h>
#include <vector>

#include "plat_memory.h"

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

namespace {

// Calls touched(from, to) for every piece of [a, a + bytes) that lies on a
// page the process has touched, in address order; pieces are at most a page.
// Returns false, having called nothing, when the page map cannot be read.
template <class Fn>
bool for_touched_pages(uintptr_t a, size_t bytes, uintptr_t page, Fn touched)
{
  const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const uintptr_t end = a + bytes;
  uintptr_t first = a / page;
  const uintptr_t last = (end - 1) / page;
  uint64_t entry[512];
  bool ok = true;
  // The whole map first: a read that fails part-way must not leave half the
  // range handled.
  std::vector<uint64_t> all;
  all.reserve((size_t)(last - first + 1));
  while (first <= last) {
    const size_t want = (size_t)(last - first + 1) < 512 ? (size_t)(last - first + 1) : 512;
    const ssize_t got = pread(fd, entry, want * sizeof entry[0], (off_t)(first * sizeof entry[0]));
    if (got < (ssize_t)sizeof entry[0]) {
      ok = false;
      break;
    }
    const size_t n = (size_t)got / sizeof entry[0];
    all.insert(all.end(), entry, entry + n);
    first += n;
  }
  close(fd);
  if (!ok) return false;
  first = a / page;
  for (size_t i = 0; i < all.size(); i++) {
    if (!(all[i] & (kPresent | kSwapped))) continue;
    uintptr_t from = (first + i) * page, to = from + page;
    if (from < a) from = a;
    if (to > end) to = end;
    touched(from, to);
  }
  return true;
}

uintptr_t page_size()
{
  const long sys_page = sysconf(_SC_PAGESIZE);
  return sys_page > 0 ? (uintptr_t)sys_page : 4096;
}

bool all_zero(const unsigned char* p, size_t n)
{
  for (size_t i = 0; i < n; i++)
    if (p[i]) return false;
  return true;
}

}   // namespace

void plat_clear_static(void* p, size_t bytes)
{
  if (bytes == 0) return;
  const uintptr_t page = page_size();
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  // Small records are cheaper to clear than to look up.
  if (bytes < 16 * page || !in_static_zero(a, bytes, page) ||
      !for_touched_pages(a, bytes, page, [](uintptr_t from, uintptr_t to) {
        memset(reinterpret_cast<void*>(from), 0, to - from);
      }))
    memset(p, 0, bytes);
}

void plat_copy_to_static(void* dst, const void* src, size_t bytes)
{
  if (bytes == 0) return;
  const uintptr_t page = page_size();
  const uintptr_t a = reinterpret_cast<uintptr_t>(dst);
  const unsigned char* from_src = static_cast<const unsigned char*>(src);
  if (bytes < 16 * page || !in_static_zero(a, bytes, page)) {
    memcpy(dst, src, bytes);
    return;
  }
  // Which destination pages were touched, one flag a page.
  const uintptr_t first = a / page;
  std::vector<unsigned char> touched((size_t)((a + bytes - 1) / page - first + 1), 0);
  if (!for_touched_pages(a, bytes, page, [&](uintptr_t from, uintptr_t) { touched[(from / page) - first] = 1; })) {
    memcpy(dst, src, bytes);
    return;
  }
  // Piece by piece along the destination's pages: a piece of zeros over a
  // page never touched is already there.
  uintptr_t at = a;
  const uintptr_t end = a + bytes;
  while (at < end) {
    uintptr_t to = (at / page + 1) * page;
    if (to > end) to = end;
    const unsigned char* s = from_src + (at - a);
    if (touched[(at / page) - first] || !all_zero(s, to - at))
      memcpy(reinterpret_cast<void*>(at), s, to - at);
    at = to;
  }
}

void plat_keep_freed_heap()
{
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
