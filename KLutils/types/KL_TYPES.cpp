// KL_TYPES.cpp -- the framework's global records and their start values.
#include "KL_TYPES.h"

#include <cmath>
#include <cstring>

#include "KL_TYPES_block.h"
#include "platform.h"

menu_struct mnw;
cons_struct con;
settingstruct set;
miscstruct msc;
atcstruct atc;
flightplanstruct fpl;
// Nine images of 3,145,728 bytes each, about 28 MB, held in static storage and so zero until the
// build-up writes them.
unsigned char cockpit_array[COCKPIT_IMAGES][COCKPIT_BYTES];
ram__struct ram;

float lookup_sin[361], lookup_cos[361];
float vis_max_ter_mtrs[2];
float rand_rat[1000];

// Filled before the program's entry, while the generator is still in its
// start state, so the table is the same on every run.
static int fill_header_statics()
{
  // The largest draw, 32767, gives 0.9999, so no entry reaches 1.
  for (int i = 0; i < 1000; i++) rand_rat[i] = (float)plat_rand15() * 0.9999f / 32767.0f;
  for (int p = 0; p < 2; p++) vis_max_ter_mtrs[p] = vis_max_ter_nm[p] * 1852.0f;
  return 1;
}
// This initialiser is what runs the fill. Static objects in other source files have no guaranteed
// order against it, so their constructors must not read rand_rat or vis_max_ter_mtrs.
static const int header_statics_filled = fill_header_statics();

// The order of assignments matters: later factors read con.pi, con.g and earlier factors, and
// would come out zero or infinite if moved above them.
void KL_init_constants()
{
  (void)header_statics_filled;
  con.planet_mu[0] = 3.986012e14f;  con.planet_mu[1] = 4.2845e13f;
  con.planet_rad[0] = 6378145.0f;   con.planet_rad[1] = 3396200.0f;
  con.planet_Tsl[0] = 15.0f;        con.planet_Tsl[1] = -60.0f;
  con.planet_Psl[0] = 101325.0f;    con.planet_Psl[1] = 920.0f;
  con.rhoSL = 1.225f;
  con.muair = 1.7894e-5f;
  // Comes to about 9.798, slightly below the standard 9.80665; the pound-force factors below
  // inherit the difference.
  con.g = con.planet_mu[0] / (con.planet_rad[0] * con.planet_rad[0]);
  con.pi = 3.1415927f;
  con.pim2 = 2.0f * con.pi;
  con.pid2 = con.pi / 2.0f;
  con.R = 287.0f;
  con.rho_h20 = 1000.0f;
  con.c = 299792458.0f;

  // Each factor in single precision, each inverse as 1 / factor; a literal
  // multiplier is applied in double before the result is stored.
  con.lbstokgs = 0.4535925f;                          con.kgstolbs = 1.0f / con.lbstokgs;
  con.fttomtrs = 0.3048f;                             con.mtrstoft = 1.0f / con.fttomtrs;
  con.hptowatt = 745.7f;                              con.watttohp = 1.0f / con.hptowatt;
  con.dgrtodgk = 5.0f / 9.0f;                         con.dgktodgr = 1.0f / con.dgrtodgk;
  con.radtodeg = 180.0f / con.pi;                     con.degtorad = 1.0f / con.radtodeg;
  con.ktstofps = 1.6878098f;                          con.fpstokts = 1.0f / con.ktstofps;
  con.ktstomsc = con.ktstofps * con.fttomtrs;         con.msctokts = 1.0f / con.ktstomsc;
  // One rpm is 360 degrees in 60 s, or 6 degrees per second, hence about 0.105 rad/s.
  con.rpmtorsc = 6.0f * con.degtorad;                 con.rsctorpm = 1.0f / con.rpmtorsc;
  con.fpmtomsc = con.fttomtrs / 60.0f;                con.msctofpm = 1.0f / con.fpmtomsc;
  con.nmtomtrs = (float)(con.fttomtrs * 6076.1155);  con.mtrstonm = 1.0f / con.nmtomtrs;
  con.sftosmtr = con.fttomtrs * con.fttomtrs;         con.smtrtosf = 1.0f / con.sftosmtr;
  con.lbstontn = con.lbstokgs * con.g;                con.ntntolbs = 1.0f / con.lbstontn;
  con.ftlbtonm = con.lbstontn * con.fttomtrs;         con.nmtoftlb = 1.0f / con.ftlbtonm;
  float ft4 = con.fttomtrs * con.fttomtrs * con.fttomtrs * con.fttomtrs;
  // A slug is a pound-force per ft/s^2, which puts one foot in the divisor, and the cubic foot
  // adds three more: about 4.444 / 0.00863 = 515.
  con.endtomed = con.g * con.lbstokgs / ft4;          con.medtoend = 1.0f / con.endtomed;
  con.enptomep = con.lbstontn / con.sftosmtr;         con.meptoenp = 1.0f / con.enptomep;
  con.enItomtI = con.sftosmtr * con.lbstokgs;         con.mtltoenl = 1.0f / con.enItomtI;
  con.nm_to_sm = 1.1507795f;                          con.sm_to_nm = 1.0f / con.nm_to_sm;

  // Inclusive of 360, so a heading of exactly 360 needs no wrapping before the look-up.
  for (int i = 0; i <= 360; i++) {
    lookup_sin[i] = sinf((float)i * con.degtorad);
    lookup_cos[i] = cosf((float)i * con.degtorad);
  }
}

// ---------------------------------------------------------------------------
// Clearing and copying large tables
// ---------------------------------------------------------------------------

namespace {
const size_t kPage = 4096;

// Bytes from p to the end of its page, at most `left`.
size_t to_page_end(const void* p, size_t left)
{
  // An address 4000 bytes into its page gives 96; an aligned one gives the whole 4096.
  const size_t in = kPage - (size_t)((uintptr_t)p % kPage);
  return in < left ? in : left;
}

// n must not exceed kPage, the size of the zero page compared against; to_page_end keeps to that.
bool all_zero(const unsigned char* p, size_t n)
{
  static const unsigned char zero[kPage] = {};
  return memcmp(p, zero, n) == 0;
}
}  // namespace

// Pages already zero are only read, so clearing a large, mostly unused table leaves them
// unmodified.
void clear_block(void* p, size_t bytes)
{
  unsigned char* at = (unsigned char*)p;
  while (bytes) {
    const size_t n = to_page_end(at, bytes);
    if (!all_zero(at, n)) memset(at, 0, n);
    at += n;
    bytes -= n;
  }
}

// Pieces follow the destination's pages, since only those are written; the source may be aligned
// differently. The two ranges must not overlap, because memcpy does not allow it.
void copy_block(void* dst, const void* src, size_t bytes)
{
  unsigned char* to = (unsigned char*)dst;
  const unsigned char* from = (const unsigned char*)src;
  while (bytes) {
    const size_t n = to_page_end(to, bytes);
    if (memcmp(to, from, n) != 0) memcpy(to, from, n);
    to += n;
    from += n;
    bytes -= n;
  }
}
