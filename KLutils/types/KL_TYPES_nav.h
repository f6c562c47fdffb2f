// KL_TYPES_nav.h -- navstruct (global nav): the radio and navigation state
// of the user's aircraft.  Created zeroed at start, lives for the whole run;
// the panel's radio heads, GPS and autopilot write the pilot's choices, the
// world cycle what the receivers receive.  Only the user's aircraft has radios.
//
// Receiver index of every [6] array: 0 NAV 1, 1 NAV 2, 2 ADF 1, 3 ADF 2,
// 4 GPS waypoint, 5 stand-alone DME.  COM 1 and 2 use entries 0 and 1 of
// Cfreq / CfreqSTDBY; 2..5 are only carried by the preference files.
// Frequencies: NAV, DME and COM in MHz x 100; ADF in kHz 0..999;
// transponder four octal digits as a decimal number 0000..7777.
//
// Start-up (init_gen) sets NAV 1, NAV 2 (active and standby) and the DME
// receiver to 11170, COM 1 and 2 to 12100, ADF 1 and 2 to 210 kHz, the
// transponder to 1200, marker_out 1, audio_out 10 (COM 1), gps_type
// WPT_AIRPORT, gps_use_index and gps_apt_index 1600, gps_vor_index 2100,
// gps_ndb_index 700, gps_fix_index 0 and sea_press_HG 29.92; the general
// preference file then restores, in this order: sea_press_HG, Nfreq,
// NfreqSTDBY, Cfreq, CfreqSTDBY and OBS (six each), hd_sel, transponder and
// the six ints gps_type .. gps_fix_index.  Loading the databases limits the
// four per-kind GPS indexes to their tables.  Every flight start
// (init_flt_0) clears the 100 FMS entries (kind 0, identifier of five
// blanks, no altitude, position 0), sets fms_disp_index and DMEsel to 0 and
// marker_audio_working and gear_audio_working to 1; the re-entry and
// approach starts also aim the GPS and both course selectors at their
// landing runway and the HSI at the GPS.
#pragma once

#include "KL_TYPES_caps.h"   // KL_STR

enum {
  NAV_RECEIVERS = 6,
  FMS_ENTRIES = 100,
};

// Kinds of a waypoint in the flight plan and of the GPS's target.
enum {
  WPT_NONE = 0,      // empty entry
  WPT_AIRPORT = 1,   // an airport of the database
  WPT_NDB = 2,       // a navaid of the database
  WPT_VOR = 3,       // a navaid of the database
  WPT_FIX = 11,      // a fix of the database
  WPT_LATLON = 13,   // a plain position held in the plan itself
};

struct navstruct {
  char nav_id[NAV_RECEIVERS][KL_STR];     // identifier of the received station; row 4 the GPS waypoint
  int Nfreq[NAV_RECEIVERS];               // active frequency of each receiver
  int NfreqSTDBY[NAV_RECEIVERS];          // standby frequency (flip-flop heads)
  int Cfreq[NAV_RECEIVERS];               // active COM frequency
  int CfreqSTDBY[NAV_RECEIVERS];          // standby COM frequency
  float OBS[NAV_RECEIVERS];               // degrees magnetic, selected course; 4 the GPS desired track
  float card[NAV_RECEIVERS];              // degrees, ADF compass-card rotation
  int type[NAV_RECEIVERS];                // station kind: 0 none, 2 NDB, 3 VOR, 4 ILS, 5 localizer, 12 DME
  int has_dme[NAV_RECEIVERS];             // a DME is received on the frequency
  float X_nav[NAV_RECEIVERS], Y_nav[NAV_RECEIVERS], Z_nav[NAV_RECEIVERS];   // m, local station position
  float X_gs[NAV_RECEIVERS], Y_gs[NAV_RECEIVERS], H_gs[NAV_RECEIVERS], Z_gs[NAV_RECEIVERS];
                                          // m, glide-slope antenna; H_gs its database elevation
  float X_dme[NAV_RECEIVERS], Y_dme[NAV_RECEIVERS], Z_dme[NAV_RECEIVERS];   // m, DME position
  float course[NAV_RECEIVERS];            // degrees, localizer course or corrected VOR course
  float slope[NAV_RECEIVERS];             // degrees, glide-path angle
  float dme_offset[NAV_RECEIVERS];        // nm, DME bias
  float rel_bearing[NAV_RECEIVERS];       // degrees -180..180 from the nose
  float hdefdeg[NAV_RECEIVERS];           // degrees, lateral deviation (row 4: dots)
  float vdefdeg[NAV_RECEIVERS];           // degrees, vertical deviation
  float hdefdot[NAV_RECEIVERS], vdefdot[NAV_RECEIVERS];   // needle dots -5..5, smoothed
  int ntf[NAV_RECEIVERS];                 // 0 flag, 1 to, 2 from
  float dmedist[NAV_RECEIVERS];           // nm 0..999
  float dmesped[NAV_RECEIVERS];           // knots 0..999
  float dmetime[NAV_RECEIVERS];           // minutes 0..999
  int fms_next_index;                     // active FMS entry 0..99
  int fms_disp_index;                     // FMS entry shown on the FMS head
  int fms_type[FMS_ENTRIES];              // WPT_ kind of each entry
  char fms_idstr[FMS_ENTRIES][150];       // identifier text of each entry
  int fms_index[FMS_ENTRIES];             // database index of the entry
  char fms_altstr[FMS_ENTRIES][6];        // ft, altitude text of up to 5 digits
  float fms_lat[FMS_ENTRIES], fms_lon[FMS_ENTRIES];   // degrees, lat/lon entries
  int transponder;                        // code, four octal digits
  float hd_sel;                           // degrees true, heading bug
  float radalt_bug;                       // ft 0..2500, decision height
  int DMEsel;                             // NAV receiver 0 or 1 of the paired DME heads
  int DMEgst;                             // stand-alone DME shows 0 distance, 1 speed and time
  int HSIsel, RMIsel;                     // source: 0 NAV 1, 1 NAV 2, 2 GPS
  int RMI_L_sel, RMI_R_sel;               // 0 NAV, 1 ADF
  int EFIS_1_sel, EFIS_2_sel;             // source of the electronic displays' needles
  int marker_out;                         // marker tones heard
  int audio_out;                          // identifier heard: receiver 0..5, 10 COM 1, 11 COM 2
  int OM_lit, MM_lit, IM_lit;             // marker lights lit
  int marker_audio_working;               // marker tones may sound (mute clears)
  int gear_audio_working;                 // gear warning may sound (mute clears)
  float gps_crnt_course;                  // degrees true 0..360 to the waypoint
  int gps_type;                           // kind of the GPS waypoint (fms_type codes)
  int gps_use_index;                      // database index of the GPS waypoint
  int gps_apt_index, gps_vor_index, gps_ndb_index, gps_fix_index;   // last index of each kind
  float fd_pitch, fd_roll;                // degrees, flight-director commands
  float trim_start;                       // elevator trim when a pitch mode engaged
  float vac_start_time, vac_stop_time;    // s, vacuum supply last back / last stopped
  float sea_press_HG;                     // inHg 0..35, altimeter setting
};
extern navstruct nav;
