// WX_MAIN.h -- the briefing program Wxdesk: its state, start-up, screen and
// commands, and the composition of the spoken-style weather briefing.
#pragma once

#include "KL_FILE_metar.h"
#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Program state
// ---------------------------------------------------------------------------

// wxdesk_struct (global wxd): what the user chose and the last briefing.
// Cleared at start-up; written only by the screen, the commands and the
// composition below.
enum { WX_PARA = 500 };   // bytes of one paragraph, terminator included

struct wxdesk_struct {
  char acf_name[KL_STR];          // the chosen aircraft file's name; "untitled.acf" at start
  char acf_path[KL_STR];          // its path (':' separators); empty = no aircraft
  int dep_apt, dst_apt;           // departure and destination, indexes of the airport table
  float plan_alt;                 // ft, planned altitude; 5000 at start
  float cruise_kts;               // kt, estimated cruise speed of the aircraft in slot 0
  char para_intro[WX_PARA];       // the four paragraphs of the last briefing
  char para_dep[WX_PARA];
  char para_enroute[WX_PARA];
  char para_dest[WX_PARA];
  // The two airport pickers keep their own search text and mode; the
  // framework's typed-text buffer belongs to the one that last took the
  // keyboard (0 departure, 1 destination, -1 neither yet).
  char dep_search[KL_STR], dst_search[KL_STR];
  int dep_search_kind, dst_search_kind;   // 0 by name, 1 by identifier, other: none yet
  int keyboard_owner;
  int weather_file;               // 1 when "metar.skf" could be opened at start
  int unreported;                 // lookups of the last briefing that found no report
};
extern wxdesk_struct wxd;

// brief_wx: the report of the last lookup.  Each lookup reads its report
// from a clean slate (read_METAR), so a group the report lacks is "not
// reported" in the sentence, never a value of the station before it; a
// lookup that finds no station says so and describes nothing.  Cleared at
// start-up.
using wx_report_struct = metar_report;
extern wx_report_struct brief_wx;

// ---------------------------------------------------------------------------
// WX_MAIN: start-up, airport table, aircraft, screen, commands
// ---------------------------------------------------------------------------

// The whole run: framework start-up, the program's own, the frame loop and
// the finishing routine.  0 on a normal quit (fatal alerts exit with 1).
int wx_winmain();
// Clears the program state and the weather values (start-up step 2 and 5).
void wx_clear_state();
// Reads "Resources:Earth nav data:apt.dat" into the world airport tables;
// a missing file is a message alert and an empty table.  Each time it shows
// its boot line it also calls KL_frame_trace("init:boot_line"), so a test
// can tell at which airport the line came.
void wx_read_airports();
// 1 when "metar.skf" or the simulator's general preference file is there;
// otherwise the fatal alert that there is no weather to brief.
void wx_check_weather();
// cruise_kts from the aircraft in slot 0.
void wx_cruise_estimate();
// Reads the aircraft at acf_path into slot 0 (an empty path leaves the
// zeroed aircraft) and estimates its cruise speed.
void wx_load_aircraft();

void wx_update();                             // the screen, once a frame
void wx_handlekey(int modifier, int code);    // no keys: does nothing
void wx_handlemenu(int code);                 // commands 0, 100, 102

// Writes "Wxdesk.txt" into the program folder by a temporary file and a
// rename; 1 when it is in place, else 0 after a message alert.
int wx_write_briefing_file();

// ---------------------------------------------------------------------------
// WX_TEXT: the briefing text
// ---------------------------------------------------------------------------

// Composes the four paragraphs from the state, the airport table and the
// nearest reports.
void build_briefing();
// Appends the sentence for the report nearest (lat, lon) to `paragraph`
// (WX_PARA bytes); `which` 0 names the departure airport when no station is
// found, any other value the destination.
void describe_METAR(float lat, float lon, char* paragraph, int which);
// The sentence itself from brief_wx, for the station called `name`: the part of
// describe_METAR after the lookup.
void describe_weather(char* paragraph, const char* name);
// The departure time said in the introduction, hhmm as a number: the
// departure report's time plus 30 minutes, on the clock.
int wx_departure_clock(float report_sec);
