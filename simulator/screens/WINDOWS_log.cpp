// WINDOWS_log.cpp -- the pilot's logbook (screen 27), the flight-plan
// filing form (screen 29) and the credits (screen 30).
#include "WINDOWS.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FUNCT_local.h"
#include "FUNCT_record.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"

namespace {

enum {
  COLOUR_TEXT = 61,        // white
  COLOUR_HIGHLIGHT = 85,   // yellow: the entry being flown
  COLOUR_THANKS = 66,      // green
  FONT_SMALL = 104,
  LOG_ROWS_SHOWN = 40,
  FILING_DEP_FIELD = 1000,
  FILING_ARR_FIELD = 1001,
};

void label(float x, float y, const char* s) { BTN_util_draw_label(x, y, LABEL_ONE_LINE, s); }

void ctext(int colour, float x, float y, const char* s, float width = 9999)
{
  // Null and empty texts stop here, so callers may pass either and neither the trace nor the
  // drawing sees them.
  if (!s || !s[0]) return;
  if (BTN_trace.text) BTN_trace.text(colour, x, y, s, FONT_SMALL);
  OGL_string(colour, x, y, s, width, FONT_SMALL);
}

void number(int colour, float x, float y, float v, int digits, int decimals)
{
  OGL_number(colour, x, y, v, digits, decimals, 0, FONT_SMALL);
}

// A fixed-length text of the logbook, shown whole but never past its field.
void field_text(int colour, float x, float y, const char* s, size_t cap)
{
  char t[64];
  // The length is capped at the field's size or at 63, whichever is less, which leaves room for
  // the terminator in t. A field of 64 bytes or more is therefore cut to 63 characters, and a
  // field filled to its last byte needs no terminator of its own.
  const size_t n = strnlen(s, cap < sizeof t ? cap : sizeof t - 1);
  memcpy(t, s, n);
  t[n] = 0;
  ctext(colour, x, y, t);
}

// The left edge of each column of the logbook's rows: date, tail number,
// aircraft, from, to, landings and the four times.
const float kColumnX[10] = {52, 105, 154, 358, 418, 490, 550, 610, 670, 730};

// The column headings, one word of the caption each, every word at the left
// edge of its column: the font's letters are wider than the spaces of one
// caption line would allow, so a caption drawn whole drifts off its
// columns.  Words past the tenth stay with the last heading.
void column_headings(const char* caption)
{
  std::string words[10];
  int n = 0;
  for (const char* p = caption ? caption : ""; *p;) {
    while (*p == ' ') p++;
    if (!*p) break;
    const char* e = p;
    while (*e && *e != ' ') e++;
    // With twelve words, the first ten each open a heading and the last two are joined to the
    // tenth with spaces. n stops at 10, so neither words nor kColumnX is indexed past its end.
    std::string& w = words[n < 10 ? n : 9];
    if (!w.empty()) w += ' ';
    w.append(p, (size_t)(e - p));
    if (n < 10) n++;
    p = e;
  }
  for (int k = 0; k < n; k++) label(kColumnX[k], 550, words[k].c_str());
}

// Kept between calls so the list stays where the slider left it.
int center_index = 0;       // first logbook entry shown
// Both identifier fields share this one variable and are told apart by FILING_DEP_FIELD and
// FILING_ARR_FIELD; -1 matches neither.
int filing_field = -1;      // identifier field of the filing form being typed into

void upper_first_four(char* id)
{
  // The cast keeps characters above 127 from reaching toupper as negative values, for which its
  // behaviour is undefined.
  for (int k = 0; k < 4 && id[k]; k++) id[k] = (char)toupper((unsigned char)id[k]);
}

// Of a pair of check boxes, the one just switched on switches the other off.
void pair(float x, float y_a, float y_b, int* a, int* b, int cap_a, int cap_b, const char* help_a,
          const char* help_b)
{
  // The other box is cleared only when this one has changed and is now on, so switching a box off
  // leaves both off. Box a is handled before b is drawn, so b already shows its cleared state in
  // the same pass.
  if (BTN_boolean(x, y_a, a, mnw.text[cap_a], help_a) && *a) *b = 0;
  if (BTN_boolean(x, y_b, b, mnw.text[cap_b], help_b) && *b) *a = 0;
}

// The fifteen lines of the credits.
const char* const credit_lines[15] = {
    "Updates, new aircraft and new scenery are announced on the project's pages.",
    "Aerovant, Airwright, Terrasmith, Wingshaper and Wxdesk were written by the Aerovant team.",
    "The instrument art, the aircraft and the interface were drawn by the Aerovant artists.",
    "The airport and navigation-aid data were gathered and checked by volunteer contributors.",
    "The land-use and terrain data were prepared from public-domain elevation and land-cover surveys.",
    "Thanks to everyone who designed and shared aircraft for the simulator.",
    "Thanks for the cloud pictures and the sky colours.",
    "Thanks for the planet textures of Earth and Mars.",
    "Thanks for the runway, taxiway and marking textures.",
    "Thanks for the sounds of engines, wind, rain and radio chatter.",
    "Thanks for the airfoil sections used by the default aircraft.",
    "Thanks for the picture on the start-up screen.",
    "Thanks to the testers who flew every version before it was released.",
    "Thanks to the pilots who sent their reports of how real aircraft fly.",
    "And thanks to you, for flying.",
};

}  // namespace

// ---------------------------------------------------------------------------
// Logbook (screen 27)
// ---------------------------------------------------------------------------

void logbook_open_chosen(const char* name)
{
  // The logbook being flown is kept before the chosen one takes its place.
  logbook_write();
  // The name has to change between the two calls: neither takes an argument, so they go by the
  // shared state. The name passed in must not be log_pilot itself, as snprintf may not copy
  // between overlapping buffers.
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", name);
  logbook_read();
}

void logbook_start_new(const char* name)
{
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", name);
  logbook_clear();
}

void manage_log()
{
  screen_frame();
  BTN_frame2(5, 38, 48, 725, 530, "");
  char name[KL_STR] = "", path[KL_STR] = "";
  if (BTN_bool_action(108, 599, 0, 1, mnw.text[289])) {
    // The dialog works on a local copy, so cancelling it leaves the current pilot's name as it
    // was.
    snprintf(name, sizeof name, "%s", msc.log_pilot);
    if (MACIBM_opensave(998, 6, name, path)) logbook_open_chosen(name);
  }
  if (BTN_bool_action(250, 599, 0, 1, mnw.text[290])) {
    snprintf(name, sizeof name, "%s", msc.log_pilot);
    // An empty name is turned down, so a new logbook is not begun without one.
    if (MACIBM_opensave(999, 6, name, path) && name[0]) logbook_start_new(name);
  }
  field_text(COLOUR_TEXT, 52, 562, msc.log_pilot, sizeof msc.log_pilot);
  column_headings(mnw.text[291]);

  // log_index is the entry being flown and counts as shown. Once it reaches LOG_ENTRIES, the last
  // slot of the arrays is the limit, and no row matches the highlight test below.
  const int last = msc.log_index < LOG_ENTRIES ? msc.log_index : LOG_ENTRIES - 1;
  BTN_vert_slider(786, 48, 48 + 578, 0, last > 0 ? last : 0, &center_index);
  if (center_index < 0) center_index = 0;

  int landings = 0;
  float times[4] = {0, 0, 0, 0};
  // The loop starts at the first entry, not at the first one shown, because the totals cover the
  // whole logbook. Rows scrolled out of view are skipped only after their landings and times have
  // been added.
  for (int i = 0; i <= last; i++) {
    const float t[4] = {msc.log_flit_time[i], msc.log_nigt_time[i], msc.log_inst_time[i], msc.log_xcnt_time[i]};
    landings += msc.log_numb_land[i];
    for (int k = 0; k < 4; k++) times[k] += t[k];
    const int row = i - center_index;
    if (row < 0 || row >= LOG_ROWS_SHOWN) continue;
    // Row 0 sits at 538 and row 39, the last one shown, at 70, which is just clear of the totals
    // at 58.
    const float y = 538.0f - 12.0f * (float)row;
    const int c = i == msc.log_index ? COLOUR_HIGHLIGHT : COLOUR_TEXT;
    const int d = msc.log_date[i];
    // The date is one integer holding three two-digit parts: 31207 is drawn as 3, 12 and 7.
    number(c, 52, y, (float)(d / 10000), 2, 0);
    ctext(c, 64, y, "-");
    number(c, 70, y, (float)((d / 100) % 100), 2, 0);
    ctext(c, 82, y, "-");
    number(c, 88, y, (float)(d % 100), 2, 0);
    field_text(c, 105, y, msc.log_tail[i], sizeof msc.log_tail[i]);
    field_text(c, 154, y, msc.log_acft[i], sizeof msc.log_acft[i]);
    field_text(c, 358, y, msc.log_depa[i], sizeof msc.log_depa[i]);
    field_text(c, 418, y, msc.log_dest[i], sizeof msc.log_dest[i]);
    number(c, 490, y, (float)msc.log_numb_land[i], 2, 0);
    for (int k = 0; k < 4; k++) number(c, 550.0f + 60 * k, y, t[k], 3, 1);
  }
  // The totals have more digits than the rows, so they start further left to keep the columns
  // aligned. At 6 units a digit, four digits from 478 end where two digits from 490 do, and the
  // times start at 544 instead of 550 for their one extra digit.
  number(COLOUR_TEXT, 478, 58, (float)landings, 4, 0);
  for (int k = 0; k < 4; k++) number(COLOUR_TEXT, 544.0f + 60 * k, 58, times[k], 4, 1);
}

// ---------------------------------------------------------------------------
// Flight-plan filing (screen 29)
// ---------------------------------------------------------------------------

int filing_speed_kt()
{
  // The estimate is 67 percent of Vne, scaled by the type of the first engine alone, and the
  // result is truncated. With a Vne of 200 the base is 134, and type 0 or 1 makes it 147. Other
  // types, and aircraft without engines, which give -1, keep the base figure.
  float v = pln[0].Vne * 0.67f;
  switch (pln[0].num_engines > 0 ? pln[0].en_type[0] : -1) {
    case 0: case 1: v *= 1.1f; break;
    case 2: v *= 1.5f; break;
    case 4: case 5: v *= 2; break;
    default: break;
  }
  return (int)v;
}

int filing_fuel_hours()
{
  // Half an hour is added first and the sum is then rounded to the nearest whole hour, halves away
  // from zero: 2.3 becomes 2.8 and gives 3. The negative branch mirrors the positive one, since
  // floor alone would round negative halves the other way.
  const float h = util_hours_fuel() + 0.5f;
  return (int)(h < 0 ? -std::floor(-h + 0.5f) : std::floor(h + 0.5f));
}

std::string filing_text()
{
  std::string s;
  // Local time is in seconds. Exactly 12 counts as afternoon and exactly 18 as evening.
  const float hour = msc.locl_time / 3600;
  s += hour < 12 ? "Good morning flight service! " : hour < 18 ? "Good afternoon flight service! "
                                                               : "Good evening flight service! ";
  // IFR wins should both flags be set, and with neither set the sentence is left out.
  if (fpl.ifr) s += "I would like to file an IFR plan please. ";
  else if (fpl.vfr) s += "I would like to file an VFR plan please. ";

  // The aircraft's file name without its four-character extension.
  std::string type(set.plane_name[0], strnlen(set.plane_name[0], sizeof set.plane_name[0]));
  // "Glider.acf" becomes "Glider". A name of four characters or fewer gives an empty type, which
  // also keeps the subtraction from wrapping below zero.
  type = type.size() > 4 ? type.substr(0, type.size() - 4) : std::string();
  // The buffers are zeroed and then filled with whole fields, so the byte after a full field acts
  // as its terminator. This needs the identifier fields to stay at five bytes or less; growing
  // them means growing dep and arr.
  char dep[6] = "", arr[6] = "", tail[ACF_NAME_LEN + 1] = "";
  memcpy(dep, fpl.dep_id_str, sizeof fpl.dep_id_str);
  memcpy(arr, fpl.arr_id_str, sizeof fpl.arr_id_str);
  memcpy(tail, pln[0].tailnum, sizeof pln[0].tailnum);
  int h = 0, m = 0;
  sec_to_hrs_min(msc.zulu_time, &h, &m);
  s += "This is " + std::string(tail) + ", a " + type + ". True airspeed " + std::to_string(filing_speed_kt()) +
       " knots, departing " + dep + ". Proposed departure time is " + std::to_string(h) + " " + std::to_string(m) +
       " Zulu, cruising at " + std::to_string(fpl.cruise_alt) + " feet, flying direct to " + arr +
       ", no remarks. We have " + std::to_string(filing_fuel_hours()) +
       " hours fuel on board, no alternate airport filed.";
  return s;
}

void manage_pln()
{
  screen_frame();
  BTN_frame2(5, 38, 48, mnw.win_dx - 76, 91, "");
  pair(120, 440, 415, &fpl.ifr, &fpl.vfr, txt(207), txt(208),
       "You have to have an instrument rating to file an IFR (Instrument Flight Rules) plan. Expect controllers to "
       "stay with you throughout the flight if you file this type of plan, and happily clear you for instrument "
       "approaches if the weather is crummy.",
       "Any pilot may file this type of plan. Controllers will only offer you visual approaches on this type of "
       "plan. Expect controllers get worried if you request an instrument approach.");
  const char* address_help =
      "Enter your name and address on flight plan forms to allow you to be contacted if needed... this could "
      "occurr if a you commit a violation or you forget to close your flight-plan if you land out of ATC coverage.";
  pair(300, 440, 415, &fpl.mr, &fpl.mrs, txt(209), txt(210), address_help, address_help);

  BTN_enterstring(60, 365, fpl.dep_id_str, sizeof fpl.dep_id_str, COLOUR_TEXT, FILING_DEP_FIELD, &filing_field,
                  mnw.text[211]);
  // Runs on every pass, so letters are raised as they are typed and the airport lookup and the
  // request text below see capitals.
  upper_first_four(fpl.dep_id_str);
  // The widget edits a float while the plan keeps whole feet, so the altitude goes through a local
  // copy and back.
  float alt = (float)fpl.cruise_alt;
  BTN_float(66, 260, 365, &alt, 5, 0, 0, mnw.text[212],
            "ATC will expect you to maintain this altitude unless you amend your flight plan enroute.");
  fpl.cruise_alt = (int)alt;
  BTN_enterstring(460, 365, fpl.arr_id_str, sizeof fpl.arr_id_str, COLOUR_TEXT, FILING_ARR_FIELD, &filing_field,
                  mnw.text[213]);
  upper_first_four(fpl.arr_id_str);

  // Both ends of every runway of the arrival airport, as radio buttons.
  if (get_index_from_id(fpl.arr_id_str, 1, &atc.plan_apt_wrl) && atc.plan_apt_wrl >= 0 &&
      atc.plan_apt_wrl < APT_WRL_CAP) {
    float x = 120, y = 315;
    // Runway and end are packed into one number so that all the buttons form a single radio group:
    // runway 57, end 1 is 115, and halving gives 57 with remainder 1.
    int sel = 2 * atc.plan_rwy_wrl + atc.plan_rwy_dir;
    const int a = atc.plan_apt_wrl;
    // The r >= 0 test ends the loop at once for an airport whose first runway index is negative.
    for (int r = apt_lo_ind[a]; r >= 0 && r <= apt_hi_ind[a] && r < RWY_WRL_CAP; r++) {
      if (rwy_numstr[r][0] == 'x') continue;
      char ends[2][8] = {"", ""};
      get_rway_strings(r, ends[0], ends[1]);
      // Runways shorter than 500 feet are passed to the naming call as pads.
      const int pad = rwy_len[r] * con.mtrstoft < 500;
      for (int e = 0; e < 2; e++) {
        char cs[16] = "", cap[20] = "";
        rway_to_cs(ends[e], pad, cs);
        snprintf(cap, sizeof cap, "|%s", cs);
        BTN_is_int(x, y, &sel, 2 * r + e, cap,
                   "This is the runway you are planning to. Check ATIS to be sure you plan to a runway in use!");
        y -= 20;
        // Six buttons fill a column, from 315 down to 215; the seventh starts a new one 100 units
        // to the right.
        if (y < 205) x += 100, y = 315;
      }
      atc.plan_rwy_wrl = sel / 2;
      atc.plan_rwy_dir = sel % 2;
    }
  }

  // Drawn last, after every field it quotes has been edited, and wrapped to the width of the
  // frame.
  ctext(COLOUR_TEXT, 48, 124, filing_text().c_str(), mnw.win_dx - 96);
}

// ---------------------------------------------------------------------------
// Credits (screen 30)
// ---------------------------------------------------------------------------

void manage_cre()
{
  screen_frame();
  BTN_frame2(5, 38, 48, mnw.win_dx - 76, mnw.win_dy - 113, "");
  float y = mnw.win_dy - 84;
  for (int k = 0; k < 15; k++) {
    const int line = k + 1;
    // Extra space before these lines sets the credits in groups: 1, 2, 3 to 5, 6 and 7, 8 to 11,
    // and 12 to 15. The numbers are tied to the order of credit_lines, so adding or moving a line
    // means changing them, the colour limit below and the loop count.
    if (line == 2 || line == 3 || line == 6 || line == 8 || line == 12) y -= 10;
    ctext(line <= 5 ? COLOUR_HIGHLIGHT : COLOUR_THANKS, 50, y, credit_lines[k], mnw.win_dx - 10);
    y -= 10;
  }
}
