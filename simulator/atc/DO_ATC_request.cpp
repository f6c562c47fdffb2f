// DO_ATC_request.cpp -- the controller's answers to single requests (taxi,
// take-off, vectors, landing, wind, missed approach, emergency, tanker) and
// the approach vectors onto an ILS, a localizer or a precision approach
// radar final.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "DO_ATC.h"
#include "FUNCT_local.h"
#include "INITGEN.h"
#include "INITPLN.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"

namespace {

// Vectoring state: the next update and what was assigned last.
float time_next_vec = 0;
// These two count only while vectors are in progress; the first call of a new approach speaks both
// values and overwrites them.
int old_hdg_des_ma = 0;
int old_alt_des_ft = 0;

// The order matters: controller_respond treats everything from TAXI on as needing a name found in
// the tables, and everything from ILS on as an approach. UNKNOWN stands last, so it finds no name
// and ends in "say again please".
enum Kind { WIND, MISSED, EMERGENCY, TANKER, TAXI, TAKEOFF, VECTORS, LANDING, ILS, LOC, PAR, UNKNOWN };

struct Key {
  const char* text;
  Kind kind;
};
// Every key that carries a name is exactly 11 characters long, which is the fixed offset at which
// controller_respond finds the name. A new one must keep that length.
constexpr Key kKeys[] = {{"WIN", WIND},          {"MIS", MISSED},         {"DEC", EMERGENCY},
                         {"TAN", TANKER},        {"request TAX", TAXI},   {"request TAK", TAKEOFF},
                         {"request VEC", VECTORS}, {"request LAN", LANDING}, {"request ILS", ILS},
                         {"request LOC", LOC},   {"request PAR", PAR}};

// Only the start of the command is compared, so the name that follows does not matter.
Kind classify(const char* command)
{
  for (const Key& k : kKeys)
    if (!strncmp(command, k.text, strlen(k.text))) return k.kind;
  return UNKNOWN;
}

bool valid_runway(int r) { return r >= 0 && r <= rwy_wrl_max && r < RWY_WRL_CAP; }

// The first equal name from index 0 upward, -1 when none.
int find_airport(const char* name)
{
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++)
    if (!strcmp(apt_name[a], name)) return a;
  return -1;
}
int find_navaid(const char* name)
{
  for (int n = 0; n <= nav_wrl_max && n < NAV_WRL_CAP; n++)
    if (!strcmp(nav_name[n], name)) return n;
  return -1;
}

// An airport's position is that of its first runway.
void airport_latlon(int apt, float* lat, float* lon)
{
  const int r = apt_lo_ind[apt];
  *lat = valid_runway(r) ? rwy_lat[r] : 0.0f;
  *lon = valid_runway(r) ? rwy_lon[r] : 0.0f;
}

// A flat distance in degrees without scaling longitude by latitude. It only ranks candidates
// against each other; the miles spoken to the pilot come from course_to.
float degrees_apart(float lat1, float lon1, float lat2, float lon2)
{
  return sqrtf(sqr(lat1 - lat2) + sqr(lon1 - lon2));
}

// The nearest airport of the region's list whose first runway is longer than
// 500 ft; -1 when none is.
int emergency_field()
{
  int best = -1;
  float best_d = 0;
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_CAP; l++) {
    const int a = apt_lcl_to_wrl[l];
    if (a < 0 || a > apt_wrl_max || a >= APT_WRL_CAP || !valid_runway(apt_lo_ind[a])) continue;
    // Written as a negated comparison so that a length that is not a number is rejected too.
    if (!(rwy_len[apt_lo_ind[a]] > 500 * con.fttomtrs)) continue;
    float lat, lon;
    airport_latlon(a, &lat, &lon);
    const float d = degrees_apart(flt[0].lat, flt[0].lon, lat, lon);
    if (best < 0 || d < best_d) {
      best = a;
      best_d = d;
    }
  }
  return best;
}

struct Course {
  float bearing;   // true, degrees, from the aircraft
  float dist_m;    // horizontal
};
// North is toward negative z, hence the swapped difference: a target with smaller z and equal x
// has bearing 0, one with larger x and equal z has bearing 90. The bearing runs from -180 to 180
// and is wrapped only when spoken.
Course course_to(float tx, float tz)
{
  const float dx = tx - flt[0].x, dz = flt[0].z - tz;
  return {atan2f(dx, dz) * con.radtodeg, sqrtf(dx * dx + dz * dz)};
}

// The variation is added to the true heading, and the sum may leave 0 to 359; app_heading_string
// wraps it.
int magnetic(float true_heading) { return intround(true_heading + mnw.mag_var); }

// "turn right heading 0 9 5" toward heading h in steps of five degrees.
void app_vector(char* text, int h)
{
  app_turn_word(text, h);
  app_heading_string(text, h, 5);
}

// Leaves vectors_in_progress alone; callers that also end the vectors clear it themselves.
void close_plan() { fpl.onfile = fpl.activated = 0; }

// ---------------------------------------------------------------------------
// Tanker
// ---------------------------------------------------------------------------

void place_tanker()
{
  // A tanker already loaded stays where it is, so asking again gives a fresh course to the same
  // aircraft.
  if (!strcmp(set.plane_name[1], "Tanker.acf")) return;
  C_plus_C(app_path, "Aircraft:Heavy Metal:Tanker:Tanker.acf", set.plane_path[1]);
  snprintf(set.plane_name[1], KL_STR, "%s", "Tanker.acf");
  load_plane(1);
  // Each axis gets an offset of up to 10 nm either way, so the tanker appears at most about 14 nm
  // off, at 25000 ft and 400 knots.
  const float dz = (atc_fraction() * 20 - 10) * con.nmtomtrs;
  const float dx = (atc_fraction() * 20 - 10) * con.nmtomtrs;
  const float psi = atc_fraction() * 360;
  init_flt_p(1, 0, psi, 0, flt[0].x + dx, 25000 * con.fttomtrs, flt[0].z + dz, 400 * con.ktstomsc);
}

// ---------------------------------------------------------------------------
// Approach vectors
// ---------------------------------------------------------------------------

// The airport of the region's list whose first runway is nearest the aid.
int airport_nearest_aid(int n)
{
  int best = 0;
  float best_d = 0;
  // A separate flag is needed because 0 is a valid airport index; 0 is also the answer when the
  // region's list holds no usable airport.
  bool have = false;
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_CAP; l++) {
    const int a = apt_lcl_to_wrl[l];
    if (a < 0 || a > apt_wrl_max || a >= APT_WRL_CAP) continue;
    float lat, lon;
    airport_latlon(a, &lat, &lon);
    const float d = degrees_apart(nav_lat[n], nav_lon[n], lat, lon);
    if (!have || d < best_d) {
      best = a;
      best_d = d;
      have = true;
    }
  }
  return best;
}

// One wrap is enough for a bearing within 180 either way minus a course of 0 to 360: -170 less 350
// is -520, which becomes -160.
float wrap_once180(float a)
{
  if (a < -180) a += 360;
  if (a > 180) a -= 360;
  return a;
}

// Meant to be called repeatedly with the same command. It stays silent until the next update is
// due, then either clears the aircraft for the approach, gives a radar correction on final, or
// vectors it toward the join point. The text passed in already holds the call sign.
void approach_vectors(const char* command, Kind kind, int n, char* text)
{
  // Resetting the timer makes a new request get its answer at once, whatever wait the previous
  // approach left behind.
  if (!atc.vectors_in_progress) time_next_vec = 0;
  if (msc.totl_time < time_next_vec) return;
  // The next update comes after 15 to 20 for a radar approach and 20 to 40 for the others, in
  // units of msc.totl_time.
  time_next_vec = msc.totl_time + (kind == PAR ? 15 + atc_fraction() * 5 : 20 + atc_fraction() * 20);

  float tx, ty, tz;
  xyz_with_latlonel(&tx, &ty, &tz, nav_lat[n], nav_lon[n], nav_h[n]);
  const Course c = course_to(tx, tz);
  const float d_nm = c.dist_m * con.mtrstonm;
  const float g = atan2f(flt[0].h - nav_h[n], c.dist_m) * con.radtodeg;
  // The remainder drops anything stored above the course in the thousands: 2274 gives 274.
  const int crs = intround(nav_hdng[n]) % 1000;
  // Positive when the aid lies to the right of the course direction, which puts the aircraft left
  // of the centreline.
  const float off = wrap_once180(c.bearing - (float)crs);
  const float err = wrap_once180(flt[0].psi - (float)crs);
  const char* name = nav_name[n];

  const bool first = !atc.vectors_in_progress;
  // The first call is always a vector, even when already lined up. After that, final needs the aid
  // within 8 degrees of the course, the heading within 45 and the range under 20 nm; a radar
  // approach drops the 8-degree test inside 2 nm.
  if (!first && (fabsf(off) < 8 || (kind == PAR && d_nm < 2)) && fabsf(err) < 45 && d_nm < 20) {
    if (kind != PAR) {
      atc_cat(text, "intercept localizer ");
      app_altimeter(text, atm.sea_press_HG);
      atc_catf(text, " cleared %s contact tower.", name);
      // Hands the flight to the plan logic: phase 7, the waiting flag and a plan on file make the
      // menu suggest the call to the tower, and the airport nearest the aid supplies the name
      // spoken there.
      atc.plan_phase = 7;
      atc.waiting_new_frq = 1;
      fpl.onfile = fpl.activated = 1;
      atc.vectors_in_progress = 0;
      atc.plan_apt_wrl = airport_nearest_aid(n);
    } else if (flt[0].onground_all) {
      atc_cat(text, atc_fraction() < 0.5f ? "good job." : "I have not done that in a while!");
      atc.vectors_in_progress = 0;
      atc.plan_phase = 8;
      atc.waiting_new_frq = 0;
    } else {
      // Steers back by twice the angular offset: on course 270 with the aid bearing 273, the
      // heading is 276 plus the variation.
      const int h = (int)(off * 2 + (float)crs + mnw.mag_var);
      app_turn_word(text, h);
      app_heading_string(text, h, 1);
      atc_cat(text, g < 2.0f   ? ", well below glide path."
                    : g < 2.7f ? ", slightly below glide path."
                    : g < 3.3f ? ", on glide path."
                    : g < 4.0f ? ", slightly above glide path."
                               : ", well above glide path.");
    }
    speakstring(text);
    return;
  }

  // Toward the join point 9 nm back along the course, turning onto it.
  const float sc = sinf((float)crs * con.degtorad), cc = cosf((float)crs * con.degtorad);
  const float px = tx - sc * 9 * con.nmtomtrs, pz = tz + cc * 9 * con.nmtomtrs;
  // Direction from the join point to the centre of the turning circle, on the side the aircraft
  // comes from: left of the course when it is left of the centreline.
  float q = off > 0 ? (float)crs - 90 : (float)crs + 90;
  if (q < 0) q += 360;
  if (q > 360) q -= 360;
  // The turn radius grows with speed, 1.5 nm up to an indicated 100, 2.75 at 150, and 4 nm from
  // 200 on.
  const float r_nm = fltmin2(fltmax2(1.5f + 0.025f * (flt[0].v_ind - 100), 1.5f), 4.0f);
  const float r = r_nm * con.nmtomtrs;
  const float cx = px + sinf(q * con.degtorad) * 1.1f * r, cz = pz - cosf(q * con.degtorad) * 1.1f * r;
  const Course to_c = course_to(cx, cz);
  const int bc = intround(to_c.bearing);
  float a;
  // The angle between the line to the circle's centre and its tangent, so that the aircraft meets
  // the circle's edge: a 2 nm radius seen from 4 nm gives 30 degrees. Inside the circle the angle
  // grows from 90 at the edge to 180 at the centre, so the two cases join without a jump.
  if (to_c.dist_m > r) a = (float)intround(asinf(r / to_c.dist_m) * con.radtodeg);
  else a = r > 0 ? 180 - 90 * to_c.dist_m / r : 135;
  const int ai = (int)a;
  int true_hdg = off > 0 ? bc + ai : bc - ai;
  if (true_hdg < 0) true_hdg += 360;
  if (true_hdg > 359) true_hdg -= 360;
  const int h = intround((float)(int)((float)true_hdg + mnw.mag_var) / 5.0f) * 5;

  const int ty_ft = (int)(ty * con.mtrstoft);
  int alt = fpl.cruise_alt;
  // Nearer limits overwrite farther ones, so the order of these tests matters. With the aid at
  // 1000 ft, 25 nm to go and a cruise altitude of 12000, the result is 7000.
  if (d_nm < 100) alt = std::min(fpl.cruise_alt, ty_ft + 14000);
  if (d_nm < 60) alt = std::min(fpl.cruise_alt, ty_ft + 10000);
  if (d_nm < 30) alt = std::min(fpl.cruise_alt, ty_ft + 6000);
  if (d_nm < 15) alt = std::min(fpl.cruise_alt, ty_ft + 4000);
  const int floor_ft = intround((float)((int)(env.local_y_cg * con.mtrstoft) + 2000) / 1000.0f) * 1000;
  // The floor has the last word and may lift the assignment above the cruise altitude.
  if (alt < floor_ft) alt = floor_ft;
  alt = intround((float)alt / 100.0f) * 100;

  const int h_ft = intround(flt[0].h_ind * con.mtrstoft);
  const bool say_heading = first || std::abs(h - old_hdg_des_ma) > 10;
  // An unchanged altitude is repeated when the aircraft is more than 200 ft off it and not
  // climbing or descending toward it fast enough.
  const bool say_alt = first || std::abs(alt - old_alt_des_ft) > 1 || (h_ft > alt + 200 && flt[0].vh_ind > -2.0f) ||
                       (h_ft < alt - 200 && flt[0].vh_ind < 2.0f);
  if (!say_heading && !say_alt) {
    // With nothing new to say, this update's turn goes to other radio traffic.
    make_random_call(0, 0);
    return;
  }
  if (say_heading) {
    app_vector(text, h);
    // Stored only when spoken, so small changes add up: after 90, targets of 95 and 100 stay
    // silent and 105 is called.
    old_hdg_des_ma = h;
  }
  if (say_alt) {
    // One blank between the heading and the altitude: a call of the
    // heading alone ends on its last digit and the full stop.
    if (say_heading) atc_cat(text, " ");
    atc_catf(text, "%s%d feet", h_ft < alt ? "climb and maintain " : "descend and maintain ", alt);
    old_alt_des_ft = alt;
  }
  if (first) {
    atc.vectors_in_progress = 1;
    // The command may be atc.command_string itself, and snprintf must not read from the buffer it
    // writes, hence the copy in between.
    char request[KL_STR];
    snprintf(request, sizeof request, "%s", command);
    snprintf(atc.command_string, KL_STR, "%s", request);
    atc_catf(text, " vectors %.*s, if you would like another approach instead just tell me", kind == PAR ? 8 : 40,
             name);
  }
  atc_cat(text, ".");
  speakstring(text);
}

}  // namespace

// Builds one sentence, call sign first, and speaks it at the end. Approach requests branch off
// early to approach_vectors, which does its own speaking and may stay silent. A null command is
// treated as an empty one.
void controller_respond(const char* command)
{
  if (!command) command = "";
  char text[KL_STR];
  start_command_string(text, 1);
  const Kind kind = classify(command);
  // The length test keeps the offset inside the string when a command carries no name.
  const char* name = strlen(command) > 11 ? command + 11 : "";

  int apt = -1, nav = -1;
  if (kind == TAXI || kind == TAKEOFF || kind == VECTORS || kind == LANDING) apt = find_airport(name);
  if (kind == ILS || kind == LOC || kind == PAR) nav = find_navaid(name);
  // A name no longer in the tables (the region was reloaded between the
  // menu's drawing and the choice) is asked again rather than ending the
  // program; running vectors to it stop.
  if (kind >= TAXI && apt < 0 && nav < 0) {
    if (kind >= ILS) atc.vectors_in_progress = 0;
    atc_cat(text, "say again please");
    speakstring(text);
    return;
  }
  if (kind >= ILS) {
    approach_vectors(command, kind, nav, text);
    return;
  }

  char wind[KL_STR] = "";
  app_wind_string(wind, (int)atm.wnddir[0], (int)atm.wndspd[0], (int)atm.shrdir[0], (int)atm.shrspd[0]);
  float tx = 0, ty = 0, tz = 0;
  if (apt >= 0) {
    float lat, lon;
    airport_latlon(apt, &lat, &lon);
    xyz_with_latlonel(&tx, &ty, &tz, lat, lon, apt_h[apt]);
  }
  // Means something only for the kinds that name an airport; for the others the target is still
  // the origin and the result goes unused.
  const Course to_apt = course_to(tx, tz);

  switch (kind) {
    case TAXI:
      atc_cat(text, "taxi ");
      app_current_rway_string(text, apt, 1);
      atc_cat(text, ".");
      break;
    case TAKEOFF:
      atc_cat(text, "fly runway heading cleared for take off ");
      app_current_rway_string(text, apt, 1);
      atc_cat(text, ".");
      break;
    case VECTORS:
      app_vector(text, magnetic(to_apt.bearing));
      atc_catf(text, " vectors %s. They are about %d miles from your current position.", apt_name[apt],
               intround(to_apt.dist_m * con.mtrstonm));
      break;
    case LANDING:
      atc_catf(text, "%s, cleared to land ", wind);
      app_current_rway_string(text, apt, 1);
      atc_catf(text, " %s.", apt_name[apt]);
      break;
    case WIND: atc_catf(text, "%s.", wind); break;
    case MISSED:
      atc_cat(text, "understand missed approach. Hold as published. Say intentions when able.");
      close_plan();
      break;
    case EMERGENCY: {
      close_plan();
      atc.plan_phase = 0;
      atc.vectors_in_progress = 0;
      const int a = emergency_field();
      if (a < 0) {
        atc_cat(text, "squawk 7 7 0 0, I have no field for you nearby. Say intentions.");
        break;
      }
      float lat, lon;
      airport_latlon(a, &lat, &lon);
      xyz_with_latlonel(&tx, &ty, &tz, lat, lon, apt_h[a]);
      const Course to_field = course_to(tx, tz);
      atc_cat(text, "squawk 7 7 0 0 ");
      app_vector(text, magnetic(to_field.bearing));
      atc_catf(text, " vectors %s, they are about %d miles from your current position.", apt_name[a],
               intround(to_field.dist_m * con.mtrstonm));
      break;
    }
    case TANKER: {
      close_plan();
      atc.plan_phase = 0;
      atc.vectors_in_progress = 0;
      // Must run before the course is taken, since it is what puts aircraft 1 in position.
      place_tanker();
      const Course to_tanker = course_to(flt[1].x, flt[1].z);
      app_vector(text, magnetic(to_tanker.bearing));
      atc_catf(text, " vectors for the nearest tanker, he is %d miles from your current position, heading ",
               intround(to_tanker.dist_m * con.mtrstonm));
      // This is the tanker's own heading, magnetic and to the nearest ten degrees, not the course
      // to reach it.
      app_heading_string(text, (int)(flt[1].psi + mnw.mag_var), 10);
      atc_cat(text, " degrees at four hundred knots true.");
      set.drawacf = 1;
      break;
    }
    default: atc_cat(text, "say again please"); break;
  }
  speakstring(text);
}
