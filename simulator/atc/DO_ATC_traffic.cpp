// DO_ATC_traffic.cpp -- the controller talking to other, imaginary aircraft
// so that the frequency sounds busy; now and then the call is for the user:
// vectors around traffic or a hand-off to another center frequency.
#include <cmath>

#include "DO_ATC.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"

// Kinds of aircraft heard on the frequency.  Rows 0..17 fly low, rows
// 11..25 high; the light twins and turboprops of 11..17 fly both.
static const char* const kPlaneKind[26] = {
    "light trainer",              // 0
    "four-seat high-wing",        // 1
    "low-wing trainer",           // 2
    "four-seat low-wing",         // 3
    "retractable single",         // 4
    "cabin single",               // 5
    "touring single",             // 6
    "fast touring single",        // 7
    "fast retractable single",    // 8
    "kit-built single",           // 9
    "composite racer",            // 10
    "light training twin",        // 11
    "light twin",                 // 12
    "cabin-class twin",           // 13
    "pressurized twin",           // 14
    "single turboprop",           // 15
    "canard turboprop",           // 16
    "pusher turboprop",           // 17
    "light business jet",         // 18
    "midsize business jet",       // 19
    "business jet",               // 20
    "three-engine airliner",      // 21
    "narrow-body twinjet",        // 22
    "long narrow-body twinjet",   // 23
    "wide-body twinjet",          // 24
    "wide-body airliner",         // 25
};
static constexpr int kLowKinds = 18, kHighFirst = 11, kHighKinds = 15;
static constexpr float kLowBelowFt = 10000, kVectorsBelowFt = 20000;

void app_rand_plane(char* text, float altitude_ft)
{
  const int i = altitude_ft < kLowBelowFt ? atc_draw(kLowKinds) : kHighFirst + atc_draw(kHighKinds);
  atc_cat(text, kPlaneKind[i]);
}

// Vectors around traffic, for the user or another aircraft; 1 when for
// the user.  Nothing is said at or above 20,000 ft.
static int traffic_vectors(char* text, int may_address_user)
{
  const float alt_ft = flt[0].y * con.mtrstoft;
  if (!(alt_ft < kVectorsBelowFt)) return -1;
  const int for_user = may_address_user && atc_fraction() < 0.1f;
  start_command_string(text, for_user);
  // Never closer than 20 degrees either side of the nose.
  int o = atc_draw(91) - 45;
  if (o >= -20 && o <= 20) o = o < 0 ? -20 : 20;
  const float m = std::isfinite(flt[0].magpsi) ? flt[0].magpsi : 0.0f;
  const int h = (int)((float)o + m);
  app_turn_word(text, h);
  app_heading_string(text, h, 10);
  atc_cat(text, " vectors around a ");
  app_rand_plane(text, alt_ft);
  if (o < -30) atc_cat(text, " at your 12 o-clock.");
  else if (o < 0) atc_cat(text, " at your 1 o-clock.");
  else if (o < 30) atc_cat(text, " at your 10 o-clock.");
  else atc_cat(text, " at your 11 o-clock.");
  return for_user;
}

int make_random_call(int may_address_user, int may_hand_off)
{
  if (mnw.verbal_timeout > mnw.elapsed_time) return 0;   // the last sentence is still on
  char text[KL_STR] = "";
  int vectored_user = 0;
  const int kind = 1 + atc_draw(8);
  switch (kind) {
    case 1:
      start_command_string(text, 0);
      atc_cat(text, "squawk 1 2 0 0 good day.");
      break;
    case 2:
      start_command_string(text, 0);
      atc_cat(text, "reset transponder squawk ");
      app_squawk(text);
      atc_cat(text, ".");
      break;
    case 3: {
      static const char* const kClock[5] = {"10 o-clock,", "11 o-clock,", "12 o-clock,", "1 o-clock,",
                                            "2 o-clock,"};
      start_command_string(text, 0);
      atc_cat(text, "you have traffic at your ");
      atc_cat(text, kClock[atc_draw(5)]);
      atc_cat(text, " should be no factor.");
      break;
    }
    case 4:
    case 5:
    case 6: {
      const int r = traffic_vectors(text, may_address_user);
      if (r < 0) return 0;
      vectored_user = r;
      break;
    }
    default: {
      const int for_user = may_address_user && may_hand_off && atc_fraction() < 0.1f;
      start_command_string(text, for_user);
      atc_cat(text, "contact center on ");
      app_random_freq(text);
      atc_cat(text, ".");
      if (for_user) atc.waiting_new_frq = 1;
      break;
    }
  }
  speakstring(text);
  return vectored_user;
}
