// INITGEN.cpp -- general initialisation, the world textures and the flight
// start of the user's aircraft.
#include "INITGEN.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLTCALC.h"
#include "FUNCT.h"
#include "GENWRLD.h"
#include "INITNAV.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "INTEG.h"
#include "KL_DRPLANE.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "KL_TYPES_obj.h"
#include "Kl_MNW.h"
#include "glue/glue.h"
#include "platform.h"

// Stand-in until the general initialisation is written: standard weather
// (29.92 inHg, 15 deg C, no cloud, no wind, 40 km visibility), the
// altimeter set to it, the aircraft's power and lights switched on and the
// other aircraft shown, the sound device opened; the keys file and the
// radio chatter are not read yet.
void init_gen()
{
  // Without a device the program runs silent.
  mnw.sound_avail = init_sound();
  atm.sea_press_HG = 29.92f;
  atm.temp_sea_C = 15;
  atm.dewp_sea_C = 5;
  atm.vis_rep = 40000;
  atm.cld_type[0] = atm.cld_type[1] = 0;
  atm.base_h_MSL[0] = 2000;
  atm.tops_h_MSL[0] = 2500;
  atm.base_h_MSL[1] = 6000;
  atm.tops_h_MSL[1] = 6500;
  for (int i = 0; i < 3; i++) atm.altwnd[i] = 1000.0f + 3000.0f * i;
  nav.sea_press_HG = 29.92f;
  set.battery = set.avionics = 1;
  set.drawacf = 1;
  scn.FOV = 70;
  msc.log_index = -1;
  reset_object_tables();   // object definitions live from here to the end of the run
  // The frame loop refines its estimate of the frame time from here; a run
  // with a fixed frame time starts on it.
  mnw.prd = plat_opt.fixed_dt > 0 ? (float)plat_opt.fixed_dt : 0.02f;
}

// Stand-in until the world textures are loaded: nothing to load yet.
void texture_update() {}

// Stand-in until the flight start is written: every airport starts at the
// one start point of initnav_start_point.
void get_basic_specs_with_apt_ID()
{
  snprintf(msc.apt_id_str, sizeof msc.apt_id_str, "%.4s", set.def_apt_idst);
  msc.loc_apt_wrl = 0;
  msc.loc_rwy_wrl = 0;
  // The region is loaded around the start point: its corner is the one
  // whose centre tile holds it.
  float lat, lon, psi;
  initnav_start_point(&lat, &lon, &psi);
  flt[0].lat = lat;
  flt[0].lon = lon;
  const int p = mnw.planet == 1 ? 1 : 0;
  env.lat_sou = (float)intround(lat - lat_secs_os[p]);
  env.lon_wes = (float)intround(lon - lon_secs_os[p]);
}

// Stand-in until the flight start is written.  The ground contact has no
// model yet, so the runway and the ramp starts both put the aircraft in the
// air START_HEIGHT metres above the start point, wings level along the
// runway heading at 1.4 times its estimated stall speed, flying a plain
// flight: no dump, no test, no line, no carriage.
void init_flt_0(int, int)
{
  float lat, lon, psi;
  initnav_start_point(&lat, &lon, &psi);
  flit_struct& f = flt[0];
  double x, y, z;
  xyz_with_latlonel_d(&x, &y, &z, lat, lon, 0.0);
  float svx, svy, svz;
  f.i = f.j = 0;
  const float ground = find_local_y((float)x, (float)z, &svx, &svy, &svz, &f.i, &f.j, 1, "init_flt_0");
  f.double_x = x;
  f.double_y = ground + START_HEIGHT;
  f.double_z = z;
  f.x = (float)f.double_x;
  f.y = (float)f.double_y;
  f.z = (float)f.double_z;
  f.the = 2;
  f.psi = psi;
  f.phi = 0;
  init_quaternion(f.the, f.psi, f.phi, f.q);
  const float v = 1.4f * pln[0].est_Vs;
  f.vx = v * sinf(psi * con.degtorad);
  f.vy = 0;
  f.vz = -v * cosf(psi * con.degtorad);
  f.P = f.Q = f.R = 0;
  f.Prad = f.Qrad = f.Rrad = 0;
  f.FC_ptch = f.FC_roll = f.FC_hdng = 0;
  for (int e = 0; e < ACF_ENGINES; e++) {
    f.ENGN_thro[e] = 0.5f;
    f.ENGN_prop[e] = 1;
    f.ENGN_mixt[e] = 1;
    f.ENGN_propmode[e] = 1;
    f.ENGN_running[e] = 1;
  }
  set.gear_handle = 0;
  set.clutch_trq_engaged = 1;   // a flight starts with the rotor clutch in
  set.incarriage = set.wired = 0;
  set.tow_waiting = set.tow_inprog = set.win_waiting = set.win_inprog = 0;
  set.cat_waiting = set.cat_inprog = 0;
  msc.init_time = 0;
  update_world_cycle();
  update_def_angles(0);
  integ_air_angles(0);
  f.v = v;
  f.v_ind = fmaxf(f.vz_air_on_acf, 0) * sqrtf(fmaxf(atm.crtsig, 0)) * con.msctokts;
  set_vel_flight_restart();
  AVPEventHook(4, mnw.elapsed_time, 0, 0, 0);
}
