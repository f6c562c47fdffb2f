// DO_ATC_menu.cpp -- the option menu the pilot talks to the controller
// through: a main page of calls whose availability follows the plan and the
// aircraft, and list pages of airports and approach aids.
#include <cstdio>
#include <cstring>
#include <vector>

#include "DO_ATC.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"

namespace {

// A row number is at once the index into stat, the case label in row_text and choose_main, and the
// screen position, so moving a call means changing them all together. Rows 4, 9, 17 and 21 are the
// blank spacers.
constexpr int kRows = 23;          // main-page rows
constexpr int kListRows = 25;      // rows of a list column
constexpr int kListCols = 4;       // columns that can be chosen
constexpr int kText = 66, kSuggested = 54, kFont = 106;

// Refilled by compute_stat on each main-page draw. choose_main does not refresh it, so a choice is
// judged by what was last drawn, and before the first draw every row is refused.
int stat[kRows];                   // 0 hidden, 1 shown, 2 the suggested call
float omx = 0, omy = 0;            // mouse at the last selection update

// The table's last index is inclusive and is checked together with the array's capacity, so
// neither a bad index nor an overlong table count leads outside the arrays.
bool valid_airport(int a) { return a >= 0 && a <= apt_wrl_max && a < APT_WRL_CAP; }
const char* airport_name(int a) { return valid_airport(a) ? apt_name[a] : ""; }

// The index test has to stand before apt_twr is read, because loc_apt_wrl may hold no usable
// airport.
bool towered_start() { return flt[0].onground_all && valid_airport(msc.loc_apt_wrl) && apt_twr[msc.loc_apt_wrl]; }

// The text of main-page row r; empty for the blank rows.
void row_text(int r, char* out)
{
  const char* t = pln[0].tailnum;
  const char* start = airport_name(msc.loc_apt_wrl);
  const char* dest = airport_name(atc.plan_apt_wrl);
  out[0] = 0;
  switch (r) {
    case 0: snprintf(out, KL_STR, "File flight plan"); break;
    case 1: snprintf(out, KL_STR, "Amend flight plan"); break;
    case 2: snprintf(out, KL_STR, "Get ATIS..."); break;
    case 3: snprintf(out, KL_STR, "Get AWOS..."); break;
    case 5: snprintf(out, KL_STR, "%s would like to pick up my flight plan.", t); break;
    case 6: snprintf(out, KL_STR, "%s would like to close my flight plan.", t); break;
    case 7:
      // The phase decides which station is addressed: with phase 7 and destination X the call
      // reads "X tower ... with you inbound."
      switch (atc.plan_phase) {
        case 4: snprintf(out, KL_STR, "%s departure %s with you.", start, t); break;
        case 5: snprintf(out, KL_STR, "Center, %s with you.", t); break;
        case 6: snprintf(out, KL_STR, "%s approach %s with you inbound.", dest, t); break;
        case 7: snprintf(out, KL_STR, "%s tower %s with you inbound.", dest, t); break;
        case 9: snprintf(out, KL_STR, "%s ground %s clear active.", dest, t); break;
        default: snprintf(out, KL_STR, "%s with you.", t); break;
      }
      break;
    case 8: snprintf(out, KL_STR, "%s say again please.", t); break;
    case 10: snprintf(out, KL_STR, "%s request taxi to active %s", t, start); break;
    case 11: snprintf(out, KL_STR, "%s request take off %s", t, start); break;
    case 12: snprintf(out, KL_STR, "%s request vectors...", t); break;
    case 13: snprintf(out, KL_STR, "%s request landing...", t); break;
    case 14: snprintf(out, KL_STR, "%s request I L S...", t); break;
    case 15: snprintf(out, KL_STR, "%s request localizer...", t); break;
    case 16: snprintf(out, KL_STR, "%s request precision approach radar approach...", t); break;
    case 18: snprintf(out, KL_STR, "%s Wind check please!", t); break;
    case 19: snprintf(out, KL_STR, "%s Going missed approach.", t); break;
    case 20: snprintf(out, KL_STR, "%s DECLARING AN EMERGENCY, REQUEST VECTORS NEAREST FIELD!", t); break;
    case 22: snprintf(out, KL_STR, "%s request vectors to tanker!", t); break;
    default: break;
  }
}

// Clears the whole table first, so blank rows and calls that no longer apply stay 0; such rows are
// neither drawn, framed nor accepted by choose_main.
void compute_stat()
{
  const bool onfile = fpl.onfile != 0, active = onfile && fpl.activated;
  const bool airborne = !flt[0].onground_all, tower = towered_start();
  for (int& s : stat) s = 0;
  stat[0] = onfile ? 0 : 2;
  stat[1] = onfile ? 1 : 0;
  stat[2] = stat[3] = 1;
  // Rows 5 and 6 exclude each other: a filed plan offers the pick-up until it is activated, then
  // the closing call takes over.
  stat[5] = onfile && !fpl.activated ? 2 : 0;
  stat[6] = active ? 1 : 0;
  stat[7] = atc.waiting_new_frq ? (onfile ? 2 : 1) : 0;
  stat[8] = mnw.verbal_string[0] ? 1 : 0;
  // Both calls need a towered field under an aircraft on the ground; they become the suggested
  // ones only with a plan on file in phase 3.
  stat[10] = stat[11] = tower ? (onfile && atc.plan_phase == 3 ? 2 : 1) : 0;
  for (int r = 12; r <= 16; r++) stat[r] = airborne ? 1 : 0;
  stat[18] = 1;
  stat[19] = stat[20] = airborne ? 1 : 0;
  stat[22] = 1;
}

// The entries of list page `level`: airport or navigation-aid indices in
// table order.
std::vector<int> list_entries(int level, bool* are_navaids)
{
  std::vector<int> out;
  *are_navaids = level >= 8;
  if (*are_navaids) {
    // Levels 8, 9 and 10 are the ILS, localizer and precision radar pages, which select aid types
    // 4, 5 and 6.
    const int type = level == 8 ? 4 : level == 9 ? 5 : 6;
    for (int n = 0; n <= nav_wrl_max && n < NAV_WRL_CAP; n++)
      if (nav_inreg[n] && nav_type[n] == type) out.push_back(n);
    return out;
  }
  for (int a = 0; a <= apt_wrl_max && a < APT_WRL_CAP; a++) {
    if (!apt_inreg[a]) continue;
    // The ATIS and landing pages (1 and 7) take only towered fields, the AWOS page (2) only fields
    // without a tower, and the vectors page (6) takes both.
    if ((level == 1 || level == 7) && !apt_twr[a]) continue;
    if (level == 2 && apt_twr[a]) continue;
    out.push_back(a);
  }
  return out;
}

void cancel_plan() { fpl.onfile = fpl.activated = atc.vectors_in_progress = 0; }

// The key must be one of the 11-character "request XXX" texts, since controller_respond reads the
// name from the twelfth character on.
void request(const char* key, const char* name)
{
  char text[KL_STR];
  snprintf(text, sizeof text, "%s%s", key, name);
  controller_respond(text);
}

// Closes the menu before anything else, so even a click on an empty row dismisses it; the rows
// that lead to a list page raise it again.
void choose_main(int r)
{
  atc.menu_up = 0;
  if (r < 0 || r >= kRows || stat[r] == 0) return;
  const int start = msc.loc_apt_wrl;
  char text[KL_STR];
  switch (r) {
    case 0:
      snprintf(fpl.dep_id_str, sizeof fpl.dep_id_str, "%s", valid_airport(start) ? apt_id[start] : "");
      MACIBM_startwind(29, "fram ATC");
      break;
    case 1: MACIBM_startwind(29, "fram ATC"); break;
    case 2:
    case 3:
      atc.menu_up = 1;
      // Row 2 opens level 1 and row 3 opens level 2.
      atc.menu_level = r - 1;
      break;
    case 5:
      fpl.activated = 1;
      atc.plan_phase = 0;
      break;
    case 6:
      cancel_plan();
      snprintf(text, sizeof text, "%s flight plan closed. Squawk 1 2 0 0. Good day.", pln[0].tailnum);
      speakstring(text);
      break;
    case 7:
      atc.waiting_new_frq = 0;
      handle_plan(1);
      break;
    case 8:
      snprintf(text, sizeof text, "%s", mnw.verbal_string);
      speakstring(text);
      break;
    case 10:
    case 11:
      // Approach vectors stop here, but unlike the list rows below, a taxi or take-off request
      // leaves the flight plan on file.
      atc.vectors_in_progress = 0;
      request(r == 10 ? "request TAX" : "request TAK", airport_name(start));
      break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
      atc.menu_up = 1;
      // Rows 12 to 16 map to levels 6 to 10. The plan is cancelled as soon as the page opens,
      // whether or not an entry is then chosen.
      atc.menu_level = r - 6;
      cancel_plan();
      break;
    case 18: controller_respond("WIN"); break;
    case 19: controller_respond("MIS"); break;
    case 20: controller_respond("DEC"); break;
    case 22: controller_respond("TAN"); break;
    default: break;
  }
}

// Rebuilds the list with the same list_entries call that draw_list uses, so position k means the
// entry shown there as long as the tables have not changed. A choice past the last entry just
// closes the menu.
void choose_list(int level, int k)
{
  atc.menu_up = 0;
  bool navaids;
  const std::vector<int> e = list_entries(level, &navaids);
  if (k < 0 || k >= (int)e.size()) return;
  const int i = e[k];
  switch (level) {
    case 1:
    case 2: {
      char text[KL_STR];
      // The information letter is drawn afresh from A to Z for each request, so asking twice about
      // one field can give two letters.
      get_ATIS(i, (char)('A' + atc_draw(26)), text, 1);
      speakstring(text);
      break;
    }
    case 6: request("request VEC", apt_name[i]); break;
    case 7: request("request LAN", apt_name[i]); break;
    case 8: request("request ILS", nav_name[i]); break;
    case 9: request("request LOC", nav_name[i]); break;
    case 10: request("request PAR", nav_name[i]); break;
    default: break;
  }
}

void draw_main()
{
  compute_stat();
  char text[KL_STR];
  for (int r = 0; r < kRows; r++) {
    if (!stat[r]) continue;
    row_text(r, text);
    OGL_string(kText, 25, (float)(728 - 10 * r), text, 9999, kFont);
  }
  // The selection frame stands only on a row that holds a call, and on a
  // list page only on an entry.
  if (atc.sel_j >= 0 && atc.sel_j < kRows && stat[atc.sel_j])
    OGL_framerect(stat[atc.sel_j] == 2 ? kSuggested : kText, 1, 22, (float)(726 - 10 * atc.sel_j), 400, 10);
}

void draw_list(int level)
{
  bool navaids;
  const std::vector<int> e = list_entries(level, &navaids);
  // Radar approach names are cut to 8 characters, the same length approach_vectors speaks.
  const int cut = level == 10 ? 8 : 40;
  for (int k = 0; k < (int)e.size(); k++) {
    char text[KL_STR];
    snprintf(text, sizeof text, "%.*s", cut, navaids ? nav_name[e[k]] : apt_name[e[k]]);
    // Entries run down a column before starting the next: entry 30 falls in column 1, row 5, at x
    // 270 and y 678.
    OGL_string(kText, (float)(25 + 245 * (k / kListRows)), (float)(728 - 10 * (k % kListRows)), text, 9999, kFont);
  }
  // The inverse of the column and row split above; an empty cell gives a k past the end and gets
  // no frame.
  const int k = atc.sel_i * kListRows + atc.sel_j;
  if (k >= 0 && k < (int)e.size())
    OGL_framerect(kText, 1, (float)(22 + 245 * atc.sel_i), (float)(726 - 10 * atc.sel_j), 243, 10);
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// Reports the state as of the last main-page draw, and 0 for a row outside the page.
int atc_menu_row_state(int row) { return row >= 0 && row < kRows ? stat[row] : 0; }

// One entry point for both uses: a nonzero choose acts on the selection, zero draws the page. The
// selection is updated and clamped first in either case, so a click applies to the position the
// mouse has now.
void plot_atc_options(int choose)
{
  // Only real mouse movement recomputes the selection; while the mouse rests, values already in
  // atc.sel_i and atc.sel_j are kept.
  if (mnw.mx - omx > 0.5f || omx - mnw.mx > 0.5f || mnw.my - omy > 0.5f || omy - mnw.my > 0.5f) {
    omx = mnw.mx;
    omy = mnw.my;
    atc.sel_i = (int)((mnw.mx - 25) / 245);
    // The offset of 7 centres the band on the text: heights 685 down to 676 all give row 5, whose
    // text is drawn at 678.
    atc.sel_j = (int)((728 - mnw.my + 7) / 10);
  }
  if (atc.menu_level == 0) {
    // The column is ignored on this page, so pointing anywhere along a row selects it.
    atc.sel_j = clamp(atc.sel_j, 0, kRows - 1);
    if (choose) choose_main(atc.sel_j);
    else draw_main();
    return;
  }
  atc.sel_i = clamp(atc.sel_i, 0, kListCols - 1);
  atc.sel_j = clamp(atc.sel_j, 0, kListRows - 1);
  if (choose) choose_list(atc.menu_level, atc.sel_i * kListRows + atc.sel_j);
  else draw_list(atc.menu_level);
}
