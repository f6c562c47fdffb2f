// INITGEN_flt.cpp -- the flight start of the user's aircraft: the start
// airport from the settings, the placement by start code and kind, the
// clearing of the flight and the switches every flight begins with.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "INLINE.h"
#include "INTEG.h"
#include "KL_DATAOUT.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "KL_TYPES_block.h"
#include "Kl_MNW.h"
#include "SCN_START.h"
#include "glue.h"

// Metres of air under the gear below which a start counts as on the ground.
constexpr float kTrimClearance = 3;

static int planet_index() { return mnw.planet == 1 ? 1 : 0; }

static bool runway_ok(int r) { return r >= 0 && r <= rwy_wrl_max && r < RWY_WRL_CAP; }
static bool airport_ok(int a) { return a >= 0 && a <= apt_wrl_max && a < APT_WRL_CAP; }

// ===========================================================================
// Start airport from the settings
// ===========================================================================

void get_basic_specs_with_apt_ID()
{
  // The last airport whose identifier begins with the four characters wins;
  // with none the previous choice stays.
  for (int i = 0; i <= apt_wrl_max && i < APT_WRL_CAP; i++)
    if (strncmp(apt_id[i], msc.apt_id_str, 4) == 0) msc.loc_apt_wrl = i;
  float lat, lon, psi;
  initnav_start_point(&lat, &lon, &psi);   // an empty database starts here
  if (airport_ok(msc.loc_apt_wrl)) {
    msc.loc_rwy_wrl = apt_lo_ind[msc.loc_apt_wrl];
    if (runway_ok(msc.loc_rwy_wrl)) {
      lat = rwy_lat[msc.loc_rwy_wrl];
      lon = rwy_lon[msc.loc_rwy_wrl];
    }
  }
  flt[0].lat = lat;
  flt[0].lon = lon;
  const int p = planet_index();
  env.lat_sou = (float)intround(lat - lat_secs_os[p]);
  env.lon_wes = (float)intround(lon - lon_secs_os[p]);
}

// ===========================================================================
// Flight start
// ===========================================================================

namespace {

// The placement the start works on before the flight state is cleared.
struct start_pos {
  double x, y, z;
  float psi, the, v;
};

void take_position(const start_pos& s)
{
  flit_struct& f = flt[0];
  f.x = (float)s.x;
  f.y = (float)s.y;
  f.z = (float)s.z;
  f.double_x = s.x;
  f.double_y = s.y;
  f.double_z = s.z;
  f.psi = s.psi;
  f.the = s.the;
  f.v = s.v;
}

start_pos current_position()
{
  const flit_struct& f = flt[0];
  return {f.double_x, f.double_y, f.double_z, f.psi, f.the, f.v};
}

float engine_speed(float thro, float idle, float red)
{
  const float lo = fminf(idle, red), hi = fmaxf(idle, red);
  return fltlim(idle + sqrtf(fmaxf(thro, 0)) * (red - idle), lo, hi);
}

// The velocity v along psi, level where the aircraft is, in the region's
// frame: the grid turns against true north away from the region's centre
// and the surface curves away from the reference plane.
void start_velocity(flit_struct& f, float v, float psi)
{
  const int p = planet_index();
  const float lat_sou = env.lat_sou, lon_wes = env.lon_wes;
  double lat, lon, el;
  latlonel_with_xyz_d(&lat, &lon, &el, f.double_x, f.double_y, f.double_z);
  // A reference at the aircraft itself.
  env.lat_sou = (float)(lat - lat_secs_os[p]);
  env.lon_wes = (float)(lon - lon_secs_os[p]);
  const double r = psi * con.degtorad;
  // Both ends of the vector go through the same moved reference, so what
  // the reference misses of the aircraft's exact place cancels out.
  double la0, lo0, el0, la2, lo2, el2;
  latlonel_with_xyz_d(&la0, &lo0, &el0, 0, el, 0);
  latlonel_with_xyz_d(&la2, &lo2, &el2, v * sin(r), el, -v * cos(r));
  env.lat_sou = (float)intround(lat_sou);
  env.lon_wes = (float)intround(lon_wes);
  double x0, y0, z0, x2, y2, z2;
  xyz_with_latlonel_d(&x0, &y0, &z0, la0, lo0, el0);
  xyz_with_latlonel_d(&x2, &y2, &z2, la2, lo2, el2);
  f.vx = (float)(x2 - x0);
  f.vy = (float)(y2 - y0);
  f.vz = (float)(z2 - z0);
}

// No landing gear of any kind, and a water rudder: a floatplane.
bool floats_without_wheels(const acft_struct& a)
{
  for (int g = 52; g <= 56; g++)
    if (a.gear_type[g] != 0) return false;
  return a.water_rud_area > 0;
}

// The switches, engines, gear, lights and modes every flight begins with.
// A start in the air is one under way whatever its speed: engines running,
// retractable gear up, brakes off (a hover placed by the map, a stall).
void common_reset(int code, bool aloft)
{
  const bool moving = flt[0].v > 1 || aloft;
  flit_struct& f = flt[0];
  acft_struct& a = pln[0];
  for (int i = 0; i < FAILURES; i++) f.fail_tm_v[i] = 100;

  // Gear.
  if (!a.gear_retract) set.gear_handle = 1;
  else set.gear_handle = ((!moving && code != 1505 && code != 1405) || code == 1404) ? 1 : 0;
  const bool down = set.gear_handle != 0;
  for (int g = 52; g <= 56; g++) {
    a.gear_deploy[g] = (float)set.gear_handle;
    a.gear_latN[g] = down ? a.gear_latE[g] : a.gear_latR[g];
    a.gear_lonN[g] = down ? a.gear_lonE[g] : a.gear_lonR[g];
    a.gear_axiN[g] = down ? a.gear_axiE[g] : a.gear_axiR[g];
  }

  // Engines.
  const int running = (set.start_running || moving) ? 1 : 0;
  for (int e = 0; e < ACF_ENGINES; e++) {
    set.battery = set.avionics = running;
    set.generator[e] = set.inverter[e] = running;
    set.fuel_pump[e] = (running && set.fuelpump_EQ) ? 1 : 0;
    set.idle_speed[e] = 1;
    set.fadec_on[e] = (a.en_type[0] <= 3 && a.prop_type[0] == 3) ? 1 : 0;
    set.ignition[e] = running ? 3 : 0;
    set.igniter[e] = 1;
    f.ENGN_running[e] = running;
    f.ENGN_thro[e] = moving ? 0.75f : 0.0f;   // start state, written as it stands
    f.ENGN_mixt[e] = running ? 1.0f : 0.0f;
    f.ENGN_prop[e] = a.RSC_redline_prp;
    f.POINT_pitch_deg[e] = a.min_pitch[e];
    f.ENGN_tacrad[e] = engine_speed(f.ENGN_thro[e], a.RSC_idlespeed_eng, a.RSC_redline_eng);
    f.POINT_tacrad[e] = engine_speed(f.ENGN_thro[e], a.RSC_idlespeed_prp, a.RSC_redline_prp);
    f.ENGN_N1_[e] = a.en_type[e] == 5 ? 20.0f : 50.0f;
    f.ENGN_bat_volt[e] = 1;
    f.ENGN_propmode[e] = 1;
    if (a.ac_type == 1) {
      f.ENGN_tacrad[e] = a.RSC_redline_eng;
      f.POINT_tacrad[0] = a.RSC_redline_prp;
    }
    if (a.ac_type == 2) f.POINT_tacrad[1] = a.RSC_redline_prp * 0.1f;
    if (!running && !moving) f.ENGN_tacrad[e] = f.POINT_tacrad[e] = f.ENGN_N1_[e] = 0;
  }

  // Brakes, lights and aids.
  f.parkbrake = (!moving || code == 1404) ? 1.0f : 0.0f;
  f.str_lite = f.lan_lite = 0;
  f.nav_lite = f.bea_lite = running;
  set.HUD_on = set.yaw_damper_on = running;
  set.auto_brake_lvl = 1;
  set.auto_feather_mode = 1;
  set.art_stab_on = 1;
  set.clutch_trq_engaged = 1;
  set.jato_on = set.arrest_gear = set.chute_on = set.anti_ice_on = set.prop_sync_on = 0;
  set.pre_rotating = set.pre_rotate_level = 0;
  env.over_carr = env.over_frig = 0;

  // Position derivatives and the start velocity.
  float lat, lon, h;
  latlonel_with_xyz(&lat, &lon, &h, f.double_x, f.double_y, f.double_z);
  f.lat = lat;
  f.lon = lon;
  f.h = f.h_ind = h;
  start_velocity(f, f.v, f.psi);
  if (code == 1607) f.vy = -561.7f * con.fttomtrs;

  for (int k = 0; k < 2; k++) {
    env.jet_line[k][0] = env.tow_line[k][0] = f.x;
    env.jet_line[k][1] = env.tow_line[k][1] = f.y;
    env.jet_line[k][2] = env.tow_line[k][2] = f.z;
  }
  f.jato_left = a.jato_dur;
  atm.crtsig = 1;
  if (code >= 1607 && code <= 1610) {
    f.m_fixed = 1000;
    f.m_jettison = 0;
  }
  // Vectored thrust stands vertical for a start at rest.  The cant is the
  // flight state's current one; the aircraft's design value stays.
  if (a.vectEQ)
    for (int e = 0; e < ACF_ENGINES; e++)
      if (a.en_type[e] != 8) f.vectrqst = f.vertcant[e] = f.v < 1 ? 90.0f : 0.0f;

  set.ah_bar = 0;
  set.cockpit_light = 1;
  mnw.cntr = 0;
  msc.init_time = 0;
  mnw.net_time = 0;
  mnw.YK_ptch = mnw.YK_roll = mnw.YK_hdng = 0;
  f.displace_rat = 1;
  rel.hyd_rat = 1;
  set.fuel_tank_sel = 4;
  set.fuel_tank_xfr = 0;
  set.ecam_warning = 0;
  set.dumping_fuel = 0;
  set.map_is_map = 1;
  msc.stab_ptch_test = msc.stab_hdng_test = 0;
  set.bom_armed = set.mis_armed = set.roc_armed = set.gun_armed = 0;
  set.bleed_air_on = 0;
  set.cabin_alt_set_mtr = 0;
  set.cabin_vvi_set_msc = 500.0f * con.fttomtrs / 60.0f;
  // The dialogue starts over: menu closed, no plan, no vectors, no ball call.
  atc = atcstruct{};
  fpl = flightplanstruct{};
  for (int i = 0; i < 8; i++) net.getting_loc[i] = 0;

  for (int i = 0; i < FMS_ENTRIES; i++) {
    nav.fms_type[i] = 0;
    snprintf(nav.fms_idstr[i], sizeof nav.fms_idstr[i], "%s", "     ");
    nav.fms_altstr[i][0] = 0;
    nav.fms_lat[i] = nav.fms_lon[i] = 0;
  }
  nav.fms_disp_index = 0;

  f.jett_len = 40.0f * con.fttomtrs;
  memset(scn.cont_inited, 0, sizeof scn.cont_inited);
  set.master_accept_working = set.master_caution_working = 1;
  nav.marker_audio_working = nav.gear_audio_working = 1;
  fpl.ifr = fpl.mr = 1;
  snprintf(fpl.dep_id_str, sizeof fpl.dep_id_str, "%s", "KMMM");
  snprintf(fpl.arr_id_str, sizeof fpl.arr_id_str, "%s", "KMMM");
  // The call sign: the aircraft file's name without its extension, up to
  // the first blank.
  char* cs = atc.callsign_for_us;
  snprintf(cs, KL_STR, "%s", set.plane_name[0]);
  const size_t n = strlen(cs);
  cs[n >= 4 ? n - 4 : 0] = 0;
  for (int i = 0; i < KL_STR && cs[i]; i++)
    if (cs[i] == ' ') cs[i] = 0;

  set.fd_mode = 2;
  set.mode_spd = set.mode_hdg = set.mode_alt = AP_OFF;
  set.mode_back = 0;
  set.mode_nav12 = AP_NAV1;
  set.al_hold = set.vv_hold = set.km_hold = 0;
  nav.DMEsel = 0;
}

// A situation or movie brings back its own switches.
void situation_restore()
{
  flit_struct& f = flt[0];
  acft_struct& a = pln[0];
  set.mode_spd = set.cus_mode_spd;
  set.mode_hdg = set.cus_mode_hdg;
  set.mode_alt = set.cus_mode_alt;
  set.mode_back = set.cus_mode_back;
  set.mode_nav12 = set.cus_mode_nav12;
  set.al_hold = set.cus_al_hold;
  set.vv_hold = set.cus_vv_hold;
  set.km_hold = set.cus_km_hold;
  set.battery = set.cus_battery;
  set.avionics = set.cus_avionics;
  set.gear_handle = set.cus_gear_handle;
  for (int g = 52; g <= 56; g++) a.gear_deploy[g] = (float)set.cus_gear_handle;
  set.fuel_tank_sel = set.cus_fuel_tank_sel;
  f.flaprat = set.cus_flap;
  f.flaprqst = set.cus_flaprqst;
  f.elv_trim = set.cus_elv_trim;
  f.ail_trim = set.cus_ail_trim;
  f.rud_trim = set.cus_rud_trim;
  for (int t = 0; t < 3; t++) f.m_fuel[t] = set.cus_m_fuel[t];
  f.m_jettison = set.cus_m_jettison;
  f.m_fixed = set.cus_m_fixed;
  for (int e = 0; e < ACF_ENGINES; e++) {
    set.ignition[e] = set.cus_ignition[e];
    f.ENGN_thro[e] = set.cus_thro[e];   // restored as saved, not through the stop
    f.ENGN_prop[e] = set.cus_prop[e];
    f.POINT_pitch_deg[e] = set.cus_proppitch[e];
    f.ENGN_mixt[e] = set.cus_mixt[e];
    f.ENGN_tacrad[e] = f.POINT_tacrad[e] = set.cus_tac[e];
  }
  for (int i = 0; i < FAILURES; i++) {
    f.fail_stat[i] = set.cus_fail_stat[i];
    f.fail_tm_v[i] = set.cus_fail_tm_v[i];
  }
}

// A start inside a shift band of the region's edge moves the region (a
// tile at a time, as its first frames would), so that a start in the air is
// trimmed in the frame it is flown in: the frame's up turns at a shift, and
// a trim found before the turn flies off its path after it.
void start_in_its_tiles()
{
  flit_struct& f = flt[0];
  for (int k = 0; k < 2; k++) {
    const float sou = env.lat_sou, wes = env.lon_wes;
    check_for_shift(f.lat, f.lon);
    if (env.lat_sou == sou && env.lon_wes == wes) break;
  }
  float svx, svy, svz;
  env.local_y_cg = find_local_y(f.x, f.z, &svx, &svy, &svz, &f.i, &f.j, 0, "init flt min altitude") +
                   pln[0].h_eqlbm;
  env.local_y_vp = env.local_y_cg;
}

}  // namespace

void init_flt_0(int code, int kind)
{
  const int asked = code;
  const int pl = planet_index();
  flit_struct& f = flt[0];
  acft_struct& a = pln[0];

  // 1. A refused start changes nothing.
  if (special_start_refused(code)) return;

  // 2. The region centred on the start runway before anything is placed.
  if (code == 208 && runway_ok(msc.loc_rwy_wrl)) {
    const int r = msc.loc_rwy_wrl;
    check_for_shift(rwy_lat[r], rwy_lon[r]);
    check_for_shift(rwy_lat[r], rwy_lon[r]);
  }

  // 3. Carrier recentring, draw options, the aircraft files.
  special_start_prepare(code);

  // 4. No tow or winch under way; no object under the aircraft.
  set.tow_inprog = set.win_inprog = 0;
  env.over_obs = 0;
  env.obj_y_top = -9999;
  special_start_flags(&code, &kind);

  // 5. Slot 1 of the formation, refuelling and carriage starts, unless a
  // network peer drives it.
  if (!start_network_driven()) special_start_slot1(code);

  start_pos s = current_position();

  // 6. A custom position.
  if (code == 103 || code == 402) {
    xyz_with_latlonel_d(&s.x, &s.y, &s.z, set.cus_lat, set.cus_lon, set.cus_alt);
    s.psi = set.cus_psi;
    s.the = 0;
    s.v = set.cus_v;
  }
  take_position(s);

  // 7. The nearest runway of a surface becomes a runway start.
  special_start_runway(&code, &kind);

  // 8.
  set.cat_waiting = set.cat_inprog = set.wired = 0;

  // An aircraft that floats and has no wheels starts its runway and ramp
  // starts on the water of the region, as the water start puts it, when
  // the region has any; without, on its 3 nm final.
  if (code == 208 && (kind == 200 || kind == 201) && floats_without_wheels(a) && special_start_water_near())
    code = 1405;

  // 9. Ships, water, formation, tanker, carriage, fire, helipad, shuttle.
  special_place sp;
  const int placed = special_start_place(code, &sp);
  if (placed < 0) return;
  if (placed > 0) {
    s = {sp.x, sp.y, sp.z, sp.psi, sp.the, sp.v};
    take_position(s);
  }

  // 10. The runway heading in the local grid.
  const int r = msc.loc_rwy_wrl;
  const bool have_rwy = runway_ok(r);
  float H = 0;
  if (have_rwy) {
    H = rwy_hdng[r];
    if (msc.backwards) H = fltwrap(H + 180, 0, 360);
    H += z_north_os(rwy_lat[r], rwy_lon[r]);
  }

  // 11. The airport start by kind.
  if (code == 208) {
    if (kind == 201 && a.gear_type[52] == 0) kind = 202;
    float lat0, lon0, ph = 0;
    double elev = a.h_eqlbm;
    if (have_rwy) {
      const int ap = airport_ok(msc.loc_apt_wrl) ? msc.loc_apt_wrl : -1;
      const bool ramp = kind == 200 && ap >= 0;
      lat0 = ramp ? apt_sta_lat[ap] : rwy_lat[r];
      lon0 = ramp ? apt_sta_lon[ap] : rwy_lon[r];
      if (ap >= 0) elev += apt_h[ap];
    } else {
      // No runway in the database: the start point, at sea level.
      initnav_start_point(&lat0, &lon0, &ph);
      H = ph + z_north_os(lat0, lon0);
    }
    xyz_with_latlonel_d(&s.x, &s.y, &s.z, lat0, lon0, elev);
    // The aircraft starts standing on a surface at the start elevation (an
    // airport's; without one it stands on the ground).
    env.over_obs = have_rwy ? 1 : 0;
    const float sH = sinf(H * con.degtorad), cH = cosf(H * con.degtorad);
    if (kind >= 201 && kind <= 203) {
      const double back = have_rwy ? (rwy_len[r] - 20) * 0.5 : 0;
      s.x -= back * sH;
      s.z += back * cH;
      s.psi = H;
    }
    // That surface lies at the start elevation where the aircraft touches
    // it (the ramp, the threshold), not where the runway's centre is: the
    // local frame's level falls away from the region's centre, by metres
    // over a runway's half length.
    {
      double la, lo, el, tx, ty, tz;
      latlonel_with_xyz_d(&la, &lo, &el, s.x, s.y, s.z);
      xyz_with_latlonel_d(&tx, &ty, &tz, la, lo, elev);
      env.obj_y_top = (float)(ty - a.h_eqlbm);
    }
    if (kind == 200) {
      s.psi = airport_ok(msc.loc_apt_wrl) ? apt_sta_psi[msc.loc_apt_wrl] : H;
      s.the = a.the_eqlbm;
      s.v = 0;
    }
    if (kind == 201) {
      set.winlen = 2000;
      set.winxyz[0] = (float)(s.x + 2000 * sH);
      set.winxyz[1] = (float)s.y;
      set.winxyz[2] = (float)(s.z - 2000 * cH);
      s.the = a.the_eqlbm;
      s.v = 0;
    }
    if (kind == 202 || kind == 203) {
      const double D = (kind == 202 ? 3.0 : 10.0) * con.nmtomtrs;
      const double G = (a.num_engines > 0 ? 3.0 : 6.0) * con.degtorad;
      const double p = s.psi * con.degtorad;
      s.x -= D * sin(p);
      s.y += D * sin(G);
      s.z += D * cos(p);
      s.the = 0;
      s.v = a.est_Vs * 1.2f * (pl == 1 ? 3.0f : 1.0f);
    }
    if (kind == 200 || kind == 201) {
      // Back onto the curved surface after the offset.
      double la, lo, el;
      latlonel_with_xyz_d(&la, &lo, &el, s.x, s.y, s.z);
      xyz_with_latlonel_d(&s.x, &s.y, &s.z, la, lo, elev);
    }
    take_position(s);
  }

  // 12. The tow plane ahead on the runway.
  if (asked == 1501 && !start_network_driven()) special_start_tow(H, s.x, s.y, s.z);

  // 13. A clean flight state: only the placement and the loads stay.
  {
    const float v = f.v, psi = f.psi, the = f.the, m_fixed = f.m_fixed;
    const double x = f.double_x, y = f.double_y, z = f.double_z;
    float m_fuel[ACF_TANKS];
    memcpy(m_fuel, f.m_fuel, sizeof m_fuel);
    clear_block(&f, sizeof f);
    if (asked != 106) clear_block(&pat, sizeof pat);
    clear_block(&atc, sizeof atc);
    clear_block(&fpl, sizeof fpl);
    f.v = v;
    f.psi = fltwrap(psi, 0, 360);
    f.the = the;
    f.m_fixed = m_fixed;
    memcpy(f.m_fuel, m_fuel, sizeof m_fuel);
    f.double_x = x;
    f.double_y = y;
    f.double_z = z;
    f.x = (float)x;
    f.y = (float)y;
    f.z = (float)z;
  }

  // 14. Never below the ground.
  float svx, svy, svz;
  env.local_y_cg = find_local_y(f.x, f.z, &svx, &svy, &svz, &f.i, &f.j, 0, "init flt min altitude") +
                   a.h_eqlbm;
  env.local_y_vp = env.local_y_cg;
  if (f.y < env.local_y_cg) {
    f.y = env.local_y_cg;
    f.double_y = f.y;
  }
  // Ground above the airport's surface carries the aircraft where it stands.
  if (env.over_obs && env.obj_y_top < env.local_y_cg - a.h_eqlbm) env.obj_y_top = env.local_y_cg - a.h_eqlbm;

  // 15. Switches, then what a situation brings back, and the first view.
  // Aloft: clear of the ground and of the surface an airport start stands on.
  const float surface = env.over_obs ? fmaxf(env.local_y_cg, env.obj_y_top + a.h_eqlbm) : env.local_y_cg;
  const bool aloft = f.y - surface > kTrimClearance;
  common_reset(asked, aloft);
  if (asked == 103 || asked == 106) situation_restore();
  set_dataoutput_params();
  if (asked == 1602) speakstring("Frigate I L S is on 1 0 8 point 1 0.");
  init_quaternion(f.the, f.psi, f.phi, f.q);
  // The air angles and the rate prediction of the first step start from
  // this state, not the last flight's.
  integ_air_angles(0);
  set_vel_flight_restart();
  // A start in the air begins trimmed; one on a deck, a catapult, a wing or
  // the water, a re-entry, or a situation with its own trims does not.
  const bool own_trim = asked == 103 || asked == 106 || asked == 1404 || asked == 1405 || asked == 1505 ||
                        (asked >= 1607 && asked <= 1609);
  if (aloft && !own_trim) {
    start_in_its_tiles();
    trim_air_start();
  }
  APPLICATION_handlemenu(a.m_max < 100 * con.lbstokgs ? 615 : 600);
  AVPEventHook(4, mnw.elapsed_time, 0, 0, 0);
}
