// KL_FOILS.cpp -- airfoil files and coefficient tables.
#include "KL_FOILS.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "Kl_MNW.h"
#include "platform.h"

static constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

static int valid_set(int p, int part, int tip, int re)
{
  return intrange(p, 0, ACFT_SLOTS - 1) && intrange(part, 0, ACF_PARTS - 1) &&
         intrange(tip, 0, AFL_SIDES - 1) && intrange(re, 0, AFL_SETS - 1);
}

static double sin_deg(double a) { return sin(a * kDegToRad); }

// (num / den)^pw for the curve shapes.  The curves divide by distances
// between stall angles and fixed corners (10 and 20 degrees); where a file
// puts a stall exactly on a corner the ratio is taken as 0, so the table
// stays finite and the curve takes its corner value there.
static double ratio_pow(double num, double den, double pw)
{
  double q = (den != 0) ? num / den : 0;
  if (!(q > 0)) return (pw == 0) ? 1 : 0;
  return pow(q, pw);
}

// ===========================================================================
// Table layout
// ===========================================================================

float ret_alpha(int i)
{
  int a = intlim(i, 0, AFL_SAMPLES - 1) - 360;
  if (a < -200) return (float)(a + 180);
  if (a > 200) return (float)(a - 180);
  return (float)a / 10.0f;
}

// ===========================================================================
// Parametric curves
// ===========================================================================

float ret_cl(float a, int p, int part, int tip, int re)
{
  const airf_struct& f = afl[p];
  const double clM = f.clM[part][tip][re], clB = f.clB[part][tip][re];
  const double L10m = clB - 10 * clM, L10p = clB + 10 * clM;
  const double x = a;
  double cl = 0;
  if (x >= -20 && x <= -10) {
    if (x < f.almin)
      cl = (2 * clB - f.Lstall + f.Ldrop1) +
           f.Ldrop2 * ratio_pow(f.almin - x, (double)f.almin + 20, f.Lpowstl);
    else
      cl = L10m + (ratio_pow(f.almin - x, (double)f.almin + 10, f.Lpow) - 1) * (f.Lstall - L10p);
  } else if (x > -10 && x <= 10) {
    cl = clB + clM * x;
  } else if (x > 10 && x <= 20) {
    if (x < f.almax)
      cl = L10p - (ratio_pow(f.almax - x, (double)f.almax - 10, f.Lpow) - 1) * (f.Lstall - L10p);
    else
      cl = (f.Lstall - f.Ldrop1) -
           f.Ldrop2 * ratio_pow(f.almax - x, (double)f.almax - 20, f.Lpowstl);
  }
  return (float)cl;
}

float ret_cd(float a, int p, int part, int tip, int re)
{
  const airf_struct& f = afl[p];
  const double clM = f.clM[part][tip][re], clB = f.clB[part][tip][re];
  const double x = a;
  // Angle of least drag; a section without lift slope has it at zero.
  const double a0 = (clM != 0) ? (f.DminCL - clB) / clM : 0;
  double cd = f.Dmin + (f.Dal10 - f.Dmin) * ratio_pow(fabs(x - a0), fabs(10 - a0), f.Dpow);
  if (f.Bwidth > 0 && f.Bdepth > 0 && f.Bpower > 0 && clM != 0) {
    const double half = 0.5 * f.Bwidth / clM, full = f.Bwidth / clM;
    const double centre = (f.Bloc - clB) / clM;
    const double d = fabs(x - centre);
    if (d >= half && d <= full)
      cd -= ratio_pow(full - d, half, f.Bpower) * 0.5 * f.Bdepth;
    else if (d < half)
      cd -= ratio_pow(half - d, half, 1.0 / f.Bpower) * 0.5 * f.Bdepth + 0.5 * f.Bdepth;
  }
  return (float)cd;
}

float ret_cm(float a, int p)
{
  const airf_struct& f = afl[p];
  const double x = a;
  const double xs[4] = {-20, f.cmal2, f.cmal3, 20};
  const double ys[4] = {f.cm1, f.cm2, f.cm3, f.cm4};
  if (x < -20 || x > 20) return 0;
  for (int k = 0; k < 3; k++) {
    if (x >= xs[k] && x <= xs[k + 1]) {
      const double w = xs[k + 1] - xs[k];
      if (w == 0) return (float)(0.5 * (ys[k] + ys[k + 1]));
      return (float)(ys[k] + (ys[k + 1] - ys[k]) * (x - xs[k]) / w);
    }
  }
  return 0;   // corners out of order leave a gap
}

void generate_cl_cd_cm(int p, int part, int tip, int re)
{
  if (!valid_set(p, part, tip, re)) return;
  float* tcl = afl[p].cl[part][tip][re];
  float* tcd = afl[p].cd[part][tip][re];
  float* tcm = afl[p].cm[part][tip][re];
  memset(tcl, 0, sizeof(float) * AFL_SAMPLES);
  memset(tcd, 0, sizeof(float) * AFL_SAMPLES);
  memset(tcm, 0, sizeof(float) * AFL_SAMPLES);

  const double cl20p = ret_cl(20, p, part, tip, re), cl20m = ret_cl(-20, p, part, tip, re);
  const double cd20p = ret_cd(20, p, part, tip, re), cd20m = ret_cd(-20, p, part, tip, re);
  const double cm20p = ret_cm(20, p), cm20m = ret_cm(-20, p);
  const double flat_cl = afl_flat_cl, flat_cd = afl_flat_cd;

  for (int i = 0; i < AFL_SAMPLES; i++) {
    const float af = ret_alpha(i);
    const double a = af;
    if (a >= -20 && a <= 20) {
      tcl[i] = ret_cl(af, p, part, tip, re);
      tcd[i] = ret_cd(af, p, part, tip, re);
      tcm[i] = ret_cm(af, p);
      continue;
    }

    // Lift: later ranges replace earlier ones; they agree where they meet.
    double cl = 0;
    if (a >= -180 && a <= -160) cl = cl_rat * ret_cl((float)(a + 180), p, part, tip, re);
    if (a >= -160 && a <= -135)
      cl = cl_rat * cl20p + (flat_cl - cl_rat * cl20p) * sin_deg((a + 160) * 90 / 25);
    if (a >= -135 && a <= -45) cl = flat_cl * sin_deg(2 * a);
    if (a >= -45 && a <= -20) cl = cl20m + (cl20m + flat_cl) * sin_deg((a + 20) * 90 / 25);
    if (a >= 20 && a <= 45) cl = cl20p + (flat_cl - cl20p) * sin_deg((a - 20) * 90 / 25);
    if (a >= 45 && a <= 135) cl = flat_cl * sin_deg(2 * a);
    if (a >= 135 && a <= 160)
      cl = cl_rat * cl20m + (cl_rat * cl20m + flat_cl) * sin_deg((a - 160) * 90 / 25);
    if (a >= 160 && a <= 180) cl = cl_rat * ret_cl((float)(a - 180), p, part, tip, re);

    // Drag: the forward-flow curve near 0 and 180 degrees, blended to the
    // flat plate at 90, with the reversed-flow multiplier beyond 90.
    const double fac = (fabs(a) > 90) ? cd_rat : 1;
    double b = a;
    if (a > 90) b = 180 - a;
    if (a < -90) b = -180 - a;
    const double flat = flat_cd * sin_deg(fabs(b));
    double e = 0;
    if (b < 0) {
      const double t = (b + 20) / 70;
      e = fac * cd20m + (flat_cd - fac * cd20m) * t * t;
    }
    if (b > 0) {
      const double t = (b - 20) / 70;
      e = fac * cd20p + (flat_cd - fac * cd20p) * t * t;
    }
    double cd;
    if ((a >= -180 && a <= -160) || (a >= 160 && a <= 180))
      cd = fac * ret_cd((float)b, p, part, tip, re);
    else
      cd = e + (flat - e) * (fabs(b) - 20) / 70;

    // Moment: from the value at +-20 degrees towards the moment of the drag
    // acting at mid-chord, held between the two.
    const double v = 0.25 * cd * sin_deg(-a);
    const double c = (a < 0) ? cm20m : cm20p;
    double m = c + (v - c) * (fabs(a) - 20) / 25;
    const double lo = (c < v) ? c : v, hi = (c < v) ? v : c;
    m = (m < lo) ? lo : (m > hi) ? hi : m;

    tcl[i] = (float)cl;
    tcd[i] = (float)cd;
    tcm[i] = (float)m;
  }
}

// ===========================================================================
// Value check
// ===========================================================================

// Largest coefficient magnitude a table may hold: far past any real section
// (flat-plate drag in reversed flow is about 5), close enough that the
// flight model's forces stay numbers.
static constexpr float kTableMost = 1e4f;

struct foil_limit {
  const char* name;
  float lo, hi;
};

int afl_check_values(int p, int part, int tip, int re, char* why, size_t why_len)
{
  if (!valid_set(p, part, tip, re)) return 0;
  const airf_struct& f = afl[p];
  const float values[] = {
    f.re_num[part][tip][re], f.t_rat[part][tip][re], f.mach_div[part][tip][re],
    f.clM[part][tip][re], f.clB[part][tip][re],
    f.Lpow, f.Lstall, f.Ldrop1, f.Lpowstl, f.Ldrop2,
    f.Dmin, f.DminCL, f.Dal10, f.Dpow,
    f.Bloc, f.Bwidth, f.Bdepth, f.Bpower,
    f.cmal2, f.cmal3, f.cm1, f.cm2, f.cm3, f.cm4,
    f.almin, f.almax,
  };
  // Each parameter's range: wide enough for any section a designer draws,
  // narrow enough that the curves built from them stay numbers.
  static const foil_limit limits[] = {
    {"re_num", 0, 1e4f},   {"t_rat", 0, 1},        {"mach_div", 0, 10},
    {"clM", -1, 1},        {"clB", -10, 10},
    {"Lpow", -100, 100},   {"Lstall", -10, 10},    {"Ldrop1", -10, 10},
    {"Lpowstl", -100, 100}, {"Ldrop2", -10, 10},
    {"Dmin", -1, 10},      {"DminCL", -10, 10},    {"Dal10", -1, 10},   {"Dpow", -100, 100},
    {"Bloc", -10, 10},     {"Bwidth", -10, 10},    {"Bdepth", -10, 10}, {"Bpower", -100, 100},
    {"cmal2", -180, 180},  {"cmal3", -180, 180},
    {"cm1", -10, 10},      {"cm2", -10, 10},       {"cm3", -10, 10},    {"cm4", -10, 10},
    {"almin", -90, 90},    {"almax", -90, 90},
  };
  static_assert(sizeof values / sizeof values[0] == sizeof limits / sizeof limits[0]);
  for (size_t k = 0; k < sizeof limits / sizeof limits[0]; k++) {
    const float v = values[k];
    if (std::isfinite(v) && v >= limits[k].lo && v <= limits[k].hi) continue;
    snprintf(why, why_len, "%s is %g, but it must be %g to %g.", limits[k].name, (double)v,
             (double)limits[k].lo, (double)limits[k].hi);
    return 0;
  }
  const struct { const char* name; const float* t; } tables[] = {
    {"cl", f.cl[part][tip][re]}, {"cd", f.cd[part][tip][re]}, {"cm", f.cm[part][tip][re]}};
  for (const auto& t : tables)
    for (int i = 0; i < AFL_SAMPLES; i++) {
      const float v = t.t[i];
      if (std::isfinite(v) && fabsf(v) <= kTableMost) continue;
      snprintf(why, why_len, "%s at %g degrees is %g, but it must be %g to %g.", t.name,
               (double)ret_alpha(i), (double)v, (double)-kTableMost, (double)kTableMost);
      return 0;
    }
  return 1;
}

// ===========================================================================
// Reading
// ===========================================================================

[[noreturn]] static void scan_error(const char* path)
{
  MACIBM_alert(0, "File-scanning error!", "This file is damaged: it ends early, or holds a value that cannot be read.",
               "file:", path, 16);
  exit(1);   // the fatal alert does not return
}

// A table row is four numbers and nothing else, so a row that is cut short,
// carries a stray word or runs into the next one is found where it is.
static void end_of_row(const char* path)
{
  char rest[KL_STR];
  strscan(rest, (int)sizeof rest);
  if (rest[0]) scan_error(path);
}

static int read_foil_file(char* path, int p, int part, int tip, int re, float* out)
{
  static const int versions[] = {650, 641, 363, 613};
  int version = 0;
  for (int v : versions) {
    if (inf_open(path, 1, v, 0)) {
      version = v;
      break;
    }
  }
  if (!version) {
    inf_close();   // a file of another version is left open by the opener
    return 0;
  }

  if (intscan(path) != 1234) {
    MACIBM_alert(0, "This does not appear to be a valid Airfoil for Wingshaper!", path, "", "", 16);
    exit(1);
  }
  rln(path);

  airf_struct& f = afl[p];
  auto num = [path]() { return fltscan(path); };
  if (version == 650 || version == 641) {
    f.re_num[part][tip][re] = num();
    f.t_rat[part][tip][re] = num();
    f.mach_div[part][tip][re] = num();
    if (version == 641) num();   // a section property this version carried and nobody uses
    f.clM[part][tip][re] = num();
    f.clB[part][tip][re] = num();
    f.Lpow = num();
    f.Lstall = num();
    f.Ldrop1 = num();
    f.Lpowstl = num();
    f.Ldrop2 = num();
    f.Dmin = num();
    f.DminCL = num();
    f.Dal10 = num();
    f.Dpow = num();
    f.DminCL = num();   // the drag block is written twice; the second copy stands
    f.Dal10 = num();
    f.Dpow = num();
    f.Bloc = num();
    f.Bwidth = num();
    f.Bdepth = num();
    f.Bpower = num();
    f.cmal2 = num();
    f.cmal3 = num();
    f.cm1 = num();
    f.cm2 = num();
    f.cm3 = num();
    f.cm4 = num();
    f.almin = num();
    f.almax = num();
    rln(path);   // the rest of the parameter line
    rln(path);   // the column heading
    float* tcl = f.cl[part][tip][re];
    float* tcd = f.cd[part][tip][re];
    float* tcm = f.cm[part][tip][re];
    for (int i = 0; i < AFL_SAMPLES; i++) {
      num();   // the row's own angle: the row number decides the angle
      tcl[i] = num();
      tcd[i] = num();
      tcm[i] = num();
      end_of_row(path);
    }
  } else {
    char name[KL_STR];
    wrdscan(name, (int)sizeof name, 0);   // the airfoil's name, not kept
    f.t_rat[part][tip][re] = num();
    f.re_num[part][tip][re] = num();
    f.almin = num();
    f.almax = num();
    f.clB[part][tip][re] = num();
    f.clM[part][tip][re] = num();
    f.Lpow = num();
    f.Lstall = num();
    f.Ldrop1 = num();
    f.Ldrop2 = num();
    f.Lpowstl = num();
    f.DminCL = num();
    f.Dmin = num();
    f.Dal10 = num();
    f.Dpow = num();
    f.cmal2 = num();
    f.cmal3 = num();
    f.cm1 = num();
    f.cm2 = num();
    f.cm3 = num();
    f.cm4 = num();
    f.Bwidth = num();
    f.Bdepth = num();
    f.Bpower = num();
    f.Bloc = num();
    if (version == 613) {
      rln(path);
      f.mach_div[part][tip][re] = num();
    } else {
      f.mach_div[part][tip][re] = 0.75f;
    }
    generate_cl_cd_cm(p, part, tip, re);
  }
  inf_close();
  // What the flight model cannot fly on is refused here, by the same check
  // the writer makes, rather than found as NaN in flight.
  char why[200];
  if (!afl_check_values(p, part, tip, re, why, sizeof why)) {
    MACIBM_alert(0, "This airfoil holds a value out of range, so I will not use it:", path, why,
                 "The file may be damaged: use a fresh copy of the airfoil.", 16);
    exit(1);   // the fatal alert does not return
  }
  if (out) *out = f.almax;
  return 1;
}

// ===========================================================================
// Sets read during one build-up
// ===========================================================================

// An aircraft names the same few airfoil files for most of its parts, and
// parsing a file's 721 table rows is most of what loading an aircraft
// costs.  While a build-up is under way each file is parsed once: what it
// put into the record is kept under the file's path and its identity on
// disk (device, inode, size, modification and change times), so a file
// saved again since, or another file now under the same name, is read
// afresh.  The kept sets stay for the next build-up, which loads the same
// aircraft again or one sharing its files, and serve it on the same terms;
// the writer drops a file it saves.
namespace {

struct foil_read {
  std::string path;   // as opened, after the case-blind look-up
  dev_t dev;
  ino_t ino;
  off_t size;
  timespec mtime, ctime;
  // What the file put into its set of the record.
  float re_num, t_rat, mach_div, clM, clB;
  float shape[21];   // Lpow .. almax, in the order of kShape below
  float cl[AFL_SAMPLES], cd[AFL_SAMPLES], cm[AFL_SAMPLES];
};

std::vector<std::unique_ptr<foil_read>> g_reads;
int g_read_scope = 0;   // build-ups under way

bool same_times(const timespec& a, const timespec& b)
{
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The curve parameters of the airfoil read last, which every read sets.
constexpr float airf_struct::*kShape[21] = {
    &airf_struct::Lpow,  &airf_struct::Lstall, &airf_struct::Ldrop1, &airf_struct::Lpowstl,
    &airf_struct::Ldrop2, &airf_struct::Dmin,  &airf_struct::DminCL, &airf_struct::Dal10,
    &airf_struct::Dpow,  &airf_struct::Bloc,   &airf_struct::Bwidth, &airf_struct::Bdepth,
    &airf_struct::Bpower, &airf_struct::cmal2, &airf_struct::cmal3,  &airf_struct::cm1,
    &airf_struct::cm2,   &airf_struct::cm3,    &airf_struct::cm4,    &airf_struct::almin,
    &airf_struct::almax};

bool same_file(const foil_read& r, const std::string& path, const struct stat& st)
{
  return r.dev == st.st_dev && r.ino == st.st_ino && r.size == st.st_size &&
         same_times(r.mtime, st.st_mtim) && same_times(r.ctime, st.st_ctim) && r.path == path;
}

void keep_read(const std::string& path, const struct stat& st, int p, int part, int tip, int re)
{
  // A build-up reads at most four sets for each of its parts; past that
  // many kept files the oldest are let go.
  if (g_reads.size() >= 4 * ACF_PARTS) g_reads.erase(g_reads.begin());
  auto r = std::make_unique<foil_read>();
  airf_struct& f = afl[p];
  r->path = path;
  r->dev = st.st_dev;
  r->ino = st.st_ino;
  r->size = st.st_size;
  r->mtime = st.st_mtim;
  r->ctime = st.st_ctim;
  r->re_num = f.re_num[part][tip][re];
  r->t_rat = f.t_rat[part][tip][re];
  r->mach_div = f.mach_div[part][tip][re];
  r->clM = f.clM[part][tip][re];
  r->clB = f.clB[part][tip][re];
  for (int k = 0; k < 21; k++) r->shape[k] = f.*kShape[k];
  memcpy(r->cl, f.cl[part][tip][re], sizeof r->cl);
  memcpy(r->cd, f.cd[part][tip][re], sizeof r->cd);
  memcpy(r->cm, f.cm[part][tip][re], sizeof r->cm);
  g_reads.push_back(std::move(r));
}

void put_read(const foil_read& r, int p, int part, int tip, int re)
{
  airf_struct& f = afl[p];
  f.re_num[part][tip][re] = r.re_num;
  f.t_rat[part][tip][re] = r.t_rat;
  f.mach_div[part][tip][re] = r.mach_div;
  f.clM[part][tip][re] = r.clM;
  f.clB[part][tip][re] = r.clB;
  for (int k = 0; k < 21; k++) f.*kShape[k] = r.shape[k];
  memcpy(f.cl[part][tip][re], r.cl, sizeof r.cl);
  memcpy(f.cd[part][tip][re], r.cd, sizeof r.cd);
  memcpy(f.cm[part][tip][re], r.cm, sizeof r.cm);
}

}  // namespace

void afl_build_up_begin() { g_read_scope++; }

void afl_build_up_end()
{
  if (g_read_scope > 0) g_read_scope--;
}

int read_in_foil(char* path, int p, int part, int tip, int re, float* out)
{
  if (!valid_set(p, part, tip, re)) return 0;
  if (g_read_scope <= 0) return read_foil_file(path, p, part, tip, re, out);

  set_dir_chars(path);   // as the opener would
  const std::string asked = path;
  // The path as the opener finds it: as given when it exists so, else each
  // missing component looked up case-blind.
  struct stat st;
  std::string found = asked;
  int there = stat(found.c_str(), &st) == 0;
  if (!there) {
    found = plat_resolve_case(asked);
    there = stat(found.c_str(), &st) == 0;
  }
  if (!there) {
    // Nothing to open: the reader would find no version and read nothing.
    inf_close();
    return 0;
  }
  if (!S_ISREG(st.st_mode)) return read_foil_file(path, p, part, tip, re, out);
  for (const auto& r : g_reads)
    if (same_file(*r, found, st)) {
      put_read(*r, p, part, tip, re);
      if (out) *out = afl[p].almax;
      return 1;
    }
  if (!read_foil_file(path, p, part, tip, re, out)) return 0;
  keep_read(found, st, p, part, tip, re);
  return 1;
}

// An airfoil name from an aircraft file is a file in one of the airfoil
// folders, never a path that leads elsewhere.
static int is_plain_name(const char* name)
{
  if (!name[0] || !strcmp(name, ".") || !strcmp(name, "..")) return 0;
  return strpbrk(name, ":/\\") == nullptr;
}

int load_foil_for_part(const char* name, int p, int part, int tip, int re, float* out)
{
  if (!valid_set(p, part, tip, re)) return 0;
  char foil[KL_STR];
  size_t n = strnlen(name, KL_STR - 1);
  memcpy(foil, name, n);
  foil[n] = 0;

  // The aircraft's folder: its path without its file name.
  char folder[KL_STR];
  size_t plen = strnlen(set.plane_path[p], KL_STR - 1);
  size_t nlen = strnlen(set.plane_name[p], KL_STR - 1);
  size_t keep = (nlen <= plen) ? plen - nlen : 0;
  memcpy(folder, set.plane_path[p], keep);
  folder[keep] = 0;

  char path1[KL_STR], path2[KL_STR];
  // A name that makes a path too long to hold is looked for nowhere.
  if (!C_plus_C_fits(folder, "airfoils:", path1) || !C_plus_C_fits(path1, foil, path1)) path1[0] = 0;
  if (!C_plus_C_fits(afl_path, foil, path2)) path2[0] = 0;

  if (is_plain_name(foil)) {
    if (read_in_foil(path1, p, part, tip, re, out)) return 1;
    if (read_in_foil(path2, p, part, tip, re, out)) return 1;
  } else if (xer) {
    fprintf(xer, "Refused the airfoil name \"%s\": it is not a plain file name.\n", foil);
    fflush(xer);
  }
  set_dir_chars(path1);   // shown as the system writes them, whichever way they were refused
  set_dir_chars(path2);
  // A copy that is there but opened in no version is damaged: named as such.
  if (is_plain_name(foil) && (inf_is_there(path1) || inf_is_there(path2)))
    MACIBM_alert(0,
                 "An airfoil file is damaged: it is empty, or of no version this program reads. "
                 "The airfoil paths I checked are:",
                 path1, path2, mnw.text[txt_span(620, 676) + part], 16);
  else
    MACIBM_alert(0, "An airfoil file could not be found! The airfoil paths I checked are:", path1, path2,
                 mnw.text[txt_span(620, 676) + part], 16);
  exit(1);
}

// ===========================================================================
// Writing
// ===========================================================================

// Fixed-point text of v with at least `decimals` decimals: the shortest text
// that reads back as the same float, padded with zeros.  Independent of the
// locale.
static void put_fixed_exact(float v, int decimals)
{
  char buf[96];
  auto r = std::to_chars(buf, buf + sizeof buf - 16, v, std::chars_format::fixed);
  char* end = r.ptr;
  char* dot = (char*)memchr(buf, '.', (size_t)(end - buf));
  int have = dot ? (int)(end - dot - 1) : 0;
  if (!dot) *end++ = '.';
  for (; have < decimals; have++) *end++ = '0';
  ouf.write(buf, end - buf);
}

// v with exactly `decimals` decimals, right-aligned in `width` characters.
static void put_fixed_width(float v, int decimals, int width)
{
  char buf[96];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  int len = (int)(r.ptr - buf);
  for (int k = len; k < width; k++) ouf.put(' ');
  ouf.write(buf, len);
}

int write_foil(char* path, int p, int part, int tip, int re)
{
  if (!valid_set(p, part, tip, re)) return 0;
  const airf_struct& f = afl[p];
  const float params[29] = {
    f.re_num[part][tip][re], f.t_rat[part][tip][re], f.mach_div[part][tip][re],
    f.clM[part][tip][re], f.clB[part][tip][re],
    f.Lpow, f.Lstall, f.Ldrop1, f.Lpowstl, f.Ldrop2,
    f.Dmin, f.DminCL, f.Dal10, f.Dpow,
    f.DminCL, f.Dal10, f.Dpow,   // the drag block twice, as every reader expects
    f.Bloc, f.Bwidth, f.Bdepth, f.Bpower,
    f.cmal2, f.cmal3, f.cm1, f.cm2, f.cm3, f.cm4,
    f.almin, f.almax,
  };
  const float* tcl = f.cl[part][tip][re];
  const float* tcd = f.cd[part][tip][re];
  const float* tcm = f.cm[part][tip][re];

  // A file no reader accepts is worth less than the old file: the writer
  // makes the reader's own check first.
  char why[200];
  if (!afl_check_values(p, part, tip, re, why, sizeof why)) {
    MACIBM_alert(0, "This airfoil holds a value that is not a number or out of range, so I did not save it:",
                 path, why, "Check the airfoil's parameters and generate its tables again.", 15);
    return 0;
  }

  // A file written here during a build-up is read afresh from now on.
  g_reads.clear();
  if (!ouf_open(path, 1, afl_file_version)) return 0;
  ouf << "1234 device type code\n";
  for (int k = 0; k < 29; k++) {
    if (k) ouf.put(' ');
    put_fixed_exact(params[k], 6);
  }
  ouf << "\nalpha cl cd cm:\n";
  for (int i = 0; i < AFL_SAMPLES; i++) {
    put_fixed_width(ret_alpha(i), 1, 6);
    ouf.put(' ');
    put_fixed_width(tcl[i], 5, 8);
    ouf.put(' ');
    put_fixed_width(tcd[i], 5, 8);
    ouf.put(' ');
    put_fixed_width(tcm[i], 5, 8);
    ouf.put('\n');
  }
  return ouf_close();
}
