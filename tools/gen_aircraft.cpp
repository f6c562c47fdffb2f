// gen_aircraft.cpp -- the default fleet of the program folder, each aircraft
// built the way the aircraft editor builds one (the editor's new aircraft,
// the designer's figures entered over it, the editor's derived data
// settled), checked as the simulator checks it and saved with the editor's
// own writer, with a plain paint beside it.
//
// Usage: gen_aircraft DATA_DIR SOURCE_DIR [AIRFOIL_DIR [FACE_FONT]]
//
// The airfoils are read from DATA_DIR's "Airfoils" folder unless
// AIRFOIL_DIR names another (a second run into a scratch folder).  An
// aircraft with a panel picture of its own needs FACE_FONT, the font of
// the faces' legends.
// SOURCE_DIR holds one hand-written source per aircraft ("*.txt", read in
// name order).  The default airliner among them is the one the simulator
// falls back to whenever the chosen aircraft cannot be read, so it ships
// with every build.  Figures are entered in the file's units: feet, pounds,
// knots, degrees, horsepower, rpm.
//
// Source lines (a '#' starts a comment; blank lines are skipped):
//   new KIND                 starts the aircraft: the editor's new aircraft of
//                            craft kind KIND (0 aeroplane, 1 helicopter)
//   folder PATH              its folder below the data tree ("Aircraft/...")
//   file NAME                its file name
//   FIELD [I [J]] VALUE      a field of the aircraft record by its name; an
//                            index may be a range "A-B" (both included); a
//                            text field takes the rest of the line
//   surface P X Y Z ROOT TIP SEMILEN SWEEP DIHEDRAL FOIL
//                            a right-hand wing-type part, mirrored by the
//                            editor; FOIL names all four of its airfoils
//   foil P FOIL              the airfoils of part P
//   tube P LEN RADIUS NOSE TAIL END_R RISE Z0
//                            a round body: stations spread over LEN feet from
//                            Z0, the radius rising over NOSE feet and falling
//                            over TAIL feet to END_R, the tail raised by RISE;
//                            the fuselage's (part 36) first and last stations
//                            closed to a point
//   cabin P Z_FROM Z_TO HALF_WIDTH TOP
//                            the stations of round body P from Z_FROM to Z_TO
//                            feet made a cabin: the sides straight up from
//                            the widest point to a flat top TOP feet above
//                            the part's reference, HALF_WIDTH out, the lower
//                            half widened to match; a high wing's root sits
//                            on its top corner
//   pontoon P X LEN HALF_WIDTH TOP BOTTOM Z0
//                            a float: a flat-bottomed box section LEN long
//   gear P KIND X Y Z LEG TYRE LAT_RETRACT LON_RETRACT
//   paint R G B R G B        the paint's body and stripe colours
//   ins CODE X Y [SIZE]      the next panel slot: instrument type CODE
//                            centred at (X, Y) in panel units, at scale
//                            SIZE (1 when left out); the slot's face size
//                            is the face table's, as the editor stores it
//   panel_picture NAME       the aircraft ships its own forward panel
//                            picture and a lit one for the night: every
//                            slot's face painted into a bezel at its
//                            rectangle, the panel's NAME on a free patch
//   label X Y TEXT           a caption painted on that panel picture,
//                            centred at (X, Y): the name of a switch row
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_EDIT.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "gen_common.h"
#include "gen_face_table.h"
#include "gen_panel_picture.h"
#include "platform.h"

// The framework wants a program behind it; this one has no window.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

// ---------------------------------------------------------------------------
// Fields of the aircraft record a source may set by name
// ---------------------------------------------------------------------------

struct Field {
  const char* name;
  float* f = nullptr;
  int32_t* i = nullptr;
  char* s = nullptr;
  int dims = 0, n1 = 1, n2 = 1, slen = 0;   // slen: text length (text fields)
};

Field field(const char* n, float& v) { Field r{n}; r.f = &v; return r; }
Field field(const char* n, int32_t& v) { Field r{n}; r.i = &v; return r; }
template <size_t N> Field field(const char* n, float (&v)[N])
{ Field r{n}; r.f = v; r.dims = 1; r.n1 = (int)N; return r; }
template <size_t N> Field field(const char* n, int32_t (&v)[N])
{ Field r{n}; r.i = v; r.dims = 1; r.n1 = (int)N; return r; }
template <size_t N, size_t M> Field field(const char* n, float (&v)[N][M])
{ Field r{n}; r.f = &v[0][0]; r.dims = 2; r.n1 = (int)N; r.n2 = (int)M; return r; }
template <size_t N, size_t M> Field field(const char* n, int32_t (&v)[N][M])
{ Field r{n}; r.i = &v[0][0]; r.dims = 2; r.n1 = (int)N; r.n2 = (int)M; return r; }
template <size_t N> Field field(const char* n, char (&v)[N])
{ Field r{n}; r.s = v; r.slen = (int)N; return r; }
template <size_t N, size_t M> Field field(const char* n, char (&v)[N][M])
{ Field r{n}; r.s = &v[0][0]; r.dims = 1; r.n1 = (int)N; r.slen = (int)M; return r; }

#define F(x) field(#x, a.x)
std::vector<Field> fields(acft_struct& a)
{
  return {
    F(tailnum), F(author), F(descrip), F(cockpit_type), F(draw_geo_frnt_views), F(draw_geo_side_views),
    F(has_stallwarn), F(HUD_type),
    F(has_navlites), F(has_lanlite1), F(lanlite1X), F(lanlite1Y), F(lanlite1Z), F(lanlite_the),
    F(has_fuserb1), F(fuserb1X), F(fuserb1Y), F(fuserb1Z), F(has_taillite), F(tailliteX),
    F(tailliteY), F(tailliteZ), F(size_x), F(size_z), F(peX), F(peY), F(peZ),
    F(Vso), F(Vs), F(Vfe), F(Vno), F(Vne), F(Mmo), F(Vle), F(Gneg), F(Gpos),
    F(num_engines), F(en_type), F(revthrust_eq), F(prop_type), F(prop_dir), F(num_blades),
    F(SFC), F(min_pitch), F(max_pitch), F(des_rpm_prp), F(des_kts_acf), F(des_kts_prp),
    F(throtmax_FWD), F(throtmax_REV), F(RSC_idlespeed_eng), F(RSC_mingreen_eng),
    F(RSC_maxgreen_eng), F(RSC_redline_eng), F(pmax), F(mpmax), F(critalt), F(tmax),
    F(burnerinc), F(fmax_sl), F(fmax_opt), F(fmax_vac), F(h_opt), F(face_rocket), F(spooltime_jet), F(spooltime_prop), F(face_jet), F(max_mach_eff), F(gear_rat),
    F(rotor_mi_rat), F(tip_weight), F(cyclic_elev), F(cyclic_ailn), F(delta3), F(flap_arm),
    F(ASloV), F(AShiV), F(ASmaxp_lo), F(ASp_lo_rate), F(ASmaxh_lo), F(ASh_lo_rate), F(ASmaxr_lo),
    F(ASr_lo_rate), F(ASmaxp_hi), F(ASp_hi_pos), F(ASp_hi_rate), F(ASmaxg_hi), F(ASg_hi_pos),
    F(ASg_hi_rate), F(ASmaxh_hi), F(ASh_hi_pos), F(ASh_hi_rate), F(ASmaxr_hi), F(ASr_hi_rate),
    F(vertcant), F(sidecant), F(tail_or_main_omegarat),
    F(part_eq), F(Xarm), F(Yarm), F(Zarm), F(els), F(anginc), F(Croot), F(Ctip), F(semilen_SEG),
    F(sweep1), F(sweep2), F(dihed1), F(dihed2), F(fuse_cd),
    F(ail1), F(splr), F(flap), F(elev), F(rudd), F(ail1_crat), F(ail1_up), F(ail1_dn), F(elev_crat),
    F(elev_up), F(elev_dn), F(rudd_crat), F(rudd_lr), F(splr_crat), F(splr_up), F(flap_crat),
    F(flap_detents), F(flap_dn), F(flap_deftime), F(flap_cl), F(flap_cd), F(flap_cm),
    F(hstb_trim_up), F(hstb_trim_dn), F(autosbrkEQ), F(con_smooth),
    F(gear_type), F(gear_retract), F(gear_cyc_time), F(is_taildragger), F(gear_is_skid), F(nw_steerdeg1),
    F(nw_steerdeg2), F(nw_cutoff_speed), F(roll_co), F(brake_co), F(h_eqlbm),
    F(cgY), F(cgZ), F(m_empty), F(m_max), F(m_fuel_tot), F(num_tanks), F(tank_rat), F(tank_xyz12),
    F(tank_xyz3), F(max_press_diff), F(water_rud_area), F(water_rud_maxdef), F(water_rud_longarm),
    F(jato_thrust), F(jato_theta), F(jato_dur), F(jato_Y), F(jato_Z),
    F(wpn_name), F(Xwpn_att), F(Ywpn_att), F(Zwpn_att),
  };
}
#undef F

#define W(x) field(#x, w.x)
std::vector<Field> store_fields(wepn_struct& w)
{
  return {
    W(type), W(cgY), W(cgZ), W(Xwpn_att), W(Ywpn_att), W(Zwpn_att), W(las_range), W(conv_range),
    W(bul_rounds_per_sec), W(bul_rounds), W(bul_muzzle_speed), W(bul_area), W(added_mass),
    W(weapon_mass), W(warhead_mass), W(warhead_type), W(mis_drag_co), W(mis_drag_chute_S),
    W(mis_fin_z), W(mis_fin_cr), W(mis_fin_ct), W(mis_fin_semilen), W(mis_fin_sweep),
    W(mis_fin_conrat), W(mis_fin_steer), W(mis_fin_dihed), W(mis_afl), W(mis_thrust),
    W(mis_duration), W(mis_cone_width), W(mis_crat_per_deg_bore), W(mis_crat_per_degpersec_bore),
    W(mis_crat_per_degpersec),
  };
}
#undef W

// ---------------------------------------------------------------------------
// Geometry helpers
// ---------------------------------------------------------------------------

// A store's body: the sections and points round each that the weapon
// reader measures.
constexpr int kStoreStations = 12, kStorePoints = 18;

constexpr int kFuselage = 36;   // the body part of the fuselage

// A body of revolution: station k at z[k] (feet from the part's reference)
// with radius r[k], its centre raised by y[k]; the points run round each
// station as the editor's new bodies do (right side top to bottom, then the
// left side bottom to top).
void body_of_revolution(acft_struct& a, int part, const float* z, const float* r, const float* y,
                        int S, int N)
{
  const float two_pi = 6.28318530718f;
  a.body_r[part] = 0;
  for (int k = 0; k < S && k < ACF_STATIONS; k++) {
    a.body_r[part] = fltmax2(a.body_r[part], r[k]);
    for (int j = 0; j < N && j < ACF_STATION_PTS; j++) {
      float phi = j < N / 2 ? two_pi * j / (N - 2) : two_pi * (j - 1) / (N - 2);
      a.body_X[part][k][j] = r[k] * sinf(phi);
      a.body_Y[part][k][j] = r[k] * cosf(phi) + y[k];
      a.body_Z[part][k][j] = z[k];
    }
  }
}

// Stations spread evenly over `len` feet from z0, the radius rising over
// the first `nose` feet and falling over the last `tail` feet to `end_r`,
// the centre raised by up to `tail_rise` along the tail.  `S` stations of
// `N` points (0: as many as the part's own body has).
void tube(acft_struct& a, int part, float len, float radius, float nose, float tail, float end_r,
          float tail_rise, float z0, int S = 0, int N = 0)
{
  if (S == 0) S = f_body_s_DIM(0, part, 0);
  if (N == 0) N = f_body_r_DIM(part, 0);
  float z[ACF_STATIONS] = {}, r[ACF_STATIONS] = {}, y[ACF_STATIONS] = {};
  for (int k = 0; k < S && k < ACF_STATIONS; k++) {
    float t = (float)k / (float)(S - 1);
    z[k] = z0 + t * len;
    float from_nose = t * len, to_tail = (1 - t) * len;
    if (from_nose < nose) r[k] = radius * sqrtf(fltmax2(from_nose / nose, 0.02f));
    else if (to_tail < tail) {
      float u = to_tail / tail;   // 1 where the taper starts, 0 at the end
      r[k] = end_r + (radius - end_r) * u;
      y[k] = tail_rise * (1 - u);
    } else r[k] = radius;
  }
  a.part_eq[part] = 1;
  body_of_revolution(a, part, z, r, y, S, N);
}

// The first and last stations of the fuselage drawn in to their centres,
// so its nose and tail end in a point: a fuselage left open at an end is a
// tube the eye sees through from behind or ahead.  Nacelles keep their
// open intakes and exhausts.
void close_ends(acft_struct& a, int part)
{
  const int S = f_body_s_DIM(0, part, 0), N = f_body_r_DIM(part, 0);
  for (int k : {0, S - 1}) {
    const float mid = 0.5f * (a.body_Y[part][k][0] + a.body_Y[part][k][N / 2 - 1]);
    for (int j = 0; j < N && j < ACF_STATION_PTS; j++) {
      a.body_X[part][k][j] = 0;
      a.body_Y[part][k][j] = mid;
    }
  }
}

// A cabin over the stations of a round body from z_from to z_to: the
// upper quarter of each side (top centre to the widest point) becomes a
// flat top out to `half` and a straight side down, the lower half's
// widths scaled to `half`, so each section stays convex.  Points of a
// side run top to bottom in quarter turns of N - 2 points.
void cabin(acft_struct& a, int part, float z_from, float z_to, float half, float top)
{
  const int S = f_body_s_DIM(0, part, 0), N = f_body_r_DIM(part, 0);
  const int quarter = (N - 2) / 4;   // points from the top to the widest point
  for (int k = 0; k < S && k < ACF_STATIONS; k++) {
    const float z = a.body_Z[part][k][0];
    if (z < z_from || z > z_to) continue;
    const float r = a.body_X[part][k][quarter], mid = a.body_Y[part][k][quarter];
    if (r <= 0 || half < r || top < mid + r) continue;
    for (int j = 0; j < N && j < ACF_STATION_PTS; j++) {
      const int from_top = j < N / 2 ? j : N - 1 - j;   // the mirror point of the left side
      const float side = j < N / 2 ? 1.0f : -1.0f;
      float x, y;
      if (from_top <= quarter) {
        // Along the top to the corner, then down the side.
        const float u = 2.0f * (float)from_top / (float)quarter;
        x = half * fltmin2(u, 1.0f);
        y = u <= 1 ? top : top + (mid - top) * (u - 1);
      } else {
        x = fabsf(a.body_X[part][k][j]) * half / r;
        y = a.body_Y[part][k][j];
      }
      a.body_X[part][k][j] = side * x;
      a.body_Y[part][k][j] = y;
    }
    a.body_r[part] = fltmax2(a.body_r[part], fltmax2(half, top - mid));
  }
}

// A float: a box section with a flat bottom, its points round the section
// from the top centre down the right side, across the bottom and up the
// left side; the bow and stern stations drawn in to a third.
void pontoon(acft_struct& a, int part, float x, float len, float half, float top, float bottom,
             float z0)
{
  static const float share_x[18] = {0, 0.5f, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0,
                                    0, -0.25f, -0.5f, -0.75f, -1, -1, -1, -0.5f, 0};
  static const float share_down[18] = {0, 0, 0, 0.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5f, 0, 0, 0};
  a.part_eq[part] = 1;
  a.Xarm[part] = x;
  a.Yarm[part] = 0;
  a.Zarm[part] = 0;
  a.body_r[part] = half;
  for (int k = 0; k < 12; k++) {
    const float end = (k == 0 || k == 11) ? 0.35f : 1.0f;
    const float z = z0 + len * (float)k / 11.0f;
    for (int j = 0; j < 18; j++) {
      a.body_X[part][k][j] = half * share_x[j] * end;
      const float mid = 0.5f * (top + bottom);
      a.body_Y[part][k][j] = mid + (top + (bottom - top) * share_down[j] - mid) * end;
      a.body_Z[part][k][j] = z;
    }
  }
}

void name_foils(acft_struct& a, int part, const char* name)
{
  C_to_C(name, a.Rafl0[part]);
  C_to_C(name, a.Rafl1[part]);
  C_to_C(name, a.Tafl0[part]);
  C_to_C(name, a.Tafl1[part]);
}

// ---------------------------------------------------------------------------
// Reading a source
// ---------------------------------------------------------------------------

struct Aircraft {
  std::string folder, file;
  gen::RGB body = {235, 235, 235}, stripe = {30, 60, 150};
  bool own_panel = false;
  std::string panel_name;
  std::vector<gen::PanelLabel> labels;
};

struct Reader {
  std::string src;
  int line = 0;
  bool ok = true;
  void fail(const std::string& why)
  {
    fprintf(stderr, "gen_aircraft: %s:%d: %s\n", src.c_str(), line, why.c_str());
    ok = false;
  }
};

bool index_range(const std::string& t, int n, int& lo, int& hi)
{
  char* end = nullptr;
  lo = (int)strtol(t.c_str(), &end, 10);
  hi = lo;
  if (end == t.c_str()) return false;
  if (*end == '-') {
    const char* b = end + 1;
    hi = (int)strtol(b, &end, 10);
    if (end == b) return false;
  }
  return !*end && lo >= 0 && hi >= lo && hi < n;
}

bool number(const std::string& t, float& v)
{
  char* end = nullptr;
  v = strtof(t.c_str(), &end);
  return end != t.c_str() && !*end && std::isfinite(v);
}

// The rest of a line after `skip` words, trimmed.
std::string rest_of(const std::string& text, int skip)
{
  std::istringstream in(text);
  std::string w;
  for (int k = 0; k < skip; k++) in >> w;
  std::string r;
  std::getline(in, r);
  size_t b = r.find_first_not_of(" \t"), e = r.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : r.substr(b, e - b + 1);
}

bool set_field(Reader& rd, const Field& fd, const std::vector<std::string>& w, const std::string& text)
{
  if (fd.s) {
    int lo = 0, hi = 0;
    if (fd.dims == 1 && (w.size() < 3 || !index_range(w[1], fd.n1, lo, hi))) {
      rd.fail("a bad index of " + w[0]);
      return false;
    }
    const std::string t = rest_of(text, 1 + fd.dims);
    if ((int)t.size() >= fd.slen) {
      rd.fail("the text of " + w[0] + " is too long");
      return false;
    }
    for (int k = lo; k <= hi; k++) {
      char* s = fd.s + (size_t)k * fd.slen;
      memset(s, 0, (size_t)fd.slen);
      memcpy(s, t.data(), t.size());
    }
    return true;
  }
  if ((int)w.size() != 2 + fd.dims) {
    rd.fail(w[0] + " takes " + std::to_string(fd.dims) + " indexes and a value");
    return false;
  }
  int lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
  if (fd.dims >= 1 && !index_range(w[1], fd.n1, lo1, hi1)) return rd.fail("a bad index of " + w[0]), false;
  if (fd.dims == 2 && !index_range(w[2], fd.n2, lo2, hi2)) return rd.fail("a bad index of " + w[0]), false;
  float v;
  if (!number(w.back(), v)) return rd.fail("a bad value of " + w[0]), false;
  for (int i = lo1; i <= hi1; i++)
    for (int j = lo2; j <= hi2; j++) {
      const size_t at = (size_t)i * fd.n2 + j;
      if (fd.f) fd.f[at] = v;
      else fd.i[at] = (int32_t)lroundf(v);
    }
  return true;
}

// Numbers w[1..n] of a command.
bool numbers(Reader& rd, const std::vector<std::string>& w, size_t n, float* out)
{
  if (w.size() < n + 1) return rd.fail(w[0] + " takes " + std::to_string(n) + " numbers"), false;
  for (size_t k = 0; k < n; k++)
    if (!number(w[k + 1], out[k])) return rd.fail("a bad number in " + w[0]), false;
  return true;
}

bool part_number(Reader& rd, float v, int& p)
{
  p = (int)v;
  if (p < 0 || p >= ACF_PARTS || (float)p != v) return rd.fail("a bad part number"), false;
  return true;
}

bool read_source(const std::string& path, Aircraft& ac)
{
  std::ifstream in(path);
  Reader rd;
  rd.src = path;
  if (!in) {
    rd.fail("cannot open");
    return false;
  }
  bool started = false;
  std::vector<Field> table;
  std::string text;
  while (rd.ok && std::getline(in, text)) {
    rd.line++;
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    acft_struct& a = pln[0];
    float n[12];
    int p = 0;
    if (w[0] == "new") {
      if (started || !numbers(rd, w, 1, n)) return rd.fail("one \"new\" line comes first"), false;
      memset(&pln[0], 0, sizeof pln[0]);
      pln[0].ac_type = (int32_t)n[0];
      setup_base_acf();
      started = true;
      table = fields(pln[0]);
      continue;
    }
    if (!started) return rd.fail("the source begins with \"new\""), false;
    if (w[0] == "folder") ac.folder = rest_of(text, 1);
    else if (w[0] == "file") ac.file = rest_of(text, 1);
    else if (w[0] == "surface") {
      if (!numbers(rd, w, 9, n) || !part_number(rd, n[0], p)) break;
      const std::string foil = rest_of(text, 10);
      if (foil.empty() || foil.size() >= ACF_NAME_LEN) return rd.fail("a bad airfoil name"), false;
      a.part_eq[p] = 1;
      a.Xarm[p] = n[1];
      a.Yarm[p] = n[2];
      a.Zarm[p] = n[3];
      a.Croot[p] = n[4];
      a.Ctip[p] = n[5];
      a.semilen_SEG[p] = n[6];
      a.sweep1[p] = a.sweep2[p] = n[7];
      a.dihed1[p] = a.dihed2[p] = n[8];
      name_foils(a, p, foil.c_str());
    } else if (w[0] == "foil") {
      if (!numbers(rd, w, 1, n) || !part_number(rd, n[0], p)) break;
      const std::string foil = rest_of(text, 2);
      if (foil.empty() || foil.size() >= ACF_NAME_LEN) return rd.fail("a bad airfoil name"), false;
      name_foils(a, p, foil.c_str());
    } else if (w[0] == "tube") {
      if (!numbers(rd, w, 8, n) || !part_number(rd, n[0], p)) break;
      tube(a, p, n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
      if (p == kFuselage) close_ends(a, p);
    } else if (w[0] == "cabin") {
      if (!numbers(rd, w, 5, n) || !part_number(rd, n[0], p)) break;
      if (p < 36 || p > 46 || !a.part_eq[p]) return rd.fail("a cabin goes on a body made before it"), false;
      cabin(a, p, n[1], n[2], n[3], n[4]);
    } else if (w[0] == "pontoon") {
      if (!numbers(rd, w, 7, n) || !part_number(rd, n[0], p)) break;
      pontoon(a, p, n[1], n[2], n[3], n[4], n[5], n[6]);
    } else if (w[0] == "gear") {
      if (!numbers(rd, w, 9, n) || !part_number(rd, n[0], p)) break;
      if (p < 52 || p >= 52 + ACF_GEARS) return rd.fail("gear goes on parts 52 and up"), false;
      a.part_eq[p] = 1;
      a.gear_type[p] = (int32_t)n[1];
      a.Xarm[p] = n[2];
      a.Yarm[p] = n[3];
      a.Zarm[p] = n[4];
      a.gear_leglen[p] = n[5];
      a.gear_tirrad[p] = n[6];
      a.gear_latR[p] = n[7];
      a.gear_lonR[p] = n[8];
    } else if (w[0] == "ins") {
      if (w.size() != 4 && w.size() != 5) return rd.fail("ins takes a code, x, y and an optional size"), false;
      if (!numbers(rd, w, w.size() - 1, n)) break;
      const int code = (int)n[0];
      const float size = w.size() == 5 ? n[3] : 1;
      if ((float)code != n[0] || code < 0 || code >= gen::FACE_CODES) return rd.fail("a bad instrument code"), false;
      if (!(size > 0)) return rd.fail("a bad instrument size"), false;
      int s = 0;
      while (s < ACF_PANEL_SLOTS && a.ins_type[s] != -1) s++;
      if (s == ACF_PANEL_SLOTS) return rd.fail("the panel is full"), false;
      const gen::FaceSpec face = gen::face_of(code);
      a.ins_type[s] = code;
      a.ins_x[s] = n[1];
      a.ins_y[s] = n[2];
      a.ins_size[s] = size;
      a.ins_delx[s] = (float)face.w;
      a.ins_dely[s] = (float)face.h;
    } else if (w[0] == "panel_picture") {
      ac.own_panel = true;
      ac.panel_name = rest_of(text, 1);
      if (ac.panel_name.empty()) return rd.fail("the panel picture needs the panel's name"), false;
    } else if (w[0] == "label") {
      if (w.size() < 4) return rd.fail("label takes x, y and its text"), false;
      if (!numbers(rd, w, 2, n)) break;
      ac.labels.push_back({n[0], n[1], rest_of(text, 3)});
    } else if (w[0] == "paint") {
      if (!numbers(rd, w, 6, n)) break;
      ac.body = gen::rgb((int)n[0], (int)n[1], (int)n[2]);
      ac.stripe = gen::rgb((int)n[3], (int)n[4], (int)n[5]);
    } else {
      const Field* fd = nullptr;
      for (const Field& f : table)
        if (w[0] == f.name) fd = &f;
      if (!fd) return rd.fail("no field is named " + w[0]), false;
      if (!set_field(rd, *fd, w, text)) break;
    }
  }
  if (rd.ok && (ac.folder.rfind("Aircraft/", 0) != 0 || ac.file.empty() || ac.folder.find("..") != std::string::npos))
    rd.fail("no folder below \"Aircraft/\" or no file name");
  return rd.ok;
}

// A store's source: "file NAME" (its name below the weapons folder, with
// ':' between folders), its record's fields by name, and "body LEN RADIUS
// NOSE TAIL END_R Z0" for a body of revolution.  The writer takes the body
// from the aircraft record's part that goes with the station, so station 0
// and part 8 of slot 0 are used while it is built.
bool read_store(const std::string& path, std::string& name)
{
  std::ifstream in(path);
  Reader rd;
  rd.src = path;
  if (!in) {
    rd.fail("cannot open");
    return false;
  }
  memset(&wpn[0][0], 0, sizeof wpn[0][0]);
  memset(&pln[0], 0, sizeof pln[0]);
  std::vector<Field> table = store_fields(wpn[0][0]);
  std::string text;
  while (rd.ok && std::getline(in, text)) {
    rd.line++;
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    float n[8];
    if (w[0] == "file") name = rest_of(text, 1);
    else if (w[0] == "body") {
      if (!numbers(rd, w, 6, n)) break;
      tube(pln[0], 8, n[0], n[1], n[2], n[3], n[4], 0, n[5], kStoreStations, kStorePoints);
    } else {
      const Field* fd = nullptr;
      for (const Field& f : table)
        if (w[0] == f.name) fd = &f;
      if (!fd) return rd.fail("no store field is named " + w[0]), false;
      if (!set_field(rd, *fd, w, text)) break;
    }
  }
  if (rd.ok && (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos))
    rd.fail("no file name, or one that leaves the weapons folder");
  return rd.ok;
}

// A plain paint: the body colour with a stripe along the middle of the
// sheet and a darker band below it.
gen::Image paint(const Aircraft& ac)
{
  gen::Image im(256, 256, ac.body);
  im.fill(0, 112, 256, 140, ac.stripe);
  im.fill(0, 0, 256, 48, gen::scale(ac.body, 0.8f));
  return im;
}

// The aircraft's own forward panel and its lit one: every slot's face in
// a bezel at its rectangle, the source's captions and the panel's name.
gen::Image own_panel(const Aircraft& ac, const acft_struct& a, gen::Font& font, gen::Font& name_font, bool lit)
{
  std::vector<gen::PanelSlot> slots;
  for (int s = 0; s < ACF_PANEL_SLOTS; s++)
    if (a.ins_type[s] >= 0) slots.push_back({a.ins_type[s], a.ins_x[s], a.ins_y[s], a.ins_size[s]});
  return gen::panel_picture(slots, ac.labels, ac.panel_name, font, name_font, {{52, 56, 50}, 77, true, lit});
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 3 || argc > 5) {
    fprintf(stderr, "usage: gen_aircraft DATA_DIR SOURCE_DIR [AIRFOIL_DIR [FACE_FONT]]\n");
    return 2;
  }
  gen::Font face_font, name_font;
  const bool have_font = argc == 5 && face_font.open(argv[4], 7) && name_font.open(argv[4], 11);
  if (argc == 5 && !have_font) return 1;
  const std::string data = std::string(argv[1]) + "/";
  std::vector<std::string> sources;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(argv[2], ec))
    if (e.path().extension() == ".txt") sources.push_back(e.path().string());
  if (ec || sources.empty()) {
    fprintf(stderr, "gen_aircraft: no aircraft sources in %s\n", argv[2]);
    return 1;
  }
  std::sort(sources.begin(), sources.end());
  std::vector<std::string> stores;
  for (const auto& e : std::filesystem::directory_iterator(std::string(argv[2]) + "/stores", ec))
    if (e.path().extension() == ".txt") stores.push_back(e.path().string());
  std::sort(stores.begin(), stores.end());

  KL_init_constants();
  snprintf(app_path, sizeof app_path, "%s", data.c_str());
  if (argc >= 4) snprintf(afl_path, sizeof afl_path, "%s", argv[3]);
  else snprintf(afl_path, sizeof afl_path, "%sAirfoils/", data.c_str());
  mnw.prd = 0.05f;
  snprintf(wpn_path, sizeof wpn_path, "%sWeapons/", data.c_str());

  // The stores first: the aircraft that carry them name them.
  for (const std::string& src : stores) {
    std::string name;
    if (!read_store(src, name)) return 1;
    std::string native = name;
    for (char& c : native)
      if (c == ':') c = '/';
    std::filesystem::create_directories(std::filesystem::path(data + "Weapons/" + native).parent_path(), ec);
    if (ec || !read_write_wpn(0, 0, name.c_str(), WPN_WRITE)) {
      fprintf(stderr, "gen_aircraft: could not write the store %s\n", name.c_str());
      return 1;
    }
  }

  for (const std::string& src : sources) {
    plat_srand15(1);   // the new aircraft's random tail number is replaced, but keep runs alike
    Aircraft ac;
    if (!read_source(src, ac)) return 1;
    std::filesystem::create_directories(data + ac.folder, ec);
    if (ec) {
      fprintf(stderr, "gen_aircraft: cannot make %s%s: %s\n", data.c_str(), ac.folder.c_str(), ec.message().c_str());
      return 1;
    }
    const std::string path = data + ac.folder + "/" + ac.file;
    snprintf(pset.plane_name[0], KL_STR, "%s", ac.file.c_str());
    snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
    // The editor refreshes its derived data every frame; the resting
    // attitude on the gear settles in small steps.
    for (int i = 0; i < 400; i++) update_plane_specs();

    // Checked as the simulator checks it: an aircraft that fails the design
    // check ends this run with the check's alert.
    if (!check_acf(0)) return 1;
    if (!write_acf(0)) {
      fprintf(stderr, "gen_aircraft: could not write %s\n", path.c_str());
      return 1;
    }
    const std::string stem = path.substr(0, path.size() - (path.size() > 4 ? 4 : 0));
    if (!gen::write_bmp(stem + "_paint.BMP", paint(ac))) return 1;
    // No aircraft of the fleet ships a shadow sheet of its own: one an
    // earlier build left beside it would stand in for the stock one.
    std::remove((stem + "_blend_linear.BMP").c_str());
    if (ac.own_panel) {
      if (!have_font) {
        fprintf(stderr, "gen_aircraft: %s has a panel picture of its own, but no face font was given\n", src.c_str());
        return 1;
      }
      const gen::Image day = own_panel(ac, pln[0], face_font, name_font, false);
      const gen::Image night = own_panel(ac, pln[0], face_font, name_font, true);
      if (day.w == 0 || night.w == 0 || !gen::write_bmp(stem + "_panel.BMP", day) ||
          !gen::write_bmp(stem + "_panel_LIT.BMP", night))
        return 1;
    }
  }
  return 0;
}
