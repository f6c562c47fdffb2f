// gen_aircraft.cpp -- the default aircraft of the program folder: a
// four-engine wide-body airliner, built the way the aircraft editor builds
// one (the editor's new aircraft, the designer's figures entered over it,
// the editor's derived data settled) and saved with the editor's own writer.
//
// Usage: gen_aircraft DATA_DIR
//
// The simulator falls back to this aircraft whenever the chosen one cannot
// be read, and cannot start without it, so it ships with every build.  The
// figures are round numbers for a large four-engine jet of about 400 t;
// they are chosen to fly sensibly, not to copy any one type.  Everything is
// entered in the file's units: feet, pounds, knots, degrees.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "INLINE.h"
#include "KL_EDIT.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "platform.h"

// The framework wants a program behind it; this one has no window.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

const char* const kFolder = "Aircraft/Heavy Metal/B747-400 United";
const char* const kFile = "United-Air.acf";
const char* const kWingFoil = "NACA 65(2)-415 (laminar).afl";
const char* const kTailFoil = "NACA 0009 (symmetrical).afl";

// A body of revolution: station k at z[k] (feet from the part's reference)
// with radius r[k], its centre raised by y[k]; the points run round each
// station as the editor's new bodies do (right side top to bottom, then the
// left side bottom to top).
void body_of_revolution(acft_struct& a, int part, const float* z, const float* r, const float* y)
{
  const int S = f_body_s_DIM(0, part, 0), N = f_body_r_DIM(part, 0);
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

// Stations spread evenly over `len` feet, with the radius rising over the
// first `nose` feet and falling over the last `tail` feet to `end_r`.
void tube(acft_struct& a, int part, float len, float radius, float nose, float tail, float end_r,
          float tail_rise, float z0)
{
  const int S = f_body_s_DIM(0, part, 0);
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
  body_of_revolution(a, part, z, r, y);
}

void name_foils(acft_struct& a, int part, const char* name)
{
  C_to_C(name, a.Rafl0[part]);
  C_to_C(name, a.Rafl1[part]);
  C_to_C(name, a.Tafl0[part]);
  C_to_C(name, a.Tafl1[part]);
}

// A right-hand wing-type part; the editor mirrors it to the left.
void surface(acft_struct& a, int part, float x, float y, float z, float root, float tip,
             float semilen, float sweep, float dihedral, const char* foil)
{
  a.Xarm[part] = x;
  a.Yarm[part] = y;
  a.Zarm[part] = z;
  a.Croot[part] = root;
  a.Ctip[part] = tip;
  a.semilen_SEG[part] = semilen;
  a.sweep1[part] = a.sweep2[part] = sweep;
  a.dihed1[part] = a.dihed2[part] = dihedral;
  name_foils(a, part, foil);
}

void gear(acft_struct& a, int part, float x, float z, float leg, float tyre, float lat_retract,
          float lon_retract)
{
  a.gear_type[part] = 2;
  a.Xarm[part] = x;
  a.Yarm[part] = -8.0f;
  a.Zarm[part] = z;
  a.gear_leglen[part] = leg;
  a.gear_tirrad[part] = tyre;
  a.gear_latR[part] = lat_retract;
  a.gear_lonR[part] = lon_retract;
}

void build()
{
  setup_base_acf();
  acft_struct& a = pln[0];
  memset(a.tailnum, 0, sizeof a.tailnum);
  C_to_C("N104AV", a.tailnum);
  C_to_C("Avsuite default data", a.author);
  C_to_C("Four-engine wide-body airliner: the default aircraft, flown whenever the chosen one cannot be read.",
         a.descrip);

  a.ac_type = 0;
  a.cockpit_type = 1;   // the stock airliner panel
  a.has_stallwarn = 1;
  a.size_x = 190;
  a.size_z = 230;
  a.peX = -1.5f;
  a.peY = 6.0f;
  a.peZ = 16.0f;
  a.Vso = 115; a.Vs = 140; a.Vfe = 250; a.Vno = 340; a.Vne = 365; a.Mmo = 0.92f;
  a.Vle = 270; a.Gneg = -1.0f; a.Gpos = 2.5f;

  a.has_navlites = 1;
  a.has_lanlite1 = 1;
  a.lanlite1X = 0; a.lanlite1Y = -9; a.lanlite1Z = 26; a.lanlite_the = -4;
  a.has_fuserb1 = 1;
  a.fuserb1X = 0; a.fuserb1Y = 11; a.fuserb1Z = 120;
  a.has_taillite = 1;
  a.tailliteX = 0; a.tailliteY = 8; a.tailliteZ = 230;

  // Engines: four turbofans under the wings, outboard left first.
  a.num_engines = 4;
  a.throtmax_FWD = 1.0f;
  a.throtmax_REV = 0.5f;
  a.RSC_idlespeed_eng = 1200;
  a.RSC_mingreen_eng = 1200;
  a.RSC_maxgreen_eng = 3600;
  a.RSC_redline_eng = 3600;
  a.tmax = 58000;
  a.spooltime_jet = 5.0f;
  a.face_jet = 50.0f;   // an eight-foot fan face
  a.max_mach_eff = 0.95f;
  a.gear_rat = 1.0f;
  const float ex[4] = {-69, -40, 40, 69}, ey[4] = {-5.5f, -9.5f, -9.5f, -5.5f},
              ez[4] = {128, 106, 106, 128};
  for (int e = 0; e < 4; e++) {
    a.en_type[e] = 4;
    a.revthrust_eq[e] = 1;
    a.SFC[e] = 0.6f;
    a.Xarm[e] = ex[e];
    a.Yarm[e] = ey[e];
    a.Zarm[e] = ez[e];
    a.part_eq[37 + e] = 1;   // its nacelle
    tube(a, 37 + e, 22, 4.5f, 2, 8, 2.5f, 0, -12);
  }

  // Fuselage: 231 ft, nose at the reference, tail cone rising to the fin.
  a.fuse_cd = 0.1f;
  tube(a, 36, 231, 10.5f, 30, 70, 1.5f, 6, 0);

  // Wings, tail.  Only the right halves are entered; the editor's derived
  // data mirrors them.
  surface(a, 9, 3, -6, 98, 42, 12, 115, 35, 7, kWingFoil);
  surface(a, 17, 2, 2, 205, 30, 10, 42, 37, 7, kTailFoil);
  surface(a, 18, 0, 8, 196, 36, 14, 42, 45, 90, kTailFoil);
  a.els[9] = 6;
  for (int e = 0; e < 6; e++) {
    if (e < 4) a.flap[9][e] = 1;
    else a.ail1[9][e] = 1;
    if (e >= 1 && e <= 4) a.splr[9][e] = 1;
  }
  for (int e = 0; e < a.els[17]; e++) a.elev[17][e] = 1;
  for (int e = 0; e < a.els[18]; e++) a.rudd[18][e] = 1;

  a.ail1_crat = 0.25f; a.ail1_up = 20; a.ail1_dn = 15;
  a.elev_crat = 0.30f; a.elev_up = 25; a.elev_dn = 20;
  a.rudd_crat = 0.30f; a.rudd_lr = 25;
  a.splr_crat = 0.20f; a.splr_up = 45;
  a.flap_crat = 0.30f;
  a.flap_detents = 4;
  const float detents[5] = {0, 10, 20, 25, 30};
  for (int d = 0; d < 5; d++) a.flap_dn[d] = detents[d];
  a.flap_deftime = 20;
  a.flap_cl = 0.9f;
  a.flap_cd = 0.06f;
  a.flap_cm = -0.10f;
  a.hstb_trim_up = 4;
  a.hstb_trim_dn = 12;
  a.autosbrkEQ = 1;

  // Undercarriage: nose gear, two wing gears, two body gears.
  a.gear_retract = 1;
  gear(a, 52, 0, 25, 9, 1.8f, 0, 90);
  gear(a, 53, -18, 116, 8, 2.3f, 90, 0);
  gear(a, 54, 18, 116, 8, 2.3f, -90, 0);
  gear(a, 55, -6, 124, 8, 2.3f, 90, 0);
  gear(a, 56, 6, 124, 8, 2.3f, -90, 0);
  for (int g = 0; g < ACF_GEARS; g++) a.gear_cyc_time[g] = 10;
  a.nw_steerdeg1 = 60;
  a.nw_steerdeg2 = 8;
  a.nw_cutoff_speed = 30;
  a.roll_co = 0.025f;
  a.brake_co = 0.5f;

  // Mass and balance.
  a.cgY = -2;
  a.cgZ = 112;
  a.m_empty = 394000;
  a.m_max = 875000;
  a.m_fuel_tot = 380000;
  a.num_tanks = 3;
  a.tank_rat[0] = 0.3f; a.tank_rat[1] = 0.3f; a.tank_rat[2] = 0.4f;
  a.tank_xyz12[0][0] = -40; a.tank_xyz12[0][1] = -5; a.tank_xyz12[0][2] = 118;
  a.tank_xyz12[1][0] = 40;  a.tank_xyz12[1][1] = -5; a.tank_xyz12[1][2] = 118;
  a.tank_xyz3[0] = 0; a.tank_xyz3[1] = -7; a.tank_xyz3[2] = 108;
  a.max_press_diff = 8.9f;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    fprintf(stderr, "usage: gen_aircraft DATA_DIR\n");
    return 2;
  }
  const std::string data = std::string(argv[1]) + "/";
  std::error_code ec;
  std::filesystem::create_directories(data + kFolder, ec);
  if (ec) {
    fprintf(stderr, "gen_aircraft: cannot make %s%s: %s\n", data.c_str(), kFolder, ec.message().c_str());
    return 1;
  }

  KL_init_constants();
  plat_srand15(1);   // the new aircraft's random tail number is replaced, but keep runs alike
  snprintf(app_path, sizeof app_path, "%s", data.c_str());
  snprintf(afl_path, sizeof afl_path, "%sAirfoils/", data.c_str());
  mnw.prd = 0.05f;

  build();
  const std::string path = data + kFolder + "/" + kFile;
  snprintf(pset.plane_name[0], KL_STR, "%s", kFile);
  snprintf(pset.plane_path[0], KL_STR, "%s", path.c_str());
  // The editor refreshes its derived data every frame; the resting attitude
  // on the gear settles in small steps.
  for (int i = 0; i < 400; i++) update_plane_specs();

  // Checked as the simulator checks it: a default aircraft that fails the
  // design check ends this run with the check's alert.
  if (!check_acf(0)) return 1;
  if (!write_acf(0)) {
    fprintf(stderr, "gen_aircraft: could not write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
