// KL_BIG_FUN_world.cpp -- the line codecs of the airport, navigation-aid and
// fix databases.
#include "KL_BIG_FUN_world.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <string_view>

#include "KL_FILE.h"
#include "Kl_MNW.h"

// ===========================================================================
// Reading
// ===========================================================================

// One turn toward 0..360: the files' headings are never more than a turn out.
static float heading_one_turn(float h)
{
  if (h < 0.0f) return h + 360.0f;
  if (h > 360.0f) return h - 360.0f;
  return h;
}

// Every number of a record goes through one of these; the first failure
// names its field and every later read of the record fails with it.
struct line_scan {
  const char* failed = nullptr;
  float flt(const char* label)
  {
    float v = 0;
    if (!failed && !fltscan_quiet(&v)) failed = label;
    return v;
  }
  double dbl(const char* label)
  {
    double v = 0;
    if (!failed && !dblscan_quiet(&v)) failed = label;
    return v;
  }
  int num(const char* label)
  {
    int v = 0;
    if (!failed && !intscan_quiet(&v)) failed = label;
    return v;
  }
  // The next character that is not white space, line ends included.
  char chr(const char* label)
  {
    if (failed) return 0;
    xifstream& s = inf[inf_slot()];
    int c;
    do {
      c = s.get();
    } while (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f');
    if (c < 0 || s.fail()) {
      failed = label;
      return 0;
    }
    return (char)c;
  }
  int done(const char** label)
  {
    if (label) *label = failed;
    return failed ? 0 : 1;
  }
};

// The rest of the current line, read and dropped.  Text cannot fail: the
// end of the file here is met by the caller's next record code.
static void drop_rest_of_line()
{
  char rest[KL_STR];
  strscan(rest, (int)sizeof rest);
}

int scan_apt_line(float* elevation, int* tower, int* buildings, char* id, char* name,
                  const char** label)
{
  line_scan in;
  float h = in.flt("scan apt apt_h");
  int twr = in.num("scan apt apt_twr");
  int bld = in.num("scan apt apt_bld");
  if (!in.done(label)) return 0;
  char i[APT_ID_LEN] = {}, n[APT_NAME_LEN] = {};   // stored zero-padded
  wrdscan(i, (int)sizeof i, 0);
  strscan(n, (int)sizeof n);
  *elevation = h;
  *tower = twr;
  *buildings = bld;
  memcpy(id, i, sizeof i);
  memcpy(name, n, sizeof n);
  return 1;
}

int scan_rwy_line(float* lat, float* lon, char* numstr, float* hdng, float* len, double* disp,
                  double* blast, float* width, int* code, const char** label)
{
  line_scan in;
  float la = in.flt("scan rwy rwy_lat");
  float lo = in.flt("scan rwy rwy_lon");
  char num[RWY_NUM_LEN];
  for (int k = 0; k < 3; k++) num[k] = in.chr("scan rwy rwy_numstr");
  num[3] = 0;
  float hd = in.flt("scan rwy rwy_hdng");
  float ln = in.flt("scan rwy rwy_len");
  double dp = in.dbl("scan rwy rwy_overun");
  double bl = in.dbl("scan rwy rwy_overun");
  float wd = in.flt("scan rwy rwy_width");
  int cd = in.num("scan rwy rwy_code");
  if (!in.done(label)) return 0;
  *lat = la;
  *lon = lo;
  memcpy(numstr, num, sizeof num);
  *hdng = heading_one_turn(hd);
  *len = ln;
  *disp = dp;
  *blast = bl;
  *width = wd;
  *code = cd;
  return 1;
}

int scan_tower_line(float* lat, float* lon, float* dy, const char** label)
{
  line_scan in;
  float la = in.flt("fio_tower_line lat");
  float lo = in.flt("fio_tower_line lon");
  float h = in.flt("fio_tower_line dy ");
  if (!in.done(label)) return 0;
  drop_rest_of_line();
  *lat = la;
  *lon = lo;
  *dy = h;
  return 1;
}

int scan_start_line(float* lat, float* lon, float* hdng, const char** label)
{
  line_scan in;
  float la = in.flt("fio_start_line lat");
  float lo = in.flt("fio_start_line lon");
  float hd = in.flt("fio_start_line hdng");
  if (!in.done(label)) return 0;
  drop_rest_of_line();
  *lat = la;
  *lon = lo;
  *hdng = heading_one_turn(hd);
  return 1;
}

int scan_nav_line(int type, float* lat, float* lon, float* elevation, int* freq, float* hdng,
                  char* id, char* name, const char** label)
{
  line_scan in;
  float la = in.flt("scan nav line");
  float lo = in.flt("scan nav line");
  float h = in.flt("scan nav line");
  int f = in.num("scan nav line");
  float hd = in.flt("scan nav line");
  if (!in.done(label)) return 0;
  char i[NAV_ID_LEN] = {}, n[NAV_NAME_LEN] = {};
  wrdscan(i, (int)sizeof i, 0);
  strscan(n, (int)sizeof n);
  *lat = la;
  *lon = lo;
  *elevation = h;
  *freq = f;
  // A glide slope packs its slope above the heading's thousands: not an angle.
  *hdng = (type == 6) ? hd : heading_one_turn(hd);
  memcpy(id, i, sizeof i);
  memcpy(name, n, sizeof n);
  return 1;
}

int scan_fix_line(float* lon, char* name, const char** label)
{
  line_scan in;
  float lo = in.flt("fix.dat");
  if (!in.done(label)) return 0;
  char n[FIX_NAME_LEN] = {};
  wrdscan(n, (int)sizeof n, 0);
  *lon = lo;
  memcpy(name, n, sizeof n);
  return 1;
}

// A record that did not read ends the program, naming the file by its path
// (the field's label is the reader's own and stays out of the alert); the
// record's fields were left as they were.
[[noreturn]] static void line_scan_fatal(const char*)
{
  MACIBM_alert(0, "File-scanning error!",
               "This file is damaged: one of its records ends early, or holds a value that cannot be read.",
               "file:", inf_path[inf_slot()], 16);
  exit(1);   // the fatal alert does not return
}

// ===========================================================================
// Writing
// ===========================================================================

// Keeps the stream's own settings for whoever writes after the codec.
struct line_put {
  std::ios::fmtflags flags;
  std::streamsize precision;
  line_put() : flags(ouf.flags()), precision(ouf.precision())
  {
    ouf.setf(std::ios::fixed, std::ios::floatfield);
    ouf.setf(std::ios::right, std::ios::adjustfield);
  }
  ~line_put()
  {
    ouf.flags(flags);
    ouf.precision(precision);
  }
  line_put& num(double v, int width, int decimals)
  {
    ouf << std::setw(width) << std::setprecision(decimals) << v;
    return *this;
  }
  line_put& num(int v, int width)
  {
    ouf << std::setw(width) << v;
    return *this;
  }
  // Text of a field up to its terminator, never past its buffer.
  line_put& text(const char* s, size_t cap, int width = 0)
  {
    ouf << std::setw(width) << std::string_view(s, strnlen(s, cap));
    return *this;
  }
  line_put& lit(const char* s)
  {
    ouf << s;
    return *this;
  }
};

static void put_lat_lon(line_put& out, float lat, float lon)
{
  out.num(lat, 11, 7).lit(" ").num(lon, 12, 7);
}

// ===========================================================================
// Codecs
// ===========================================================================

void fio_apt_line(float* elevation, int* tower, int* buildings, char* id, char* name, int read)
{
  if (read) {
    const char* label = nullptr;
    if (!scan_apt_line(elevation, tower, buildings, id, name, &label)) line_scan_fatal(label);
    return;
  }
  line_put out;
  out.lit("1 ").num(*elevation, 6, 0).lit(" ");
  out.num(*tower ? 1 : 0, 1).lit(" ").num(*buildings ? 1 : 0, 1).lit(" ");
  out.text(id, APT_ID_LEN, 3).lit(" ").text(name, APT_NAME_LEN).lit("\n");
}

void fio_rwy_line(float* lat, float* lon, char* numstr, float* hdng, float* len, double* disp,
                  double* blast, float* width, int* code, int read)
{
  if (read) {
    const char* label = nullptr;
    if (!scan_rwy_line(lat, lon, numstr, hdng, len, disp, blast, width, code, &label))
      line_scan_fatal(label);
    return;
  }
  line_put out;
  out.lit("10 ");
  put_lat_lon(out, *lat, *lon);
  out.lit(" ").text(numstr, 3).lit(" ").num(*hdng, 6, 2).lit(" ").num(*len, 5, 0).lit(" ");
  out.num(*disp, 9, 4).lit(" ").num(*blast, 9, 4).lit(" ").num(*width, 4, 0).lit(" ");
  out.num(*code, 7).lit("\n");
}

void fio_tower_line(float* lat, float* lon, float* dy, int read)
{
  if (read) {
    const char* label = nullptr;
    if (!scan_tower_line(lat, lon, dy, &label)) line_scan_fatal(label);
    return;
  }
  line_put out;
  out.lit("14 ");
  put_lat_lon(out, *lat, *lon);
  out.lit(" ").num(*dy, 6, 2).lit(" Tower Viewpoint Location\n");
}

void fio_start_line(float* lat, float* lon, float* hdng, int read)
{
  if (read) {
    const char* label = nullptr;
    if (!scan_start_line(lat, lon, hdng, &label)) line_scan_fatal(label);
    return;
  }
  line_put out;
  out.lit("15 ");
  put_lat_lon(out, *lat, *lon);
  out.lit(" ").num(*hdng, 6, 2).lit(" Custom Starting Location\n");
}

void fio_nav_line(int* type, float* lat, float* lon, float* elevation, int* freq, float* hdng,
                  char* id, char* name, int read)
{
  if (read) {
    const char* label = nullptr;
    if (!scan_nav_line(*type, lat, lon, elevation, freq, hdng, id, name, &label))
      line_scan_fatal(label);
    return;
  }
  line_put out;
  out.num(*type, 1).lit(" ");
  put_lat_lon(out, *lat, *lon);
  out.lit(" ").num(*elevation, 8, 1).lit(" ").num(*freq, 8).lit(" ").num(*hdng, 7, 2).lit(" ");
  out.text(id, NAV_ID_LEN, 4).lit(" ").text(name, NAV_NAME_LEN).lit("\n");
}

void fio_fix_line(float* lat, float* lon, char* name, int read)
{
  if (read) {
    const char* label = nullptr;
    if (!scan_fix_line(lon, name, &label)) line_scan_fatal(label);
    return;
  }
  line_put out;
  put_lat_lon(out, *lat, *lon);
  out.lit(" ").text(name, FIX_NAME_LEN).lit("\n");
}

// ===========================================================================
// Packed feet pairs
// ===========================================================================

void split_feet_pair(double packed, int* first, int* second)
{
  // In ten-thousandths of a foot, so that the rounding carries into the
  // whole part (150.99996 is 151 and 0) instead of cutting the fraction.
  if (!(packed > 0.0)) {   // negative, zero or not a number
    *first = *second = 0;
    return;
  }
  if (packed > 99999.9999) packed = 99999.9999;
  long long units = std::llround(packed * 10000.0);
  *first = (int)(units / 10000);
  *second = (int)(units % 10000);
}
