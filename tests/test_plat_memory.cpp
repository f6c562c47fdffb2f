// Clearing the large zero-initialised records: every byte of the range ends
// zero whatever was written before, nothing outside it changes, and pages
// nothing touched are not made resident.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "plat_memory.h"

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kBytes = 256 * kPage;

// Zero-initialised static storage, as the framework's records are.
alignas(4096) unsigned char g_written[kBytes];
alignas(4096) unsigned char g_untouched[kBytes];
alignas(4096) unsigned char g_copy_into[kBytes];
alignas(4096) unsigned char g_copy_fresh[kBytes];

size_t resident_pages(const unsigned char* p, size_t bytes)
{
  std::vector<unsigned char> in((bytes + kPage - 1) / kPage);
  if (mincore(const_cast<unsigned char*>(p), bytes, in.data()) != 0) return (size_t)-1;
  size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}

}   // namespace

// Ranges starting and ending inside a page, marks on the first and last byte
// of the range, on pages between, and just outside it.
TEST(PlatMemory, ClearsEveryWrittenByteOfTheRangeAndNothingOutside)
{
  struct Case {
    size_t from, bytes;
  } cases[] = {
      {0, kBytes},                              // the whole record
      {kPage + 17, 100 * kPage + 333},          // both ends inside pages
      {37 * kPage, 64 * kPage},                 // whole pages only
      {200 * kPage + 4000, 3 * kPage},          // starts in a page's last bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    memset(g_written, 0, sizeof g_written);
    const size_t marks[] = {c.from, c.from + c.bytes - 1, c.from + c.bytes / 2, c.from + 5 * kPage + 1,
                            c.from + c.bytes - kPage - 3};
    for (size_t m : marks) g_written[m] = 0x5A;
    if (c.from > 0) g_written[c.from - 1] = 0x11;
    if (c.from + c.bytes < kBytes) g_written[c.from + c.bytes] = 0x22;

    plat_clear_static(g_written + c.from, c.bytes);

    for (size_t i = c.from; i < c.from + c.bytes; i++) {
      ASSERT_EQ(g_written[i], 0) << "byte " << i;
    }
    if (c.from > 0) {
      EXPECT_EQ(g_written[c.from - 1], 0x11);
    }
    if (c.from + c.bytes < kBytes) {
      EXPECT_EQ(g_written[c.from + c.bytes], 0x22);
    }
  }
}

TEST(PlatMemory, LeavesPagesNothingTouchedOutOfMemory)
{
  // Two pages written, the rest never.
  g_untouched[3 * kPage] = 1;
  g_untouched[100 * kPage + 9] = 2;
  plat_clear_static(g_untouched, sizeof g_untouched);
  // A plain memset would have made all 256 resident.
  EXPECT_LE(resident_pages(g_untouched, sizeof g_untouched), 8u);
  EXPECT_EQ(g_untouched[3 * kPage], 0);
  EXPECT_EQ(g_untouched[100 * kPage + 9], 0);
}

TEST(PlatMemory, ClearsMemoryThatIsNotStaticWhole)
{
  std::vector<unsigned char> heap(kBytes + 123, 0xC3);
  plat_clear_static(heap.data() + 1, kBytes);
  EXPECT_EQ(heap[0], 0xC3);
  for (size_t i = 1; i <= kBytes; i++) {
    ASSERT_EQ(heap[i], 0) << "byte " << i;
  }
  EXPECT_EQ(heap[kBytes + 1], 0xC3);
}

// An image mostly clear, with a few marks, copied over an old image (every
// page written before) and into a record nothing touched: both end equal to
// the source byte for byte, and the fresh one leaves its clear pages out.
TEST(PlatMemory, CopiesIntoStaticRecordsByteForByte)
{
  std::vector<unsigned char> src(kBytes, 0);
  const size_t marks[] = {0, 5 * kPage + 7, 128 * kPage, kBytes - 1};
  for (size_t m : marks) src[m] = 0xE1;
  memset(g_copy_into, 0x99, sizeof g_copy_into);   // an old image everywhere

  plat_copy_to_static(g_copy_into, src.data(), kBytes);
  plat_copy_to_static(g_copy_fresh, src.data(), kBytes);

  // Before anything reads the fresh record: on some systems a read of a
  // page brings it in.
  EXPECT_LE(resident_pages(g_copy_fresh, sizeof g_copy_fresh), 4u + 4u);
  EXPECT_EQ(memcmp(g_copy_into, src.data(), kBytes), 0) << "old bytes left under clear pages";
  EXPECT_EQ(memcmp(g_copy_fresh, src.data(), kBytes), 0);
}
