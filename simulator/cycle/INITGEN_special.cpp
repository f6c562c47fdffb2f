// INITGEN_special.cpp -- the scenario starts of the flight start: grass
// strips, ships, water, formation, tow, refuelling, carriage, fire,
// helipads and the shuttle return.
//
// The flight start runs these steps at fixed points of its order; each
// leaves the user's aircraft, slot 1 and the start's flags as its scenario
// needs.  A start that finds no ship, water, fire or helipad alerts and
// changes nothing of the position.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "INITPLN.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_nav.h"
#include "KL_TYPES_obj.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "SCN_START.h"
#include "platform.h"

int start_network_driven() { return net.use_ip[0] && net.con_result == 2; }

namespace {

float rnd_span(float lo, float hi) { return (float)rand15() * (hi - lo) / 32767.0f + lo; }

void alert(const char* l1, const char* l2, const char* l3 = "", const char* l4 = "")
{
  MACIBM_alert(0, l1, l2, l3, l4, 15);
}

int planet() { return mnw.planet == 1 ? 1 : 0; }

// Copies at most KL_STR - 1 bytes and always terminates.
void put_text(char* dst, const char* src)
{
  const size_t n = strnlen(src, KL_STR - 1);
  memmove(dst, src, n);
  dst[n] = 0;
}

// Sets slot s to the aircraft at `rel` below the program folder.  A file
// that is not there is named in an alert; the user's slot then keeps its
// own aircraft (the start goes on with it), another slot goes through the
// loader's own alert and fall-back to the default aircraft.  1 when the
// slot's names were set.
int set_start_plane(int s, const char* rel, const char* name)
{
  char path[KL_STR];
  if (strlen(app_path) + strlen(rel) >= KL_STR) return 0;
  C_plus_C(app_path, rel, path);
  if (s == 0) {
    const std::string native = plat_native_path(path);
    FILE* f = plat_fopen_read(native);
    if (!f) {
      alert("I could not find the following aircraft:", native.c_str(),
            "It belongs in the 'Aircraft' folder for this start.",
            "You will keep flying your own plane instead.");
      return 0;
    }
    fclose(f);
  }
  put_text(set.plane_path[s], path);
  put_text(set.plane_name[s], name);
  return 1;
}

// The aircraft the special starts fly, from the default data: the orbiter
// of the re-entry starts in the user's slot; the tow plane of the aero-tow,
// the tanker of the refuelling and the carrier aircraft of the drop in
// slot 1.  Paths below the program folder, ':' between folders.
const start_plane kStartPlanes[] = {
    {1607, 1610, 0, "Aircraft:Spacecraft:Winged Orbiter:Orbiter.acf", "Orbiter.acf"},
    {1501, 1501, 1, "Aircraft:General Aviation:Tow Plane:Towplane.acf", "Towplane.acf"},
    {1503, 1504, 1, "Aircraft:Heavy Metal:Tanker:Tanker.acf", "Tanker.acf"},
    {1505, 1505, 1, "Aircraft:Heavy Metal:Carrier Jet:Carrier.acf", "Carrier.acf"},
};

bool refused_on_console(int code)
{
  return code == 1404 || code == 1405 || (code >= 1501 && code <= 1505) || code == 1601 ||
         code == 1602 || code == 1605 || (code >= 1607 && code <= 1610);
}

// A draw option the start needs, switched back on with a word to the user.
void need_option(int* option, const char* what)
{
  if (*option) return;
  *option = 1;
  char line[200];
  snprintf(line, sizeof line, "You had the '%s' option turned OFF in the 'Settings' menu.", what);
  alert(line, "I will manually switch that graphics option back ON for you now.");
}

void tip(int code)
{
  if (mnw.quorvane) return;
  static const char* const shuttle_3 =
      "Watch the right EFIS to fly the vertical part of the re-entry, and the middle EFIS for the "
      "horizontal guidance to Edwards.";
  static const char* const shuttle_4 =
      "If you have too much speed, pull up to a higher pitch for more drag, and do steep S-turns "
      "to descend!";
  switch (code) {
    case 1501:
      alert("You will now be towed aloft by another plane.",
            "Your goal is to hold formation behind the towplane, not pulling to either side.",
            "Drop the cable when you are ready to glide on your own.",
            "You may try this with any glider, including ones you design in Airwright.");
      break;
    case 1503:
    case 1504:
      alert("You will now try to fly the refueling probe of your airplane to within a few feet of "
            "the probe on the refueler craft and hold it there.",
            "You will recieve fuel as you do this.",
            "You should probably try this in a fighter like the F-4 Phantom.",
            "You can try this in any plane with a refueling probe, including ones you design in "
            "Airwright.");
      break;
    case 1505:
      alert("You will now be dropped from the wing of a B-52 in cruise configuration.",
            "You should be flying an X-15, which you can then proceed to fly at full throttle to "
            "the edge of space.",
            "This will burn the paint off the aircraft in only one flight.",
            "X-15's sometimes blew up or crashed. Presumably your life insurance is up to date.");
      break;
    case 1607:
      alert("This will start you off 5,340 miles downrange at 450,000 feet and 15,400 mph!",
            "The re-entry takes a long time and is an EXTREME challenge!", shuttle_3, shuttle_4);
      break;
    case 1608:
      alert("This will start you off 591 miles downrange at 167,000 feet, Mach 10!",
            "This will be the final 12-minute glide to Edwards, and is a moderate challenge.",
            shuttle_3, shuttle_4);
      break;
    case 1609:
      alert("This will start you off 40 miles downrange at 83,000 feet, Mach 2.5.",
            "Edwards will be the small circle on your moving map... the large circle is the final "
            "turn.",
            "Fly OVER AND PAST Edwards at 60,000 feet, then do a left 230-degree turn to bring it "
            "BACK to Edwards for a landing on 22.",
            "Near the end, your descent path should be about 20 degrees down, 240 knots indicated.");
      break;
    case 1610:
      alert("This will start you off on an 8 mile final at 18,000 feet, 250 knots indicated.",
            "Edwards will be right in front of you, and the glidelsope lighting will be a few miles "
            "short of Edwards.",
            "Fly the approach at 240 knots, aiming for the lights a few miles SHORT of Edwards, then "
            "level out your descent over the lights.",
            "After this 'Pre-Flare', where you level your descent, get the gear down and touch down "
            "smoothly.");
      break;
    default:
      break;
  }
}

// Fuel for a start in the air: share of the capacity in each of the first
// three tanks present, no tank above its own share.
void air_fuel(float share)
{
  const acft_struct& a = pln[0];
  for (int k = 0; k < 3 && k < a.num_tanks; k++)
    flt[0].m_fuel[k] = fltlim(share / (float)a.num_tanks, 0, a.tank_rat[k]) * a.m_fuel_tot;
}

// 0.2 nm behind slot 1, on its heading and pitch.
void behind_slot1(special_place* out, float v)
{
  const flit_struct& f1 = flt[1];
  const float d = 0.2f * con.nmtomtrs, s = sinf(f1.psi * con.degtorad),
              c = cosf(f1.psi * con.degtorad);
  out->x = f1.x - d * s;
  out->y = f1.y;
  out->z = f1.z + d * c;
  out->psi = f1.psi;
  out->the = f1.the;
  out->phi = 0;
  out->v = v;
}

int place_ship(int code, special_place* out)
{
  const int b = code == 1602 ? 1 : code == 1603 ? 3 : code == 1604 ? 4 : 0;
  const float bx = env.boat_x[b], by = env.boat_y[b], bz = env.boat_z[b];
  if (!xyz_inregion(bx, by, bz, 0)) {
    alert("I can't find one in the area!", "Try going to a coastal area with some water!");
    return -1;
  }
  // The water under the ship: the offsets below are the deck heights.
  int i = 0, j = 0;
  float svx, svy, svz;
  const float h = find_local_y(bx, bz, &svx, &svy, &svz, &i, &j, 0, "ships");
  const acft_struct& a = pln[0];
  const float d2r = con.degtorad;
  if (code == 1404) {
    const float P = env.boat_psi[0] * d2r, T = env.boat_the[0] * d2r, R = env.boat_phi[0] * d2r;
    // On the catapult: 12.5 m left of and 60 m ahead of the ship's reference
    // point, on the deck 21 m up the ship's tilted mast.
    out->x = bx - 12.5f * cosf(P) + 60 * sinf(P) + 21 * (sinf(T) * sinf(P) - sinf(R) * cosf(P));
    out->z = bz - 12.5f * sinf(P) - 60 * cosf(P) + 21 * (sinf(R) * sinf(P) + sinf(T) * cosf(P));
    out->y = h + 21 + a.h_eqlbm;
    out->the = a.the_eqlbm + env.boat_the[0];
    out->psi = wrap360(env.boat_psi[0] + 2);
    out->phi = 0;
    out->v = 15;
    set.cat_waiting = 1;
    return 1;
  }
  float H = 0, dy = 0;
  switch (code) {
    case 1601: H = env.boat_psi[0] - 8; dy = 21; break;   // the angled deck
    case 1602: H = env.boat_psi[1]; dy = 7; break;
    case 1603: H = 0; dy = 60; break;
    default: H = 0; dy = 97; break;                        // 1604
  }
  H = wrap360(H);
  const float d = a.est_Vs * 90;   // ninety seconds out at stall speed
  out->x = bx - d * sinf(H * d2r);
  out->z = bz + d * cosf(H * d2r);
  out->y = h + d * sinf(3.5f * d2r) + dy;
  out->psi = H;
  out->the = 0;
  out->phi = 0;
  out->v = a.est_Vs * 1.2f;
  return 1;
}

// The water start's node: the last of the scan whose 5 x 5 block of cells
// is all water.  False when the region has none.
bool water_node(int* wi, int* wj)
{
  const int p = planet();
  const int mi = (int)(regn_imax[p] * lon_buff[p] / lon_secs[p] * 1.25f);
  const int mj = (int)(regn_jmax[p] * lat_buff[p] / lat_secs[p] * 1.25f);
  *wi = *wj = -1;
  for (int i = mi; i <= regn_imax[p] - mi; i += 5)
    for (int j = mj; j <= regn_jmax[p] - mj; j += 5) {
      bool wet = true;
      for (int di = -2; di <= 2 && wet; di++)
        for (int dj = -2; dj <= 2 && wet; dj++) wet = poly_is_wet(i + di, j + dj);
      if (wet) {
        *wi = i;
        *wj = j;
      }
    }
  return *wi >= 0;
}

int place_water(special_place* out)
{
  int wi, wj;
  water_node(&wi, &wj);
  if (wi < 0) {
    alert("I can't find any signifigant amount of water in this area!",
          "Try going to a coastal region to guarantee that I can find some water to put your "
          "plane in.");
    return -1;
  }
  out->x = planexyz[wi][wj][0];
  out->y = planexyz[wi][wj][1];
  out->z = planexyz[wi][wj][2];
  out->psi = out->the = out->phi = 0;
  out->v = 0.1f;
  return 1;
}

int place_fire(special_place* out)
{
  if (!scn.fire_avail || !(atm.temp_sea_C > 0) || atm.rain != 0) {
    alert("I can't find any forest fires in the area!",
          "Try moving to a mountainous area, where fires are more likely!",
          "Also be sure there is no rain and the temperature is above 32 F!",
          "You can set this stuff in the Set Weather window.");
    return -1;
  }
  const acft_struct& a = pln[0];
  const float d = a.est_Vs * 120, d2r = con.degtorad;
  // In from the side, downwind of the fire, heading across the wind.
  const float B = wrap360(atm.wnddir[0] + 120), hdg = wrap360(atm.wnddir[0] + 270);
  out->x = scn.firexyz[0][0] + d * sinf(B * d2r);
  out->y = scn.firexyz[0][1] + d * sinf(10 * d2r);
  out->z = scn.firexyz[0][2] - d * cosf(B * d2r);
  out->psi = hdg;
  out->the = out->phi = 0;
  out->v = a.est_Vs * 2;
  for (int k = 0; k < 3; k++) atm.wndspd[k] = 15 + (float)rand15() * 5 / 32767.0f;
  if (a.m_jettison < 0.01f)
    alert("I could not help but notice that you are going after a forest fire with no water to "
          "drop on it.",
          "You might consider opening the B-26 in the 'Vintage' folder, which packs 11,000 pounds "
          "of water to dump on the fire.",
          "With the B-26, you can fly your approach and if you jettison the water load right over "
          "the fire you will put part of the fire out.",
          "I will let you go ahead and fly into the forest fire, but I suspect that what you are "
          "planning to put on the fire will not be enough to extinguish it.");
  return 1;
}

int place_helipad(special_place* out)
{
  const flit_struct& u = flt[0];
  int best = -1;
  float best_d = 9.9e9f;
  for (int k = 0; k <= mnw.mas_max && k < MAS_CAP; k++) {
    const int def = mas_obj[k];
    if (def < 0 || def >= OBJ_CAP || obj_typ[def] != 3) continue;
    const float dx = mas_xyzpsi[k][0] - u.x, dz = mas_xyzpsi[k][2] - u.z;
    const float d = sqrtf(dx * dx + dz * dz);
    if (d < best_d) {
      best_d = d;
      best = k;
    }
  }
  if (best < 0) {
    alert("I can't find any buildings with helipads in the area!",
          "Try going to New York, Chicago, Los Angeles or some other major city.",
          "There are likely to be building-top helipads there.");
    return -1;
  }
  // A mile south of the building, a little above it, heading north at it.
  out->x = mas_xyzpsi[best][0];
  out->y = mas_xyzpsi[best][1] + 0.05f * con.nmtomtrs;
  out->z = mas_xyzpsi[best][2] + 1 * con.nmtomtrs;
  out->psi = out->the = out->phi = 0;
  out->v = pln[0].est_Vs * 1.2f;
  return 1;
}

int place_shuttle(int code, special_place* out)
{
  struct stage { float dist_nm, speed_fts, alt_ft; };
  static const stage stages[4] = {
      {5340, 25750, 450000},   // 1607 entry
      {591, 14000, 167270},    // 1608 mid entry
      {40, 2500, 83000},       // 1609 terminal area
      {8, 600, 18000},         // 1610 final approach
  };
  const stage& s = stages[code - 1607];
  tip(code);
  get_index_from_id("KEDW", 1, &msc.loc_apt_wrl);
  const int apt = msc.loc_apt_wrl;
  if (apt < 0 || apt > apt_wrl_max || apt_hi_ind[apt] < apt_lo_ind[apt]) {
    alert("I can't find the landing airport KEDW or its runways!",
          "The shuttle return needs it in the airport database.");
    return -1;
  }
  // The landing runway is the airport's seventh record where that is a
  // runway of its own; else its first record, never another airport's.
  const int lo = apt_lo_ind[apt], hi = apt_hi_ind[apt];
  msc.loc_rwy_wrl = lo + 6 <= hi && rwy_numstr[lo + 6][0] != 'x' ? lo + 6 : lo;
  const int rwy = msc.loc_rwy_wrl;
  nav.gps_type = WPT_AIRPORT;
  nav.gps_use_index = apt;
  nav.gps_apt_index = apt;
  nav.OBS[0] = nav.OBS[1] = mnw.mag_var + rwy_hdng[rwy];
  nav.HSIsel = 2;

  const int p = planet();
  float lat = (float)intround(rwy_lat[rwy] - lat_secs_os[p]);
  float lon = (float)intround(rwy_lon[rwy] - s.dist_nm / 48 - lon_secs_os[p]);
  if (lat < -90) lat += 180;
  if (lat > 90) lat -= 180;
  if (lon < -180) lon += 360;
  if (lon > 180) lon -= 360;
  env.lat_sou = lat;
  env.lon_wes = lon;
  load_region(1, "shuttle ref");

  float rx, ry, rz;
  xyz_with_latlonel(&rx, &ry, &rz, rwy_lat[rwy], rwy_lon[rwy], apt_h[apt]);
  const float nm = con.nmtomtrs, d2r = con.degtorad;
  switch (code) {
    case 1610: {
      const float back = rwy_len[rwy] / 2 + 8 * nm;
      out->x = rx - back * sinf(rwy_hdng[rwy] * d2r);
      out->z = rz + back * cosf(rwy_hdng[rwy] * d2r);
      out->psi = rwy_hdng[rwy];
      break;
    }
    case 1609:
      out->x = rx - 40 * nm * 0.81f;
      out->z = rz;
      out->psi = 89;
      break;
    case 1608:
      out->x = 30 * nm;
      out->z = 0;
      out->psi = 86;
      break;
    default:
      out->x = -30 * nm;
      out->z = 0;
      out->psi = 52;
      break;
  }
  out->y = s.alt_ft * con.fttomtrs;
  out->the = out->phi = 0;
  out->v = s.speed_fts * con.fttomtrs;
  return 1;
}

}  // namespace

int special_start_water_near()
{
  int wi, wj;
  return water_node(&wi, &wj) ? 1 : 0;
}

const start_plane* start_plane_of(int code, int slot)
{
  for (const start_plane& sp : kStartPlanes)
    if (code >= sp.first && code <= sp.last && sp.slot == slot) return &sp;
  return nullptr;
}

int special_start_refused(int code)
{
  if (!mnw.eq_consoleII_app || !refused_on_console(code)) return 0;
  alert("This function is not available when using Aerovant for approved flight-training.",
        "This is because we have not recieved approval for this flight option in Aerovant.",
        "Go into the Joystick Buttons and Equipment Options screen to select console hardware "
        "for FUN to try this out.",
        "When you are ready to log approved flight time again, select console hardware for "
        "training approval again.");
  return 1;
}

void special_start_prepare(int code)
{
  // The ship's own position becomes the region's centre: for the catapult,
  // and for the approaches to the ships and rigs, whose start height is
  // found from the water at the ship and whose level is that of the frame
  // the trim flies in.  Placed near the region's edge the start would sit
  // a curvature's drop off its height, and the shift of the region in its
  // first seconds would tilt the frame's gravity under the trimmed aircraft.
  const int b = code == 1404 || code == 1601 ? 0 : code == 1602 ? 1 : code == 1603 ? 3 : code == 1604 ? 4 : -1;
  if (b >= 0 && xyz_inregion(env.boat_x[b], env.boat_y[b], env.boat_z[b], 0)) {
    float lat, lon, el;
    latlonel_with_xyz(&lat, &lon, &el, env.boat_x[b], env.boat_y[b], env.boat_z[b]);
    flt[0].lat = lat;
    flt[0].lon = lon;
    // A call moves the region a tile at most: on until it is centred.
    for (int k = 0; k < 2 || (b != 0 && k < 6); k++) {
      const float sou = env.lat_sou, wes = env.lon_wes;
      check_for_shift(lat, lon);
      if (k >= 1 && env.lat_sou == sou && env.lon_wes == wes) break;
    }
  }

  if (code == 1500 || code == 1501 || (code >= 1503 && code <= 1505))
    need_option(&set.drawacf, "draw other planes");
  if (code == 1600) need_option(&set.drawobs, "draw buildings");
  if (code == 1603 || code == 1604) need_option(&set.drawrigs, "draw oil rigs and oil platforms");
  if (code == 1404 || code == 1601 || code == 1602)
    need_option(&set.drawships, "draw aircraft carriers and frigates");
  if (code == 1605) need_option(&set.drawfires, "draw forest fires");

  if (const start_plane* sp = start_plane_of(code, 0); sp && set_start_plane(0, sp->path, sp->name)) load_plane(0);
  if (start_network_driven()) return;
  int slot1 = 0;
  if (code == 1500) {
    put_text(set.plane_path[1], set.plane_path[0]);
    put_text(set.plane_name[1], set.plane_name[0]);
    slot1 = 1;
  } else if (const start_plane* sp = start_plane_of(code, 1)) {
    slot1 = set_start_plane(1, sp->path, sp->name);
  }
  if (code == 1501 || (code >= 1503 && code <= 1505)) tip(code);
  if (slot1) load_plane(1);
}

void special_start_flags(int* code, int* kind)
{
  set.pln1istow = set.tow_waiting = set.win_waiting = set.incarriage = 0;
  if (*code == 1501) {
    set.pln1istow = set.tow_waiting = 1;
  } else if (*code == 1502) {
    set.win_waiting = 1;
  } else if (*code == 1505) {
    set.incarriage = 1;
  }
  if (*code == 1501 || *code == 1502) {
    *code = 208;
    *kind = 201;
  }
}

void special_start_slot1(int code)
{
  if (start_network_driven()) return;
  const flit_struct& u = flt[0];
  if (code == 1500) {
    init_flt_p(1, 0, rnd_span(0, 360), 0, u.x, env.local_y_cg, u.z, pln[1].est_Vs * 1.7f);
    // Each test that holds adds its own climb.
    const acft_struct& a = pln[1];
    const int t = a.en_type[0];
    if (a.num_engines == 0) flt[1].y += rnd_span(2000, 4000);
    if (t == 0 || t == 1 || t == 7) flt[1].y += rnd_span(2000, 4000);
    if (t == 2) flt[1].y += rnd_span(4000, 8000);
    if (t >= 3 && t <= 6) flt[1].y += rnd_span(8000, 12000);
    flt[1].double_y = flt[1].y;
  } else if (code == 1505) {
    init_flt_p(1, 0, 0, 0, u.x, 45000 * con.fttomtrs, u.z, 500 * con.ktstomsc);
  } else if (code == 1503 || code == 1504) {
    init_flt_p(1, 0, 0, 0, u.x, 25000 * con.fttomtrs, u.z, 400 * con.ktstomsc);
  }
}

void special_start_runway(int* code, int* kind)
{
  if (*code < 1400 || *code > 1403) return;
  const int want = *code - 1400 + 3;   // 3 grass, 4 dirt, 5 gravel, 6..9 helipads
  const flit_struct& u = flt[0];
  float best = 9.9e9f;
  for (int a = 0; a <= apt_wrl_max; a++)
    for (int r = apt_lo_ind[a]; r <= apt_hi_ind[a] && r <= rwy_wrl_max; r++) {
      if (r < 0 || rwy_numstr[r][0] == 'x') continue;
      const int S = rwy_code[r] / 1000000;
      if (want <= 5 ? S != want : (S < 6 || S > 9)) continue;
      const float dla = rwy_lat[r] - u.lat, dlo = rwy_lon[r] - u.lon;
      const float d = sqrtf(dla * dla + dlo * dlo);
      if (d < best) {
        best = d;
        msc.loc_apt_wrl = a;
        msc.loc_rwy_wrl = r;
      }
    }
  *code = 208;
  *kind = 201;
  const int r = msc.loc_rwy_wrl;
  if (r < 0 || r > rwy_wrl_max) return;
  const int p = planet();
  env.lat_sou = (float)intround(rwy_lat[r] - lat_secs_os[p]);
  env.lon_wes = (float)intround(rwy_lon[r] - lon_secs_os[p]);
  load_region(1, "tricky field ref");
}

int special_start_place(int code, special_place* out)
{
  switch (code) {
    case 1404:
    case 1601:
    case 1602:
    case 1603:
    case 1604:
      return place_ship(code, out);
    case 1405:
      return place_water(out);
    case 1500:
      behind_slot1(out, pln[1].est_Vs * 1.7f);
      return 1;
    case 1503:
    case 1504:
      behind_slot1(out, flt[1].v);
      air_fuel(0.15f);
      return 1;
    case 1505:
      // The carriage holds the aircraft under slot 1's wing from here.
      out->x = flt[0].x;
      out->y = flt[0].y;
      out->z = flt[0].z;
      out->the = out->psi = out->phi = 0;
      out->v = flt[0].v;
      air_fuel(0.5f);
      return 1;
    case 1605:
      return place_fire(out);
    case 1600:
      return place_helipad(out);
    case 1607:
    case 1608:
    case 1609:
    case 1610:
      return place_shuttle(code, out);
    default:
      return 0;
  }
}

void special_start_tow(float H, double x, double y, double z)
{
  if (start_network_driven() || !set.pln1istow) return;
  const float s = sinf(H * con.degtorad), c = cosf(H * con.degtorad);
  init_flt_p(1, pln[1].the_eqlbm, flt[0].psi, 0, (float)(x + 55 * s),
             (float)(y - pln[0].h_eqlbm + pln[1].h_eqlbm), (float)(z - 55 * c), 0);
  flt[1].flaprat = 0.4f;
}
