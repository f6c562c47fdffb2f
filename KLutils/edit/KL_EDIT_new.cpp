// KL_EDIT_new.cpp -- the new aircraft and the empty weapon stations the
// editor starts from: a small single-engine aircraft with a fuselage, a
// tricycle undercarriage, standard airfoils and an empty panel.  The derived
// data (update_plane_specs) completes it.
#include <cmath>
#include <cstring>

#include "KL_BIG_FUN.h"
#include "KL_DRPLANE.h"
#include "KL_EDIT.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"

// Every station of the grid a circle of radius 2 ft, station k at Z = k ft.
static void round_body(acft_struct& a, int part, int S, int N)
{
  const float two_pi = 6.28318530718f;
  a.body_r[part] = 2.0f;
  for (int k = 0; k < S && k < ACF_STATIONS; k++)
    for (int j = 0; j < N && j < ACF_STATION_PTS; j++) {
      float phi = j < N / 2 ? two_pi * j / (N - 2) : two_pi * (j - 1) / (N - 2);
      a.body_X[part][k][j] = 2.0f * sinf(phi);
      a.body_Y[part][k][j] = 2.0f * cosf(phi);
      a.body_Z[part][k][j] = (float)k;
    }
}

static void name_foils(acft_struct& a, int part, const char* name)
{
  C_to_C(name, a.Rafl0[part]);
  C_to_C(name, a.Rafl1[part]);
  C_to_C(name, a.Tafl0[part]);
  C_to_C(name, a.Tafl1[part]);
}

void setup_base_acf()
{
  pset.acf_mod = 0;
  pset.wpn_mod = 0;
  memset(pset.plane_name, 0, sizeof pset.plane_name);
  memset(pset.plane_path, 0, sizeof pset.plane_path);

  const int32_t keep_type = pln[0].ac_type;
  memset(pln, 0, sizeof pln);
  acft_struct& a = pln[0];
  a.ac_type = keep_type;
  a.is_APL = 0;

  a.tailnum[0] = 'N';
  for (int i = 1; i <= 3; i++) a.tailnum[i] = code_to_char(intrand(1, 10));
  for (int i = 4; i <= 5; i++) a.tailnum[i] = code_to_char(intrand(11, 36));
  a.tailnum[6] = 0;

  a.asi_kts = 1;
  a.HUD_type = 0;
  a.HUD_cntrx = 512;
  a.HUD_cntry = 555;
  a.HUD_delx = 240;
  a.HUD_dely = 110;
  a.yawstringx = 512;
  a.yawstringy = 431;
  a.num_engines = 1;
  a.throtmax_FWD = 1.0f;
  a.throtmax_REV = 1.0f;
  a.gear_rat = 1.0f;
  a.max_mach_eff = 0.85f;
  a.spooltime_jet = 1.0f;
  a.jato_sfc = 5.0f;
  a.con_smooth = 1;
  a.flap_detents = 3;
  for (int g = 52; g <= 54; g++) a.gear_type[g] = 2;   // nose wheel and two mains
  for (int g = 0; g < ACF_GEARS; g++) a.gear_cyc_time[g] = 3.0f;
  a.gear_door_size = 3.0f;
  a.ail2vmax = 9999;
  a.part_eq[36] = 1;
  for (int i = 0; i < ACF_WING_PARTS; i++) a.els[i] = i < 8 ? 10 : i < 16 ? 6 : i < 20 ? 4 : 1;
  for (int i = 18; i <= 35; i++) a.dihed1[i] = 90;
  for (int e = 0; e < ACF_ENGINES; e++) {
    a.num_blades[e] = 2;
    a.des_kts_prp[e] = 600;
    a.SFC[e] = 0.5f;
  }
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) a.ins_type[s] = -1;

  // A small single-engine aircraft that passes the design check the save
  // runs: a piston engine and its propeller, masses, fuel in one tank, a
  // never-exceed speed, and a tricycle gear standing clear of the centre
  // of gravity.
  a.pmax = 180;
  a.mpmax = 29.92f;
  a.RSC_idlespeed_eng = 600;
  a.RSC_redline_eng = 2700;
  a.RSC_mingreen_eng = 2000;
  a.RSC_maxgreen_eng = 2700;
  a.des_rpm_prp[0] = 2500;
  a.des_kts_acf[0] = 110;
  a.rotor_mi_rat = 1;
  a.semilen_SEG[0] = 3;
  a.Croot[0] = 0.6f;
  a.Ctip[0] = 0.3f;
  a.m_empty = 1500;
  a.m_max = 2500;
  a.m_fuel_tot = 300;
  a.num_tanks = 1;
  a.tank_rat[0] = 1;
  a.Vne = 160;
  for (int g = 52; g <= 54; g++) {
    a.gear_leglen[g] = 3;
    a.gear_tirrad[g] = 0.7f;
    a.Yarm[g] = -2;
  }
  a.Zarm[53] = a.Zarm[54] = 9;
  a.Xarm[53] = -4;
  a.Xarm[54] = 4;

  for (int part = 0; part < ACF_PARTS; part++) {
    int S = f_body_s_DIM(0, part, 0), N = f_body_r_DIM(part, 0);
    if (S > 0 && N > 2) round_body(a, part, S, N);
  }

  for (int i = 0; i < ACF_WING_PARTS; i++)
    name_foils(a, i, i < 8 ? "Clark-Y (good propeller).afl"
                    : i < 16 ? "NACA 2412 (popular).afl"
                             : "NACA 0009 (symmetrical).afl");

  for (int d = 0; d < ACF_GEAR_DOORS; d++) {
    static const float corner[4][3] = {{0, 0, -0.5f}, {0, -1, -0.5f}, {0, -1, 0.5f}, {0, 0, 0.5f}};
    memcpy(a.gear_door_geo[d], corner, sizeof corner);
  }

  flt[0].x = 0;
  flt[0].y = 0;
  flt[0].z = -10;
  flt[0].the = 0;
  flt[0].psi = 250;
  flt[0].phi = -30;

  load_plane_geo(1, 0, 0, 0);
  for (int s = 0; s < WPN_STATIONS; s++) setup_base_wpn(s);
}

void setup_base_wpn(int s)
{
  if (s < 0 || s >= WPN_STATIONS) return;
  if (s == 24) memset(pset.weapn_name, 0, sizeof pset.weapn_name);
  wepn_struct& w = wpn[0][s];
  memset(&w, 0, sizeof w);
  for (int k = 0; k < WPN_FIN_SETS; k++) C_to_C("NACA 0009 (symmetrical).afl", w.mis_afl[k]);
  round_body(pln[0], 8 + s, 12, 18);
}
