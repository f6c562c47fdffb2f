// WINDOWS_snd.cpp -- the sound screen (screen 22) and the operations-and-
// warnings screen (screen 23): two screens of on/off switches.
#include "WINDOWS.h"

#include "KL_BTN.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

namespace {

// Draws two screens of check boxes from tables that pair a setting's address with its caption and
// help text. The boxes write directly into the set and mnw globals, so most switches need no
// further handling here. The exception is the main sound switch, which is compared with its value
// from the previous pass so that the looping sounds are started or stopped once per change. The
// operations screen keeps no state of its own and takes its layout from the order of its table.
void label(float x, float y, const char* s) { BTN_util_draw_label(x, y, LABEL_ONE_LINE, s); }

// One row of either screen. The caption is an index into mnw.text, not the text itself, so it
// follows whatever text table is loaded.
struct on_off {
  int* field;
  int caption;
  const char* help;
};

// The sound switch as the sound screen saw it on its previous frame; -1
// until the screen is first drawn.
int old_sound_on = -1;

}  // namespace

// ---------------------------------------------------------------------------
// Sound (screen 22)
// ---------------------------------------------------------------------------

void manage_snd()
{
  screen_frame();
  BTN_frame2(5, 38, 48, mnw.win_dx - 76, 102, "");
  // The first pass takes over the current state, so opening the screen does not by itself count as
  // a change and restart the sounds.
  if (old_sound_on < 0) old_sound_on = mnw.sound_on;
  const on_off rows[6] = {
      {&mnw.sound_on, txt(191), "This turns on Aerovant engine, wind, rain, flap, gear, and other sounds."},
      {&set.headset_on, txt(192),
       "This turns down the Aerovant engine sounds, as it would sound in you were wearing good headsets."},
      {&set.warn_bb, txt(193), "This turns on the aural warning system sounds (the warning voice) on airplanes so equipped."},
      {&set.radio_chatter, txt(194),
       "This plays radio chatter in the background that you can customize in the sounds folder."},
      {&mnw.voice_on, txt(195),
       "This allows verbal air traffic control. You have to have speech synthesis installed on your machine for "
       "this to work."},
      {&set.text_out, txt(196),
       "This allows air traffic control text output, which you might want turned off if you are using verbal air "
       "traffic control."},
  };
  // The headset row, k of 1, is indented by 20 to show that it belongs to the sound switch above
  // it. The rows run from 265 down to 165, clear of the voice message at 130.
  for (int k = 0; k < 6; k++) BTN_boolean(k == 1 ? 70 : 50, 265.0f - 20 * k, rows[k].field, mnw.text[rows[k].caption], rows[k].help);

  // What the machine can do, whatever the user switched on.
  if (mnw.voice_avail) {
    label(52, 130, mnw.text[284]);
  } else {
    label(52, 130, mnw.text[285]);
    // The extra hint appears only when speech is unavailable. The voice switch above can still be
    // set either way.
    BTN_util_draw_label(52, 110, LABEL_LEFT_ALIGNED, mnw.text[287]);
  }

  // The looping sounds follow the switch at once, without leaving the screen.
  if (mnw.sound_on != old_sound_on) {
    // The new state is stored along with the call, so play_engine_wind_rain runs once per change
    // and not on every pass. The test comes after the boxes are drawn, so a click takes effect in
    // the same pass. A switch changed elsewhere while this screen is closed is noticed the next
    // time it is drawn.
    old_sound_on = mnw.sound_on;
    play_engine_wind_rain(mnw.sound_on);
  }
}

// ---------------------------------------------------------------------------
// Operations and warnings (screen 23)
// ---------------------------------------------------------------------------

void manage_wrn()
{
  screen_frame();
  const char* otto_help =
      "This lets the autopilot automatically set to your current condition when engaged (or not!) to suit your "
      "preference.";
  // A null field is the extra step before a new group.
  const on_off rows[] = {
      {&set.start_ramp, txt(515),
       "This lets you start at the ramp, not on the runway. But be aware you must choose a ramp location to start "
       "in the AIRPORT-editing sreen in Terrasmith!"},
      {&set.start_running, txt(197),
       "This lets you start with the engines running and switches on or not to suit your preference."},
      {nullptr, 0, nullptr},
      {&set.ottoset_spd, txt(198), otto_help},
      {&set.ottoset_hdg, txt(199), otto_help},
      {&set.ottoset_vvi, txt(200), otto_help},
      {&set.ottoset_alt, txt(201), otto_help},
      {nullptr, 0, nullptr},
      {&set.warn_oV, txt(202),
       "If this is on, Aerovant will shed certain flying surfaces if you over-speed your plane. Do not overs-peed "
       "your plane."},
      {&set.warn_oG, txt(203),
       "If this is on, Aerovant will shed certain flying surfaces if you over-G your plane. Do not over-G your "
       "plane."},
      {&set.warn_oVfe, txt(204),
       "If this is on, Aerovant will remove your flaps if you have the flaps down above the maximum flap extension "
       "speed (Vfe, the high-end of the white arc on the airspeed indicator."},
      {&set.warn_oVle, txt(205),
       "If this is on, Aerovant will remove your landing gear doors if you have the gear down above the maximum "
       "gear extension speed (Vle)."},
      {&set.reset_on_crash, txt(511),
       "If this is on, Aerovant will reset your craft to the nearest airport if you hit the ground hard enough to "
       "be considered a fatal accident."},
      {nullptr, 0, nullptr},
      {&set.warn_text, txt(516),
       "If this is on, Aerovant will give you yellow text warnings of any serious non-obvious problems in the "
       "upper-right of the screen."},
      {&set.warn_frame, txt(206), "If this is on, Aerovant will warn you annoyingly if your frame rate gets too low."},
      {&mnw.track_net, txt(514),
       "If this is on, Aerovant will dump it's internet I/O to the file error.out. This is useful for seeing what "
       "data Aerovant is sending and receiving."},
  };
  // The first row hangs from the top of the window, and each table entry, spacers included, takes
  // 20 units. An added entry therefore moves everything below it down; the seventeen here end at
  // 398 below the top.
  float y = mnw.win_dy - 78;
  for (const on_off& r : rows) {
    // A spacer has no field to edit and its caption of 0 is only a filler, so this test must guard
    // the whole call while the step down still happens.
    if (r.field) BTN_boolean(48, y, r.field, mnw.text[r.caption], r.help);
    y -= 20;
  }
}
