// WX_MAIN.cpp -- the briefing program Wxdesk: start-up (the airport table,
// the weather test, the aircraft), the one screen with its two airport
// pickers, aircraft chooser, altitude and briefing button, the commands, and
// the briefing file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_BIG_FUN_world.h"
#include "KL_BTN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "WX_MAIN.h"
#include "platform.h"

wxdesk_struct wxd;
wx_report_struct brief_wx;

namespace {

enum { CMD_ABOUT = 0, CMD_SAVE = 100, CMD_QUIT = 102 };
enum { SEARCH_AIRPORTS = 1 };   // the identifier search of the lists looks up airports
enum { FILE_KIND_AIRCRAFT = 3 };

const char* const kAircraftHelp =
    "This is the plane you will take on this flight. It's performance is considered for estimation "
    "of time enroute, which the wxdesk uses to give you your briefing below.";
const char* const kAltitudeHelp =
    "This is the altitude you have planned enroute. This is one of the pieces of information you "
    "give the controller when filing a flight plan or requesting a weather briefing in reality. It "
    "is used to correctly phrase your request for weather below.";

void boot_line()
{
  MACIBM_showinit("Scanning airports.");
  if (KL_frame_trace) KL_frame_trace("init:boot_line");
}

// The line is shown when the index of the previous record is a multiple of
// 400: at the 2nd, 402nd, 802nd ... record.
bool boot_line_due(int index) { return index >= 1 && (index - 1) % 400 == 0; }

}  // namespace

// ===========================================================================
// Start-up
// ===========================================================================

void wx_clear_state()
{
  memset(&wxd, 0, sizeof wxd);
  memset(&brief_wx, 0, sizeof brief_wx);
  wxd.keyboard_owner = -1;
  snprintf(wxd.acf_name, sizeof wxd.acf_name, "%s", "untitled.acf");
  wxd.plan_alt = 5000;
  apt_wrl_max = -1;
  rwy_wrl_max = -1;
  memset(apt_inreg, 0, sizeof apt_inreg);
}

namespace {

// A damaged airport file is said on screen: which file, what is wrong and
// what the program does now.  Nothing is ever written to it.
void airports_damaged(const char* path, const char* what)
{
  char next[200];
  if (apt_wrl_max < 0)
    snprintf(next, sizeof next, "%s", "Wxdesk goes on without airports: the airport lists stay empty.");
  else
    snprintf(next, sizeof next, "Wxdesk goes on with the %d airports read before the damage.", apt_wrl_max + 1);
  MACIBM_alert(0, "The airport data file is damaged:", path, what, next, 15);
}

}  // namespace

void wx_read_airports()
{
  apt_wrl_max = -1;
  rwy_wrl_max = -1;
  char path[KL_STR + 16];
  snprintf(path, sizeof path, "%sapt.dat", ear_path);
  inf_use = 0;
  // A wrong version is a damaged file here, not the end of the program.
  if (!inf_open(path, 21, 600, 0)) {
    inf_close();
    if (inf_is_there(path)) {
      airports_damaged(plat_resolve_case(path).c_str(),
                       "It is empty, or not an airport data file of version 600.");
      return;
    }
    MACIBM_alert(0, "I am unable to access a nav or airport data file!",
                 "The path I am looking at is as follows:", path,
                 "Make sure the file listed above is available in the path listed above!", 15);
    return;
  }
  // Each record is read whole before it enters the table: a file cut short
  // or holding a record that cannot be read keeps the airports before it.
  // Runway, tower and start lines before the first airport belong to no
  // airport of the table: they are read and dropped.
  const char* damage = nullptr;
  for (;;) {
    int code = 0;
    if (!intscan_quiet(&code)) {
      damage = "It ends before its closing line \"99\", or holds a record code that cannot be read.";
      break;
    }
    if (code == 99) break;
    if (code == 1) {
      float h;
      int twr, bld;
      char id[APT_ID_LEN], name[APT_NAME_LEN];
      if (!scan_apt_line(&h, &twr, &bld, id, name, nullptr)) {
        damage = "One of its airport records ends early or holds a value that cannot be read.";
        break;
      }
      if (apt_wrl_max >= APT_WRL_CAP - 1)
        MACIBM_alert(0, "Too many airports in apt.dat file!", "", "", "", 16);
      const int a = ++apt_wrl_max;
      if (boot_line_due(a)) boot_line();
      apt_h[a] = h;
      apt_twr[a] = twr;
      apt_bld[a] = bld;
      memcpy(apt_id[a], id, sizeof id);
      memcpy(apt_name[a], name, sizeof name);
      if (apt_name[a][0] == '-') apt_name[a][0] = ' ';
      apt_h[a] *= con.fttomtrs;
      apt_lo_ind[a] = rwy_wrl_max + 1;
      apt_hi_ind[a] = rwy_wrl_max;   // no runway yet
      // Every airport of the table may report its weather.
      apt_inreg[a] = 1;
    } else if (code == 10) {
      float lat, lon, hdng, len, width;
      double disp, blast;
      int rcode;
      char num[RWY_NUM_LEN];
      if (!scan_rwy_line(&lat, &lon, num, &hdng, &len, &disp, &blast, &width, &rcode, nullptr)) {
        damage = "One of its runway records ends early or holds a value that cannot be read.";
        break;
      }
      if (apt_wrl_max < 0) continue;
      if (rwy_wrl_max >= RWY_WRL_CAP - 1)
        MACIBM_alert(0, "Too many runways in apt.dat file!", "", "", "", 16);
      const int r = ++rwy_wrl_max;
      if (boot_line_due(r)) boot_line();
      rwy_lat[r] = lat;
      rwy_lon[r] = lon;
      memcpy(rwy_numstr[r], num, sizeof num);
      rwy_hdng[r] = hdng;
      rwy_len[r] = len * con.fttomtrs;
      rwy_disp[r] = disp;
      rwy_blast[r] = blast;
      rwy_width[r] = width * con.fttomtrs;
      rwy_code[r] = rcode;
      apt_hi_ind[apt_wrl_max] = r;
    } else if (code == 14) {
      float lat, lon, dy;
      if (!scan_tower_line(&lat, &lon, &dy, nullptr)) {
        damage = "One of its tower records ends early or holds a value that cannot be read.";
        break;
      }
    } else if (code == 15) {
      float lat, lon, psi;
      if (!scan_start_line(&lat, &lon, &psi, nullptr)) {
        damage = "One of its start records ends early or holds a value that cannot be read.";
        break;
      }
    }
    // Any other code carries no fields: the next number is the next code.
  }
  inf_close();
  if (damage) airports_damaged(plat_resolve_case(path).c_str(), damage);
}

void wx_check_weather()
{
  char path[KL_STR + 16];
  snprintf(path, sizeof path, "%smetar.skf", app_path);
  set_dir_chars(path);
  if (FILE* f = plat_fopen_read(path)) {
    fclose(f);
    wxd.weather_file = 1;
    return;
  }
  wxd.weather_file = 0;
  // Without reports the simulator's general file is the test that weather
  // is there at all; nothing read from it enters the briefing.
  if (handle_prefs(0, 7, gen_path)) {
    MACIBM_alert(0, "I could not find the weather file \"metar.skf\"!", path,
                 "There are no weather reports to brief from.",
                 "Each briefing will say where it has no report.", 15);
    return;
  }
  MACIBM_alert(0, "I could not find an Aerovant prefs file or a Metar.skf weather file!",
               "In other words, I have no weather to give you a briefing with!",
               "Download the weather file \"metar.skf\" into the program folder, or run Aerovant "
               "once, before requesting a briefing.",
               "", 16);
}

void wx_cruise_estimate()
{
  float kts = 0.75f * pln[0].Vno;
  switch (pln[0].en_type[0]) {
    case 0:
    case 1: kts *= 1.1f; break;
    case 2: kts *= 1.5f; break;
    case 4:
    case 5: kts *= 2.0f; break;
    default: break;
  }
  wxd.cruise_kts = kts;
}

void wx_load_aircraft()
{
  memset(&pln[0], 0, sizeof pln[0]);
  if (wxd.acf_path[0]) {
    char path[KL_STR];
    C_to_C(wxd.acf_path, path);
    // A file that cannot be read leaves the zeroed aircraft: no time enroute.
    if (!read_acf_struct(0, path)) memset(&pln[0], 0, sizeof pln[0]);
  }
  wx_cruise_estimate();
}

int wx_winmain()
{
  MACIBM_program = PROG_WXDESK;
  KL_host = KL_host_struct{};
  MACIBM_init();
  wx_clear_state();
  wx_read_airports();
  wx_check_weather();
  wx_load_aircraft();
  mnw.search_type = SEARCH_AIRPORTS;
  MACIBM_startwind(0, "ready to go");
  while (!gdone) MACIBM_event_proc();
  MACIBM_finishup();
  return 0;
}

// ===========================================================================
// The screen
// ===========================================================================

namespace {

// One airport picker.  The framework's typed-text buffer is the search text
// of the picker that took the keyboard last; the other keeps its own text
// and does not see this frame's keys.
void airport_picker(int which, float x, float y)
{
  char* search = which ? wxd.dst_search : wxd.dep_search;
  int* kind = which ? &wxd.dst_search_kind : &wxd.dep_search_kind;
  int* selection = which ? &wxd.dst_apt : &wxd.dep_apt;
  if (mnw.mouse_clicked && mnw.mx >= x - 16 && mnw.mx <= x + 310 && mnw.my >= y - 157 &&
      mnw.my <= y + 132 && wxd.keyboard_owner != which) {
    wxd.keyboard_owner = which;
    C_to_C(search, g_cs_input);
  }
  const int owner = (wxd.keyboard_owner == which);
  const int keep_key = mnw.key_hit;
  if (owner) C_to_C(g_cs_input, search);
  else mnw.key_hit = 0;
  BTN_big_name_list(x, y, apt_name, apt_id, selection, 0, apt_wrl_max, 0, search, kind);
  if (owner) C_to_C(search, g_cs_input);
  mnw.key_hit = keep_key;
}

}  // namespace

void wx_update()
{
  BTN_frame2(1, 0, 0, mnw.win_dx, mnw.win_dy - 20, mnw.text[600]);
  BTN_frame2(2, 26, 36, mnw.win_dx - 52, mnw.win_dy - 90, "");
  BTN_frame2(5, 38, 252, 724, 80, "");
  BTN_frame2(5, 38, 47, 724, 195, "");

  airport_picker(0, 54, 524);
  airport_picker(1, 449, 524);

  char before[KL_STR];
  C_to_C(wxd.acf_path, before);
  if (BTN_select_file(63, 680, wxd.acf_name, wxd.acf_path, FILE_KIND_AIRCRAFT, kAircraftHelp) &&
      strcmp(before, wxd.acf_path) != 0)
    wx_load_aircraft();

  BTN_float(66, 485, 680, &wxd.plan_alt, 5, 0, 0, mnw.text[0], kAltitudeHelp);
  if (BTN_bool_action(691, 684, 0, 1, mnw.text[1])) build_briefing();

  OGL_string(66, 48, 315, wxd.para_intro, 640, 106);
  OGL_string(66, 48, 225, wxd.para_dep, 640, 106);
  OGL_string(66, 48, 185, wxd.para_enroute, 640, 106);
  OGL_string(66, 48, 145, wxd.para_dest, 640, 106);
}

void wx_handlekey(int, int) {}

// ===========================================================================
// Commands and the briefing file
// ===========================================================================

int wx_write_briefing_file()
{
  // Always the program folder: the file dialogs move the current folder,
  // and the language folder holds a menu file of the same name.
  const std::string final_path = plat_native_path(std::string(app_path) + "Wxdesk.txt");
  std::string text;
  for (const char* p : {wxd.para_intro, wxd.para_dep, wxd.para_enroute, wxd.para_dest}) {
    text += std::string(p, strnlen(p, WX_PARA - 1));
    text += "\n\n";
  }
  return save_bytes(final_path.c_str(), text.data(), text.size());   // a failure is told by the writer
}

void wx_handlemenu(int code)
{
  switch (code) {
    case CMD_ABOUT: MACIBM_alert(0, "", "", "", "", 14); break;
    case CMD_SAVE:
      MACIBM_alert(0, "I will now create a file called 'Wxdesk.txt' with this briefing in it.",
                   "You may print it for reference during your flight.",
                   "This is common practice in real aviation.", "", 15);
      build_briefing();
      wx_write_briefing_file();
      break;
    case CMD_QUIT: gdone = 1; break;
    default: break;
  }
}
