// DO_ATC.cpp -- the air-traffic-control dialogue: a filed flight plan carried
// from the clearance on the ground through departure, center, approach and
// tower to the taxi-in.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DO_ATC.h"
#include "FUNCT_local.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"

namespace {

// Later than any simulator time a flight reaches, so a timer holding it fails every "time now >
// timer" test until a real deadline replaces it.
constexpr float kNever = 9.9e9f;

float handoff_time = kNever;     // departure hands the user to center
float time_next_trans = kNever;  // the next en-route event
int on_random = 0;               // the last background call vectored the user around traffic

// An index must lie within both the filled part of the table and its fixed capacity; the lookups
// below rely on this before touching the arrays.
bool valid_airport(int a) { return a >= 0 && a <= apt_wrl_max && a < APT_WRL_CAP; }
bool valid_runway(int r) { return r >= 0 && r <= rwy_wrl_max && r < RWY_WRL_CAP; }

const char* airport_name(int a) { return valid_airport(a) ? apt_name[a] : ""; }

// An airport's position is taken from its first runway. An invalid airport, or one whose first
// runway index is out of range, gives 0, 0.
void airport_latlon(int a, float* lat, float* lon)
{
  const int r = valid_airport(a) ? apt_lo_ind[a] : -1;
  *lat = valid_runway(r) ? rwy_lat[r] : 0.0f;
  *lon = valid_runway(r) ? rwy_lon[r] : 0.0f;
}

// Nearest multiple of step: 3159 with step 500 is 6.318 steps, which rounds to 6 and gives 3000.
int round_to(float v, int step) { return intround(v / (float)step) * step; }

void say(const char* text) { speakstring(text); }

// Says `text`, which sends the user to the next controller's frequency; the
// plan goes on at `phase` once the user checks in there.
void hand_over(const char* text, int phase)
{
  // While this flag is up, the en-route and approach phases stay silent until the user checks in.
  atc.waiting_new_frq = 1;
  atc.plan_phase = phase;
  say(text);
}

// Fixes both plan altitudes, then picks one of three clearances: at a towered field, at an
// untowered one, or already airborne. The last two skip departure and send the user straight to
// center.
void clearance(char* text)
{
  const int start = msc.loc_apt_wrl;
  const int elev_ft = intround((valid_airport(start) ? apt_h[start] : 0.0f) * con.mtrstoft);
  fpl.init_alt = round_to((float)(elev_ft + 2000), 500);
  fpl.cruise_alt = round_to((float)fpl.cruise_alt, 500);
  // The first altitude has to stay 500 ft under cruise. With cruise at 3000 and a field at 1159
  // ft, 3000 exceeds 2500, so 2500 is assigned. The limits 1000 and 10000 apply only to this
  // replacement value.
  if (fpl.init_alt > fpl.cruise_alt - 500) {
    int a = fpl.cruise_alt - 500;
    if (a < 1000) a = 1000;
    if (a > 10000) a = 10000;
    fpl.init_alt = a;
  }
  const bool towered = valid_airport(start) && apt_twr[start] != 0;
  if (flt[0].onground_all && towered) {
    if (fpl.ifr)
      atc_catf(text, "cleared as filed maintain at or below %d expect %d 10 minutes after departure. Departure will be on ",
               fpl.init_alt, fpl.cruise_alt);
    else
      atc_catf(text, "you are cleared as filed maintain at or below %d initially, expect higher after that. Departure will be on ",
               fpl.init_alt);
    app_random_freq(text);
    atc_cat(text, " squawk ");
    app_squawk(text);
    atc_cat(text, ", advise when ready to taxi.");
    // Set directly rather than through hand_over: no new controller is called yet, and the next
    // step depends on height, not on a check-in.
    atc.plan_phase = 3;
    say(text);
  } else if (flt[0].onground_all) {
    if (fpl.ifr) {
      atc_catf(text, "cleared as filed maintain at or below %d expect %d 10 minutes after that. Contact center on ",
               fpl.init_alt, fpl.cruise_alt);
      app_random_freq(text);
      atc_cat(text, " when airborne, squawk ");
      app_squawk(text);
      int h, m, h2, m2;
      sec_to_hrs_min(msc.zulu_time, &h, &m);
      sec_to_hrs_min(msc.zulu_time + 600, &h2, &m2);
      atc_catf(text, ", time now %d %d Z, clearance void if not off by %d %d Z.", h, m, h2, m2);
    } else {
      atc_cat(text, "cleared as filed. Contact center on ");
      app_random_freq(text);
      atc_cat(text, " when airborne. Squawk ");
      app_squawk(text);
      atc_cat(text, ".");
    }
    hand_over(text, 5);
  } else {
    atc_cat(text, "cleared as filed squawk ");
    app_squawk(text);
    atc_cat(text, ", contact center ");
    app_random_freq(text);
    atc_cat(text, ".");
    hand_over(text, 5);
  }
}

// The first en-route event that applies once the timer has run out.
void en_route_event(char* text)
{
  const int dest = atc.plan_apt_wrl;
  float lat, lon, dx, dy, dz;
  airport_latlon(dest, &lat, &lon);
  xyz_with_latlonel(&dx, &dy, &dz, lat, lon, 0);
  // The handover distance grows with height: 20 nm at sea level, 60 nm at 15000 ft, 100 nm at
  // 30000 ft.
  const float radius = 20 * con.nmtomtrs + 80 * con.nmtomtrs * flt[0].y / (30000 * con.fttomtrs);
  if (sqrtf(sqr(dx - flt[0].x) + sqr(dz - flt[0].z)) < radius) {
    atc_catf(text, "contact %s approach on ", airport_name(dest));
    app_random_freq(text);
    hand_over(text, 6);
    return;
  }
  const int h = intround(flt[0].h_ind * con.mtrstoft), c = fpl.cruise_alt;
  // Complains only when the user is over 200 ft off and not already correcting. With cruise 8000
  // and 8300 indicated, a vh_ind of -1 draws the call, while -3 does not.
  if ((h > c + 200 && flt[0].vh_ind > -2.0f) || (h < c - 200 && flt[0].vh_ind < 2.0f)) {
    atc_catf(text, "your flight plan calls for %d", c);
    if (fpl.mr) atc_cat(text, " feet while enroute, Sir. I will need you to ");
    else if (fpl.mrs) atc_cat(text, " feet while enroute, Madam. I will need you to ");
    else atc_cat(text, " feet while enroute. I will need you to ");
    atc_cat(text, h < c ? "climb" : "descend");
    atc_cat(text, " and maintain that altitude. You may amend your plan if you want a different altitude.");
    say(text);
    return;
  }
  if (flt[0].v_ind > 250 && flt[0].y * con.mtrstoft < 10000) {
    atc_cat(text, "I will need you to stay below 2 5 0 knots while below ten thousand feet.");
    say(text);
    return;
  }
  // Ends an earlier detour around traffic. Altitude and speed calls come first, so this one may
  // wait for a later event.
  if (on_random) {
    on_random = 0;
    atc_catf(text, "proceed back on course to %s", airport_name(dest));
    say(text);
    return;
  }
  on_random = make_random_call(1, 1);
}

// On check-in, either requests the localizer approach for the user or clears an approach of choice
// and closes the plan. Otherwise it watches for the tower handover, which a field without a tower
// never gets.
void approach(int check_in, char* text)
{
  const int dest = atc.plan_apt_wrl;
  if (atc.waiting_new_frq && !check_in) return;
  if (check_in) {
    int rwy = -1, dir = 0, has_loc = 0, loc = -1;
    get_active_rway(dest, &rwy, &dir, &has_loc, &loc, 1);
    if (fpl.ifr && has_loc > 0 && loc >= 0 && loc <= nav_wrl_max) {
      char request[KL_STR];
      snprintf(request, sizeof request, "%s%s", nav_type[loc] == 5 ? "request LOC" : "request ILS", nav_name[loc]);
      controller_respond(request);
    } else {
      // Works on a copy so that text still holds only the call sign if the tower handover below
      // adds to it in the same call.
      char closing[KL_STR];
      snprintf(closing, sizeof closing, "%s", text);
      atc_cat(closing, fpl.ifr ? "cleared full approach of your choice." : "cleared visual approach of your choice.");
      fpl.onfile = fpl.activated = 0;
      say(closing);
    }
  }
  float lat, lon;
  airport_latlon(dest, &lat, &lon);
  // Distance is measured in plain degrees, 0.2 being about 12 nm of latitude. Vectors in progress
  // hold the handover back.
  if (!atc.vectors_in_progress && valid_airport(dest) && apt_twr[dest] &&
      sqrtf(sqr(flt[0].lat - lat) + sqr(flt[0].lon - lon)) < 0.2f) {
    atc_catf(text, "contact %s tower on ", airport_name(dest));
    app_random_freq(text);
    hand_over(text, 7);
  }
}

}  // namespace

// Advances the plan by one step per call, with check_in nonzero when the user has just called the
// new controller. A towered departure runs through phases 0, 3, 4, 5, 6, 7, 8, 9; other starts go
// from 0 to 5. Other phase values do nothing.
void handle_plan(int check_in)
{
  // Drops any deadline left from an earlier departure, so it cannot trigger the next handover to
  // center before check-in.
  if (atc.plan_phase != 4) handoff_time = kNever;
  char text[KL_STR];
  // Must come first, because it overwrites the buffer while the later pieces append. If no branch
  // speaks, the prepared call sign is simply discarded.
  start_command_string(text, 1);
  const int dest = atc.plan_apt_wrl;

  switch (atc.plan_phase) {
    case 0: clearance(text); break;
    case 3:
      if (flt[0].y_agl > 200) {
        atc_cat(text, "contact departure.");
        hand_over(text, 4);
      }
      break;
    case 4:
      if (check_in) {
        atc_catf(text, "radar contact. Climb to %d approved, proceed on course to %s.", fpl.cruise_alt,
                 airport_name(dest));
        // Handover follows 15 to 45 s after check-in; checking in again draws a new deadline.
        handoff_time = msc.totl_time + 15 + atc_fraction() * 30;
        say(text);
      } else if (msc.totl_time > handoff_time) {
        atc_cat(text, "contact center ");
        app_random_freq(text);
        atc_cat(text, ".");
        hand_over(text, 5);
      }
      break;
    case 5:
      if (check_in) {
        atc_catf(text, "roger proceed on course to %s ", airport_name(dest));
        app_altimeter(text, atm.sea_press_HG);
        atc_cat(text, ". ");
        if (atc_fraction() < 0.3f) {
          atc_cat(text, " Reset transponder squawk ");
          app_squawk(text);
          atc_cat(text, ".");
        }
        say(text);
        time_next_trans = msc.totl_time + 15 + atc_fraction() * 30;
      } else if (!atc.waiting_new_frq && msc.totl_time > time_next_trans) {
        // Rearmed before the event runs, so the next attempt is 15 to 30 s away even if this one
        // says nothing.
        time_next_trans = msc.totl_time + 15 + atc_fraction() * 15;
        en_route_event(text);
      }
      break;
    case 6: approach(check_in, text); break;
    case 7:
      if (check_in) {
        app_wind_string(text, (int)atm.wnddir[0], (int)atm.wndspd[0], (int)atm.shrdir[0], (int)atm.shrspd[0]);
        atc_cat(text, ", cleared to land ");
        app_current_rway_string(text, dest, 1);
        atc_catf(text, " %s.", airport_name(dest));
        // Landing needs no frequency change, so the phase moves on without a handover and the next
        // one waits for the aircraft to slow on the ground.
        atc.plan_phase = 8;
        say(text);
      }
      break;
    case 8:
      if (flt[0].onground_all && flt[0].v < 10) {
        atc_cat(text, "make next turn-off contact ground ");
        app_ground_freq(text);
        atc_cat(text, " when clear.");
        hand_over(text, 9);
      }
      break;
    case 9:
      if (check_in) {
        atc_cat(text, "taxi to the ramp.");
        // Clearing both flags closes the plan; plan_phase itself stays at 9.
        fpl.onfile = fpl.activated = 0;
        say(text);
      }
      break;
    default: break;
  }
}
