// The framework's constants, its repeatable random table, and the clearing
// and copying of large tables a page at a time.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "KL_TYPES.h"
#include "KL_TYPES_block.h"
#include "platform.h"

class Constants : public ::testing::Test {
protected:
  void SetUp() override { KL_init_constants(); }
};

TEST_F(Constants, PlanetAndPhysicalValues)
{
  EXPECT_EQ(con.planet_mu[0], 3.986012e14f);
  EXPECT_EQ(con.planet_mu[1], 4.2845e13f);
  EXPECT_EQ(con.planet_rad[0], 6378145.0f);
  EXPECT_EQ(con.planet_rad[1], 3396200.0f);
  EXPECT_EQ(con.planet_Tsl[1], -60.0f);
  EXPECT_EQ(con.planet_Psl[1], 920.0f);
  EXPECT_EQ(con.rhoSL, 1.225f);
  EXPECT_EQ(con.muair, 1.7894e-5f);
  EXPECT_EQ(con.pi, 3.1415927f);
  EXPECT_EQ(con.c, 299792458.0f);
  EXPECT_NEAR(con.g, 9.7982788f, 2e-6);
}

TEST_F(Constants, ConversionFactorsInSinglePrecision)
{
  // nmtomtrs is exactly 1852 in single precision: 0.3048 * 6076.1155.
  EXPECT_EQ(con.nmtomtrs, 1852.0f);
  struct { const char* name; float got, want, tol; } cases[] = {
    {"kgstolbs", con.kgstolbs, 1.0f / 0.4535925f, 0},
    {"mtrstoft", con.mtrstoft, 1.0f / 0.3048f, 0},
    {"dgrtodgk", con.dgrtodgk, 5.0f / 9.0f, 0},
    {"radtodeg", con.radtodeg, 180.0f / 3.1415927f, 0},
    {"ktstomsc", con.ktstomsc, 1.6878098f * 0.3048f, 0},
    {"rpmtorsc", con.rpmtorsc, 0.10471976f, 2e-8f},
    {"fpmtomsc", con.fpmtomsc, 0.00508f, 1e-9f},
    {"sftosmtr", con.sftosmtr, 0.09290304f, 1e-9f},
    {"endtomed", con.endtomed, 514.94f, 0.01f},
    {"enptomep", con.enptomep, 47.84f, 0.01f},
    {"enItomtI", con.enItomtI, 0.0421401f, 1e-6f},
    {"sm_to_nm", con.sm_to_nm, 1.0f / 1.1507795f, 0},
  };
  for (auto c : cases) {
    if (c.tol == 0) EXPECT_EQ(c.got, c.want) << c.name;
    else EXPECT_NEAR(c.got, c.want, c.tol) << c.name;
  }
  EXPECT_EQ(con.lbstontn, con.lbstokgs * con.g);
  EXPECT_EQ(con.ntntolbs, 1.0f / con.lbstontn);
  EXPECT_EQ(con.nmtoftlb, 1.0f / con.ftlbtonm);
}

TEST_F(Constants, WholeDegreeTables)
{
  EXPECT_EQ(lookup_sin[0], 0.0f);
  EXPECT_EQ(lookup_cos[0], 1.0f);
  EXPECT_NEAR(lookup_sin[90], 1.0f, 1e-7);
  EXPECT_NEAR(lookup_cos[180], -1.0f, 1e-7);
  EXPECT_NEAR(lookup_sin[30], 0.5f, 1e-7);
  EXPECT_NEAR(lookup_sin[360], 0.0f, 1e-6);
}

TEST(RandomTable, RangeAndSameOnEveryRun)
{
  // The table is filled before main from the generator's start state: a
  // fresh generator in that state gives the same table.
  float lo = 1, hi = 0;
  for (float r : rand_rat) {
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 0.9999f);
  EXPECT_GT(hi - lo, 0.9f);
  plat_srand15(0x2545F491u);
  for (int i = 0; i < 1000; i++)
    ASSERT_EQ(rand_rat[i], (float)plat_rand15() * 0.9999f / 32767.0f) << i;
}

TEST(HeaderConstants, PerPlanetValues)
{
  EXPECT_EQ(vis_max_ter_mtrs[0], 25.0f * 1852.0f);
  EXPECT_EQ(vis_max_ter_mtrs[1], 60.0f * 1852.0f);
  EXPECT_EQ(file_imax[0] * lon_secs[0], 450);
  EXPECT_EQ(file_jmax[0] * lat_secs[0], 400);
  EXPECT_EQ(regn_imax[0] + 1, 451);
}

// Clearing and copying give the bytes memset and memcpy give, from starts
// and to ends inside pages, over pages that are zero, partly set or whole.
TEST(LargeTables, ClearAndCopyGiveWhatMemsetAndMemcpyGive)
{
  const size_t page = 4096, span = 6 * page;
  // Pages 0, 2 and 5 zero, 1 and 4 set throughout, 3 with one byte set.
  std::vector<unsigned char> base(span + page, 0);
  unsigned char* const table = base.data() + (page - (uintptr_t)base.data() % page) % page;
  auto fill = [&](unsigned char* t, unsigned char salt) {
    memset(t, 0, span);
    for (size_t i = 0; i < page; i++) t[page + i] = t[4 * page + i] = (unsigned char)((i * 7 + salt) | 1);
    t[3 * page + 1234] = salt | 0x80;
  };
  struct Case {
    size_t from, bytes;
  } cases[] = {{0, 0}, {0, 1}, {1, page - 2}, {page - 1, 2}, {0, span}, {17, span - 17},
               {page + 5, 3 * page}, {3 * page + 1234, 1}, {2 * page, 2 * page}};
  std::vector<unsigned char> want(span), other(span);
  for (const Case& c : cases) {
    fill(table, 3);
    memcpy(want.data(), table, span);
    memset(want.data() + c.from, 0, c.bytes);
    clear_block(table + c.from, c.bytes);
    EXPECT_EQ(memcmp(table, want.data(), span), 0) << "clear " << c.from << " + " << c.bytes;

    fill(table, 3);
    fill(other.data(), 40);
    other[2 * page + 9] = 5;   // a page that was zero gains a byte
    memset(other.data() + 4 * page, 0, page);   // and a set one becomes zero
    memcpy(want.data(), table, span);
    memcpy(want.data() + c.from, other.data() + c.from, c.bytes);
    copy_block(table + c.from, other.data() + c.from, c.bytes);
    EXPECT_EQ(memcmp(table, want.data(), span), 0) << "copy " << c.from << " + " << c.bytes;
  }
}

// A page that already holds what it is given is not written: on memory that
// cannot be written, a clear of zero pages and a copy of equal bytes pass.
TEST(LargeTables, PagesThatHoldTheirBytesAreNotWritten)
{
  const size_t span = 3 * 4096;
  void* m = mmap(nullptr, span, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(m, MAP_FAILED);
  unsigned char* zero = (unsigned char*)m;
  const std::vector<unsigned char> zeros(span, 0);
  clear_block(zero + 3, span - 5);
  copy_block(zero, zeros.data(), span);
  EXPECT_EQ(memcmp(zero, zeros.data(), span), 0);
  munmap(m, span);

  // Equal values keep their bytes; a value of other bytes but equal to it,
  // as minus zero is to zero, is stored.
  int n = 7;
  set_if_other(n, 7);
  EXPECT_EQ(n, 7);
  set_if_other(n, 0);
  EXPECT_EQ(n, 0);
  float z = 0.0f;
  set_if_other(z, -0.0f);
  EXPECT_TRUE(std::signbit(z));
}
