// WRL_APT.cpp -- Terrasmith's airport and navaid editing: the record
// operations on the world tables, and the screens of modes 204 and 205.
#include "WRL_APT.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

#include "KL_BIG_FUN_dbwrite.h"
#include "KL_BIG_FUN_tile.h"
#include "KL_BIG_FUN_world.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "WRL_MODES.h"
#include "WRL_PROCS.h"

// Edits the scenery tables for airports, runways and navaids, which are parallel arrays indexed by
// record, with the `*_wrl_max` values holding the last used index (-1 when empty). An airport owns
// the run of runway slots from `apt_lo_ind` to `apt_hi_ind`, so adding or deleting a runway shifts
// the later slots and renumbers the other airports' runs. The two screen handlers run once a
// frame: they draw widgets that write straight into the tables, then act on buttons and map
// presses. The selection in `wset` links the parts, since the add and delete operations work on
// whatever it points at. Runway codes and feet pairs are unpacked for editing and packed again in
// the same frame.
const int NAV_MODE_TYPES[9] = {2, 3, 4, 5, 6, 7, 8, 9, 12};

namespace {

// The low bound is tested first. With an empty range (hi below lo) a value at or above lo comes
// back as hi, so callers that can meet an empty run or table adjust hi beforehand.
int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Cuts text that does not fit and still ends the field with a zero, so len must be the field's
// full size.
void set_text(char* field, int len, const char* text) { snprintf(field, (size_t)len, "%s", text); }

// Looks at the first character only, whereas `pack_runway` asks for the whole "xxx".
bool is_taxiway(int r) { return rwy_numstr[r][0] == 'x'; }

// The selected airport, or -1 when there is none.
int selected_airport()
{
  // The maximum is a last index, not a count, so 0 still means one airport.
  if (apt_wrl_max < 0) return -1;
  // The clamped value is written back, so a stale selection is repaired for later readers too.
  wset.apt_index = clampi(wset.apt_index, 0, apt_wrl_max);
  return wset.apt_index;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

void cop_aptrwynav(int kind, int to, int from)
{
  // Besides saving work, this keeps `memcpy` from being handed the same block as source and
  // target, which it does not allow.
  if (to == from) return;
  // Anything that is neither an airport nor a runway is treated as a navaid; the navaid routines
  // pass 0. A field added to one of these tables must be added here as well, or it stays behind
  // when records shift.
  if (kind == CPY_AIRPORT) {
    apt_h[to] = apt_h[from];
    apt_twr[to] = apt_twr[from];
    apt_bld[to] = apt_bld[from];
    memcpy(apt_id[to], apt_id[from], APT_ID_LEN);
    memcpy(apt_name[to], apt_name[from], APT_NAME_LEN);
    memcpy(LO_apt_name[to], LO_apt_name[from], APT_NAME_LEN);
    // The runway range travels with its airport, so shifting airports leaves the runway table
    // untouched.
    apt_lo_ind[to] = apt_lo_ind[from];
    apt_hi_ind[to] = apt_hi_ind[from];
    apt_inreg[to] = apt_inreg[from];
    apt_twr_lat[to] = apt_twr_lat[from];
    apt_twr_lon[to] = apt_twr_lon[from];
    apt_twr_dy[to] = apt_twr_dy[from];
    apt_sta_lat[to] = apt_sta_lat[from];
    apt_sta_lon[to] = apt_sta_lon[from];
    apt_sta_psi[to] = apt_sta_psi[from];
  } else if (kind == CPY_RUNWAY) {
    rwy_lat[to] = rwy_lat[from];
    rwy_lon[to] = rwy_lon[from];
    memcpy(rwy_numstr[to], rwy_numstr[from], RWY_NUM_LEN);
    rwy_hdng[to] = rwy_hdng[from];
    rwy_len[to] = rwy_len[from];
    rwy_disp[to] = rwy_disp[from];
    rwy_blast[to] = rwy_blast[from];
    rwy_width[to] = rwy_width[from];
    rwy_code[to] = rwy_code[from];
    rwy_geo_ind[to] = rwy_geo_ind[from];
  } else {
    nav_type[to] = nav_type[from];
    nav_lat[to] = nav_lat[from];
    nav_lon[to] = nav_lon[from];
    nav_h[to] = nav_h[from];
    nav_frq[to] = nav_frq[from];
    nav_hdng[to] = nav_hdng[from];
    memcpy(nav_id[to], nav_id[from], NAV_ID_LEN);
    memcpy(nav_name[to], nav_name[from], NAV_NAME_LEN);
    nav_inreg[to] = nav_inreg[from];
  }
}

static void add_runway(int a)
{
  // The insertion writes to slot `rwy_wrl_max + 1`, which has to stay below the capacity.
  if (rwy_wrl_max >= RWY_WRL_CAP - 1) return;
  // The new runway goes in front of the selected one. One past the airport's last runway is also
  // allowed, which appends, and for an empty run (lo 7, hi 6) it gives slot 7.
  const int p = clampi(wset.rwy_index, apt_lo_ind[a], apt_hi_ind[a] + 1);
  // Where the new runway lies: on the one it goes before, else the one
  // before it, else the middle of the tile in edit.
  float lat = wset.map_lat_file + 0.5f, lon = wset.map_lon_file + 0.5f;
  if (p <= rwy_wrl_max) lat = rwy_lat[p], lon = rwy_lon[p];
  else if (p > 0) lat = rwy_lat[p - 1], lon = rwy_lon[p - 1];
  // Runs from the top down so that no record is overwritten before it is copied: with p = 3 and a
  // last index of 5 it copies 5 to 6, 4 to 5, then 3 to 4.
  for (int r = rwy_wrl_max; r >= p; r--) cop_aptrwynav(CPY_RUNWAY, r + 1, r);
  rwy_wrl_max++;
  // Runs that start at or after the new slot move up by one. Airport a is left out because it may
  // start at p itself and must keep that start to take in the new runway. With a at 4..6, b at
  // 7..9 and p = 5, b becomes 8..10 and a becomes 4..7.
  for (int b = 0; b <= apt_wrl_max; b++)
    if (b != a && apt_lo_ind[b] >= p) apt_lo_ind[b]++, apt_hi_ind[b]++;
  apt_hi_ind[a]++;
  rwy_lat[p] = lat;
  rwy_lon[p] = lon;
  // Marks the new record as a taxiway until a number is typed.
  set_text(rwy_numstr[p], RWY_NUM_LEN, "xxx");
  rwy_hdng[p] = 0;
  rwy_len[p] = 2000;
  rwy_disp[p] = rwy_blast[p] = 0;
  rwy_width[p] = 100;
  const int one[2] = {1, 1};
  rwy_code[p] = lgts_to_code(SURFACE_FIRST, one, one, one);
  rwy_geo_ind[p] = 0;
  wset.rwy_index = p;
}

static void delete_runway(int a)
{
  // An empty run has its high index below its low one, and there is nothing to remove.
  if (apt_hi_ind[a] < apt_lo_ind[a]) return;
  const int p = clampi(wset.rwy_index, apt_lo_ind[a], apt_hi_ind[a]);
  // Closes the gap from the bottom up, the reverse of the insertion, so each record is read before
  // it is overwritten.
  for (int r = p; r < rwy_wrl_max; r++) cop_aptrwynav(CPY_RUNWAY, r, r + 1);
  rwy_wrl_max--;
  apt_hi_ind[a]--;
  // The mirror of the insertion: with a at 4..6, b at 7..9 and p = 5, a ends as 4..5 and b as
  // 6..8.
  for (int b = 0; b <= apt_wrl_max; b++)
    if (b != a && apt_lo_ind[b] > p) apt_lo_ind[b]--, apt_hi_ind[b]--;
  // The selection stays on the same slot, which now holds the next runway, or falls back to the
  // new last one. With no runway left it rests on the low index, where `add_runway` would insert.
  wset.rwy_index = apt_hi_ind[a] >= apt_lo_ind[a] ? clampi(p, apt_lo_ind[a], apt_hi_ind[a]) : apt_lo_ind[a];
}

static void add_airport()
{
  // The airport goes in front of the selected one; the upper bound of one past the end makes slot
  // 0 the choice in an empty table.
  const int s = clampi(wset.apt_index, 0, apt_wrl_max + 1);
  for (int a = apt_wrl_max; a >= s; a--) cop_aptrwynav(CPY_AIRPORT, a + 1, a);
  apt_wrl_max++;
  apt_h[s] = 0;
  apt_twr[s] = apt_bld[s] = 0;
  set_text(apt_id[s], APT_ID_LEN, "0000");
  set_text(apt_name[s], APT_NAME_LEN, "Untitled");
  LO_apt_name[s][0] = 0;
  apt_inreg[s] = 0;
  apt_twr_lat[s] = apt_twr_lon[s] = apt_twr_dy[s] = 0;
  apt_sta_lat[s] = apt_sta_lon[s] = apt_sta_psi[s] = 0;
  // The run starts right behind the previous airport's last runway and is left empty with high =
  // low - 1. If the previous airport ends at 6, this one starts as 7..6, and the call below turns
  // it into 7..7.
  apt_lo_ind[s] = s > 0 ? apt_hi_ind[s - 1] + 1 : 0;
  apt_hi_ind[s] = apt_lo_ind[s] - 1;
  // Both selections must be set before the call below, because `adddel_aptrwy` finds its airport
  // and `add_runway` its slot through them.
  wset.apt_index = s;
  wset.rwy_index = apt_lo_ind[s];
  // The inner flag skips the capacity test here, as the outer call has already checked for room.
  adddel_aptrwy(CPY_RUNWAY, 1, 1);
}

static void delete_airport()
{
  const int s = selected_airport();
  if (s < 0) return;
  // Takes the first runway away until the run is empty. Going through the normal deletion keeps
  // the other airports' ranges right, and the inner flag allows even the last runway to go.
  while (apt_hi_ind[s] >= apt_lo_ind[s]) {
    wset.rwy_index = apt_lo_ind[s];
    adddel_aptrwy(CPY_RUNWAY, 0, 1);
  }
  for (int a = s; a < apt_wrl_max; a++) cop_aptrwynav(CPY_AIRPORT, a, a + 1);
  apt_wrl_max--;
  // After the last airport is gone the maximum is -1, so the bound is held at 0 to keep the index
  // from going negative.
  wset.apt_index = clampi(s, 0, apt_wrl_max < 0 ? 0 : apt_wrl_max);
  wset.rwy_index = apt_wrl_max >= 0 ? apt_lo_ind[wset.apt_index] : 0;
}

// The entry point for the buttons and for the airport routines' own calls. A nonzero `inner` marks
// a call made from within an airport operation and lifts the limits that apply to the user, such
// as keeping at least one runway.
void adddel_aptrwy(int kind, int add, int inner)
{
  if (kind == CPY_AIRPORT) {
    if (add) {
      // The new airport's first runway needs room too.
      if (!inner && (apt_wrl_max >= APT_WRL_CAP - 1 || rwy_wrl_max >= RWY_WRL_CAP - 1)) return;
      add_airport();
    } else {
      // The last airport stays: a database without one has nothing to edit.
      if (!inner && apt_wrl_max < 1) return;
      delete_airport();
    }
    return;
  }
  if (kind != CPY_RUNWAY) return;
  const int a = selected_airport();
  if (a < 0) return;
  if (add) {
    if (!inner && rwy_wrl_max >= RWY_WRL_CAP - 1) return;
    add_runway(a);
  } else {
    // A difference below 1 means one runway or none, so the user cannot remove an airport's only
    // runway.
    if (!inner && apt_hi_ind[a] - apt_lo_ind[a] < 1) return;
    delete_runway(a);
  }
}

// ---------------------------------------------------------------------------
// Runway fields
// ---------------------------------------------------------------------------

void fix_runway_number(char* num)
{
  // Blanks count as zeros, so " 9L" becomes "09L". The loop ends at the terminator, leaving short
  // input for the next step.
  for (int k = 0; k < 3 && num[k]; k++)
    if (num[k] == ' ') num[k] = '0';
  // The file's number is always three characters: one typed short is
  // filled out with "x" (no side, or a taxiway when nothing was typed).
  for (int k = (int)strnlen(num, 3); k < 3; k++) num[k] = 'x';
  // Ends the number after three characters whatever followed, so the buffer needs at least four
  // bytes.
  num[3] = 0;
}

// Spreads the packed code and feet pairs of runway r into separate fields for the widgets;
// `pack_runway` is the way back.
void unpack_runway(int r, rwy_fields* f)
{
  code_to_lgts(&f->surface, f->gs, f->lights, f->approach, rwy_code[r]);
  int d0, d1, b0, b1;
  split_feet_pair(rwy_disp[r], &d0, &d1);
  split_feet_pair(rwy_blast[r], &b0, &b1);
  f->disp[0] = (float)d0, f->disp[1] = (float)d1;
  f->blast[0] = (float)b0, f->blast[1] = (float)b1;
}

// Holds two whole-foot values in one number, the second as ten-thousandths: 500 and 250 give
// 500.025. Negative input becomes 0, fractions are dropped, and the second is capped at 9999
// because 10000 would carry into the first.
static double pack_feet(float first, float second)
{
  const double a = std::floor(std::max(0.0f, first)), b = std::floor(std::max(0.0f, std::min(second, 9999.0f)));
  return a + b / 10000.0;
}

void pack_runway(int r, const rwy_fields& in)
{
  // The changes below are made to a copy, so the caller's fields keep what was entered.
  rwy_fields f = in;
  // Has to come before the test below, since an empty number only becomes "xxx" here.
  fix_runway_number(rwy_numstr[r]);
  // A taxiway has no slope indicators or approach lights, and its second end takes the lights of
  // the first.
  if (!strncmp(rwy_numstr[r], "xxx", 3)) {
    f.gs[0] = f.gs[1] = 0;
    f.approach[0] = f.approach[1] = 0;
    f.lights[1] = f.lights[0];
  }
  rwy_disp[r] = pack_feet(f.disp[0], f.disp[1]);
  rwy_blast[r] = pack_feet(f.blast[0], f.blast[1]);
  rwy_code[r] = lgts_to_code(f.surface, f.gs, f.lights, f.approach);
}

void order_runways(int apt)
{
  // Sorts the airport's runways before its taxiways, and within each group by length plus width,
  // largest first. The high index is held to the table's last slot, and a run of one or none is
  // left alone.
  const int lo = apt_lo_ind[apt], hi = std::min(apt_hi_ind[apt], rwy_wrl_max);
  if (lo < 0 || hi <= lo) return;
  std::vector<int> order(hi - lo + 1);
  std::iota(order.begin(), order.end(), lo);
  std::stable_sort(order.begin(), order.end(), [](int x, int y) {
    // Records of different kinds are ordered by kind alone, however long they are. Lengths 1000
    // (runway), 5000 (taxiway) and 8000 (runway) with equal widths end as 8000, 1000, 5000. Equal
    // sums keep their order thanks to the stable sort, so they do not swap from frame to frame.
    if (is_taxiway(x) != is_taxiway(y)) return !is_taxiway(x);
    return rwy_len[x] + rwy_width[x] > rwy_len[y] + rwy_width[y];
  });
  // This runs each frame of the airport screen, and a run already in order ends here without being
  // rewritten.
  bool moved = false;
  for (int k = 0; k < (int)order.size(); k++) moved |= order[k] != lo + k;
  if (!moved) return;
  // Through storage of its own: the records land in their new slots.
  struct rec { float lat, lon, hdng, len, width; double disp, blast; int code, geo; char num[RWY_NUM_LEN]; };
  std::vector<rec> recs(order.size());
  int sel = wset.rwy_index;
  for (int k = 0; k < (int)order.size(); k++) {
    const int r = order[k];
    recs[k] = {rwy_lat[r], rwy_lon[r], rwy_hdng[r], rwy_len[r], rwy_width[r], rwy_disp[r], rwy_blast[r],
               rwy_code[r], rwy_geo_ind[r], {}};
    memcpy(recs[k].num, rwy_numstr[r], RWY_NUM_LEN);
    // The selection follows its record to the new slot; otherwise editing a length could leave a
    // different runway selected.
    if (r == wset.rwy_index) sel = lo + k;
  }
  for (int k = 0; k < (int)recs.size(); k++) {
    const int r = lo + k;
    const rec& w = recs[k];
    rwy_lat[r] = w.lat, rwy_lon[r] = w.lon, rwy_hdng[r] = w.hdng, rwy_len[r] = w.len, rwy_width[r] = w.width;
    rwy_disp[r] = w.disp, rwy_blast[r] = w.blast, rwy_code[r] = w.code, rwy_geo_ind[r] = w.geo;
    memcpy(rwy_numstr[r], w.num, RWY_NUM_LEN);
  }
  wset.rwy_index = sel;
}

void place_missing_positions(int apt)
{
  // The airport's first runway serves as the reference, so an airport without runways keeps its
  // positions as they are.
  const int r = apt_lo_ind[apt];
  if (r < 0 || r > rwy_wrl_max || r > apt_hi_ind[apt]) return;
  // Zero stands for a position not yet set, as `add_airport` leaves it. Latitude and longitude
  // must both be within 0.01 degree of zero, so a field on the equator or the prime meridian alone
  // is not moved. The replacement lies 0.001 degree, about 111 metres, north of the runway's
  // centre.
  auto near_zero = [](float v) { return std::fabs(v) < 0.01f; };
  if (near_zero(apt_twr_lat[apt]) && near_zero(apt_twr_lon[apt]))
    apt_twr_lat[apt] = rwy_lat[r] + 0.001f, apt_twr_lon[apt] = rwy_lon[r];
  if (near_zero(apt_sta_lat[apt]) && near_zero(apt_sta_lon[apt]))
    apt_sta_lat[apt] = rwy_lat[r] + 0.001f, apt_sta_lon[apt] = rwy_lon[r];
}

// ---------------------------------------------------------------------------
// Navaids
// ---------------------------------------------------------------------------

void wrl_build_rwy(int r, float lat[4], float lon[4])
{
  // Computes the four outer corners, blast pads included, from centre, heading, length and width.
  const double b = rwy_blast[r];
  // The pads are whole feet: the packed second end is rounded, not cut, as
  // 1000.0500 is held as 1000.04999...
  const double bs = std::floor(b + 1e-6), be = std::round((b - bs) * 10000);
  const double w = rwy_width[r] * con.fttomtrs * 0.5;
  // Half the length plus the pad at that end, so pads of different size make the outline reach
  // further from the centre on one side. A packed 500.025 gives 500 feet at the first end and 250
  // at the other.
  const double ls = rwy_len[r] * con.fttomtrs * 0.5 + bs * con.fttomtrs;
  const double le = rwy_len[r] * con.fttomtrs * 0.5 + be * con.fttomtrs;
  // Corners 0 and 1 are the left and right of the first end, 2 and 3 the left and right of the far
  // end, as seen along the heading. With heading 0, corner 0 lies to the south-west of the centre.
  const double across[4] = {-w, w, -w, w}, along[4] = {ls, ls, -le, -le};
  const double psi = rwy_hdng[r] * (double)con.degtorad;
  // Metres per degree along a meridian of the planet's sphere.
  const double per_deg = (double)con.nmtomtrs * 60.0;
  const double c = std::cos(rwy_lat[r] * (double)con.degtorad);
  for (int k = 0; k < 4; k++) {
    // A positive along offset points back from the heading, a positive
    // across offset to its right.
    const double east = across[k] * std::cos(psi) - along[k] * std::sin(psi);
    const double north = -across[k] * std::sin(psi) - along[k] * std::cos(psi);
    lat[k] = (float)(rwy_lat[r] + north / per_deg);
    // Degrees of longitude shrink with the cosine of the latitude; at a pole the division would
    // blow up, so the east offset is dropped there.
    lon[k] = (float)(rwy_lon[r] + (c > 1e-6 ? east / (per_deg * c) : 0.0));
  }
}

bool wrl_in_runway(int r, float lat, float lon)
{
  float la[4], lo[4];
  wrl_build_rwy(r, la, lo);
  // Around the outline 0, 1, 3, 2, in metres east and north of the point.
  const double c = std::cos(lat * (double)con.degtorad);
  // The corners are numbered in pairs by end, so taking them as 0, 1, 2, 3 would cross the outline
  // over itself.
  const int ring[4] = {0, 1, 3, 2};
  int pos = 0, neg = 0;
  for (int e = 0; e < 4; e++) {
    const int a = ring[e], b = ring[(e + 1) % 4];
    // Offsets are in degrees with longitude scaled by the cosine of the latitude. Only the sign of
    // the cross product is used, so the unit does not matter.
    const double ax = (lo[a] - lon) * c, ay = la[a] - lat, bx = (lo[b] - lon) * c, by = la[b] - lat;
    const double cross = ax * by - ay * bx;
    if (cross > 0) pos++;
    else if (cross < 0) neg++;
  }
  // A point inside lies on the same side of all four edges, whichever way round they run. A zero
  // product counts for neither side, so a point on the edge is inside.
  return pos == 0 || neg == 0;
}

// Cycles through nine greys: n = 0 gives 0.1, 8 gives 0.9 and 9 is back at 0.1. A negative n is
// treated as 0.
float wrl_runway_grey(int n)
{
  // 0.1 steps counted whole, so 0.9 wraps to 0.1 and never to a sliver.
  return 0.1f * (float)((n < 0 ? 0 : n) % 9 + 1);
}

// A glide slope's heading and angle share one float: the angle in hundredths of a degree times
// 1000, plus the heading. 300123.5 reads as heading 123.5 and angle 3.00.
float glide_slope_heading(float stored) { return std::fmod(stored, 1000.0f); }
float glide_slope_angle(float stored) { return std::floor(stored / 1000.0f) * 0.01f; }
// The heading must lie from 0 to below 1000 or it spills into the angle. Rounding the angle keeps
// a product just under a whole hundredth from losing one. A float near 300000 moves in steps of
// 1/32, so that is how finely a heading is kept at a 3 degree slope.
float glide_slope_pack(float heading, float slope)
{
  return heading + (float)std::lround(slope * 100.0f) * 1000.0f;
}

int add_navaid(int type)
{
  // The new last slot must stay below the file's capacity; -1 tells the caller nothing was added.
  if (nav_wrl_max + 1 >= NAV_FILE_CAP) return -1;
  // The navaid goes in right after the last one of its type. When there is none, this start value
  // puts it in slot 1.
  int last = 0;
  for (int n = 0; n <= nav_wrl_max; n++)
    if (nav_type[n] == type) last = n;
  const int p = last + 1;
  for (int n = nav_wrl_max; n >= p; n--) cop_aptrwynav(0, n + 1, n);
  // In an empty table the maximum is -1 while p is 1, so adding one would stop short of the new
  // slot.
  nav_wrl_max = std::max(nav_wrl_max + 1, p);
  nav_type[p] = type;
  nav_lat[p] = nav_lon[p] = nav_h[p] = nav_hdng[p] = 0;
  nav_frq[p] = 0;
  set_text(nav_id[p], NAV_ID_LEN, "    ");
  set_text(nav_name[p], NAV_NAME_LEN, "Untitled");
  nav_inreg[p] = 0;
  wset.nav_index = p;
  return p;
}

void delete_navaid()
{
  const int s = wset.nav_index;
  if (s < 0 || s > nav_wrl_max) return;
  for (int n = s; n < nav_wrl_max; n++) cop_aptrwynav(0, n, n + 1);
  // The last slot was copied down and is now spare; type 0 marks it as empty. This must precede
  // the decrement, which changes the slot meant.
  nav_type[nav_wrl_max] = 0;
  nav_wrl_max--;
  wset.nav_index = clampi(s, 0, nav_wrl_max < 0 ? 0 : nav_wrl_max);
}

int nearest_navaid(float lat, float lon)
{
  // Only navaids inside the one-degree tile in edit are considered, its edges included; -1 means
  // the tile holds none.
  const float lat0 = wset.map_lat_file, lon0 = wset.map_lon_file;
  int best = -1;
  float best_d = 0;
  for (int n = 0; n <= nav_wrl_max && n < NAV_WRL_CAP; n++) {
    if (nav_type[n] == 0) continue;
    // Written as a negated "inside" test, which also rejects coordinates that are not a number.
    if (!(nav_lat[n] >= lat0 && nav_lat[n] <= lat0 + 1 && nav_lon[n] >= lon0 && nav_lon[n] <= lon0 + 1)) continue;
    const float d = std::sqrt((nav_lon[n] - lon) * (nav_lon[n] - lon) + (nav_lat[n] - lat) * (nav_lat[n] - lat));
    // The first candidate is taken unconditionally; on equal distance the lower slot wins.
    if (best < 0 || d < best_d) best = n, best_d = d;
  }
  return best;
}

// ---------------------------------------------------------------------------
// The screens
// ---------------------------------------------------------------------------

namespace {

constexpr int COL_TEXT = 61, COL_TOWER = 81, COL_START = 92, COL_SELECTED = 66;   // white, orange, magenta, green

// Each text field has its own nonzero id, which the entry widget compares with `active_field`, so
// ids must stay distinct.
enum { FIELD_NONE = 0, FIELD_APT_NAME, FIELD_APT_ID, FIELD_RWY_NUMBER, FIELD_NAV_NAME, FIELD_NAV_ID };

int active_field;              // the text field being typed into, FIELD_NONE when none
int search_kind;               // the name list's search: 0 name, 1 identifier, other none
int grabbed;                   // map symbol being dragged: 0 none, 1 tower, 2 start, 3 runway
int rwy_list_top;              // first runway row shown, from the airport's first runway

// Names and identifiers in the list's record sizes: the tables' fields are
// exactly those sizes.
static_assert((int)APT_NAME_LEN == (int)LIST_NAME_LEN && (int)NAV_NAME_LEN == (int)LIST_NAME_LEN,
              "list entry size");
static_assert((int)APT_ID_LEN == (int)LIST_KIND_LEN && (int)NAV_ID_LEN == (int)LIST_KIND_LEN, "list kind size");

bool in_map(float x, float y)
{
  return x >= mnw.map_bound_x1 && x <= mnw.map_bound_x2 && y >= mnw.map_bound_y1 && y <= mnw.map_bound_y2;
}

// The mouse in the screen frame's units, as the widgets take it.
float mouse_x() { return mnw.mx; }
float mouse_y() { return mnw.my; }

bool near_symbol(float lat, float lon)
{
  // The catch area is a square reaching 6 units each way from the symbol's centre.
  return std::fabs(ret_x(lon, lat) - mouse_x()) <= 6 && std::fabs(ret_y(lat) - mouse_y()) <= 6;
}

// Every frame: a press starts editing nowhere until a field takes it.
void begin_frame(int* dirty)
{
  // A press outside an open menu marks the data as changed, whether or not it alters anything.
  if (mnw.mouse_clicked && mnw.menu_up < 0) {
    *dirty = 1;
    // Runs before the widgets are drawn, so a field pressed in this frame can still claim the
    // input.
    active_field = FIELD_NONE;
  }
}

// The tower viewpoint (square), start location (triangle) and the selected
// runway's centre (cross) of the selected airport, dragged with the mouse.
void airport_symbols(int a)
{
  const float ox = mnw.win_x, oy = mnw.win_y;
  const int r = wset.rwy_index;
  // Taken before the press is handled, so the cross moves to a newly picked runway in the next
  // frame.
  const bool has_rwy = r >= apt_lo_ind[a] && r <= apt_hi_ind[a] && r >= 0 && r <= rwy_wrl_max;
  // A press picks the tower icon, else the start-position icon, else the
  // runway of the airport whose outline holds the point; that runway
  // becomes the selected one and keeps the offset it was grabbed at.
  static float grab_dlat, grab_dlon;
  if (mnw.mouse_clicked && in_map(mouse_x(), mouse_y())) {
    grabbed = 0;
    const float lat = ret_lat(mouse_y()), lon = ret_lon(mouse_x(), mouse_y());
    if (near_symbol(apt_twr_lat[a], apt_twr_lon[a])) {
      grabbed = 1;
    } else if (near_symbol(apt_sta_lat[a], apt_sta_lon[a])) {
      grabbed = 2;
    } else {
      // Where outlines overlap, the first in the table wins. `order_runways` has just put runways
      // ahead of taxiways and larger ones first, so a runway is picked over a taxiway crossing it.
      for (int k = apt_lo_ind[a]; k <= apt_hi_ind[a] && k >= 0 && k <= rwy_wrl_max && !grabbed; k++)
        if (wrl_in_runway(k, lat, lon)) {
          grabbed = 3;
          wset.rwy_index = k;
          // Without this offset the runway's centre would jump to the mouse on the press.
          grab_dlat = rwy_lat[k] - lat, grab_dlon = rwy_lon[k] - lon;
        }
    }
  }
  // Letting go of the button ends the drag. This follows the press handling, so a grab also needs
  // the dragging flag in the frame of the press.
  if (!mnw.now_dragging) grabbed = 0;
  // Read again because the press above may have changed the selection.
  const int rs = wset.rwy_index;
  // Outside the map the symbol stays where it was, but the grab remains and goes on when the mouse
  // returns.
  if (grabbed && in_map(mouse_x(), mouse_y())) {
    const float lat = ret_lat(mouse_y()), lon = ret_lon(mouse_x(), mouse_y());
    if (grabbed == 1) apt_twr_lat[a] = lat, apt_twr_lon[a] = lon;
    if (grabbed == 2) apt_sta_lat[a] = lat, apt_sta_lon[a] = lon;
    if (grabbed == 3 && rs >= apt_lo_ind[a] && rs <= apt_hi_ind[a] && rs >= 0)
      rwy_lat[rs] = lat + grab_dlat, rwy_lon[rs] = lon + grab_dlon;
  }
  // Clips the symbols to the map so that one lying off its edge does not draw over the fields; the
  // clip must be ended after the last symbol.
  OGL_scissors(mnw.map_bound_x1, mnw.map_bound_y1, mnw.map_bound_x2 - mnw.map_bound_x1,
               mnw.map_bound_y2 - mnw.map_bound_y1);
  const float tx = ox + ret_x(apt_twr_lon[a], apt_twr_lat[a]), ty = oy + ret_y(apt_twr_lat[a]);
  OGL_framerect(COL_TOWER, 1, tx - 5, ty - 5, 10, 10);
  const float sx = ox + ret_x(apt_sta_lon[a], apt_sta_lat[a]), sy = oy + ret_y(apt_sta_lat[a]);
  OGL_line(COL_START, 1, sx - 6, sy - 5, sx + 6, sy - 5);
  OGL_line(COL_START, 1, sx + 6, sy - 5, sx, sy + 6);
  OGL_line(COL_START, 1, sx, sy + 6, sx - 6, sy - 5);
  if (has_rwy) {
    const float rx = ox + ret_x(rwy_lon[r], rwy_lat[r]), ry = oy + ret_y(rwy_lat[r]);
    OGL_line(COL_SELECTED, 1, rx - 6, ry, rx + 6, ry);
    OGL_line(COL_SELECTED, 1, rx, ry - 6, rx, ry + 6);
  }
  OGL_scissors_end();
}

void runway_list(int a)
{
  const int lo = apt_lo_ind[a], hi = apt_hi_ind[a];
  // An empty run would pass a high bound below the low one, so the low index is used for both.
  wset.rwy_index = clampi(wset.rwy_index, lo, hi < lo ? lo : hi);
  const int count = hi - lo + 1;
  if (count > RWY_LIST_ROWS) {
    int top = rwy_list_top;
    BTN_vert_slider(170, 150, 370, 0, count - RWY_LIST_ROWS, &top);
    // The scroll position counts from the airport's first runway. With three runways more than
    // rows it runs from 0 to 3, so the last page is always full.
    rwy_list_top = clampi(top, 0, count - RWY_LIST_ROWS);
  } else {
    rwy_list_top = 0;
  }
  for (int k = 0; k < RWY_LIST_ROWS && k < count; k++) {
    const int r = lo + rwy_list_top + k;
    const float y = 362 - 11.0f * k;
    char near[6], far[6], row[20];
    get_rway_strings(r, near, far);
    snprintf(row, sizeof row, "%s / %s", near, far);
    OGL_string(r == wset.rwy_index ? COL_SELECTED : COL_TEXT, 40, y, row, 9999, 106);
    // The band is 11 units high, the same as the row spacing, and open at the top, so a press
    // never falls on two rows.
    if (mnw.mouse_clicked && mouse_x() >= 30 && mouse_x() <= 150 && mouse_y() >= y - 3 && mouse_y() < y + 8)
      wset.rwy_index = r;
  }
}

void airport_fields(int a)
{
  // The widgets get pointers into the tables, so an edit is stored at once, with no separate
  // saving step here.
  BTN_float_range(COL_TEXT, 470, 222, &apt_twr_dy[a], 3, 0, 0, 999, mnw.text[337],
                  "Drag the Tower Viewpoint icon around to select where the viewpoint is located when in the tower view in Aerovant. Set the height here.");
  BTN_float_range(COL_TEXT, 590, 222, &apt_sta_psi[a], 3, 0, 0, 360, mnw.text[338],
                  "Drag the Ramp Start icon around to select where the aircraft is located when starting on the ramp in Aerovant. Set the heading here.");
  BTN_float(COL_TEXT, 720, 222, &apt_h[a], 5, 0, 1, mnw.text[30],
            "This is the airport elevation, in feet, above sea level.");
  BTN_boolean(850, 222, &apt_twr[a], mnw.text[31],
              "Indicate if this field has a tower for the artificial intelligence in Aerovant to handle ATC correctly for this field.");
  BTN_boolean(950, 222, &apt_bld[a], mnw.text[32],
              "Indicate if Aerovant should draw it's standard buildings here. You might check this as NO if you are making custom objects for this airport.");
}

void runway_fields(int a)
{
  const int r = wset.rwy_index;
  // The selection may point at no runway, as in an empty run, and then no fields are shown.
  if (r < apt_lo_ind[a] || r > apt_hi_ind[a] || r < 0 || r > rwy_wrl_max) return;
  rwy_fields f;
  unpack_runway(r, &f);
  // A surface outside the list shows as its first entry and stays as it
  // is until the user picks one.
  int entry = f.surface - SURFACE_FIRST;
  const bool listed = entry >= 0 && entry < SURFACE_ENTRIES;
  if (!listed) entry = 0;
  const int shown = entry;
  BTN_textlist(470, 175, &entry, mnw.text[33], mnw.text[34],
               "This will impact the texture and ground-handling in Aerovant.");
  // An unlisted surface is overwritten only when the entry differs from the one shown, so merely
  // displaying the runway does not change its surface.
  if (listed || entry != shown) f.surface = entry + SURFACE_FIRST;
  BTN_float_range(COL_TEXT, 600, 175, &rwy_lat[r], 8, 5, -90, 90, mnw.text[35],
                  "This is the latitude of the center of the runway.");
  BTN_float_range(COL_TEXT, 770, 175, &rwy_lon[r], 9, 5, -180, 180, mnw.text[36],
                  "This is the longitude of the center of the runway.");
  OGL_string(COL_TEXT, 880, 175, mnw.text[37], 9999, 106);
  BTN_enterstring(925, 175, rwy_numstr[r], RWY_NUM_LEN, COL_TEXT, FIELD_RWY_NUMBER, &active_field, "");
  BTN_float_range(COL_TEXT, 470, 128, &rwy_hdng[r], 5, 2, 0, 360, mnw.text[38],
                  "This is the heading of the runway, when looking down it from the same end of the runway you used for the number above.");
  BTN_float_range(COL_TEXT, 600, 128, &rwy_len[r], 5, 0, 1, 99999, mnw.text[39],
                  "This is the length of the runway.  Displaced thresholds fall within the runway length you declare, but over-runs extend beyond it.");
  BTN_float(COL_TEXT, 720, 128, &rwy_width[r], 4, 0, 0, mnw.text[40],
            "This is the width of the runway.  Displaced thresholds fall within the runway length you declare, but over-runs extend beyond it.");
  const char* disp_help =
      "Indicate here if the runway has a displaced threshold. The runway length that is useable for taxi and takeoff but not for landing is the number you enter here. Enter zero if the threshold is not displaced.";
  const char* blast_help =
      "Indicate here if the runway has a blastpad or over-run. The runway length that is not useable for normal operations is the number you enter here. Enter zero if the threshold is not displaced.";
  BTN_float(COL_TEXT, 470, 81, &f.disp[0], 4, 0, 0, mnw.text[41], disp_help);
  BTN_float(COL_TEXT, 590, 81, &f.disp[1], 4, 0, 0, mnw.text[42], disp_help);
  BTN_float(COL_TEXT, 710, 81, &f.blast[0], 4, 0, 0, mnw.text[43], blast_help);
  BTN_float(COL_TEXT, 830, 81, &f.blast[1], 4, 0, 0, mnw.text[44], blast_help);
  const char* lights_help = "Enter runway light data here.";
  // Per end one row: slope indicators, runway lights, approach lights.
  for (int e = 0; e < 2; e++) {
    const float y = e == 0 ? 40 : 15;
    BTN_textlist(470, y, &f.gs[e], "none|VASI|PAPI|PAPI-20", mnw.text[txt_span(45, 46) + e], lights_help);
    BTN_textlist(600, y, &f.lights[e], "none|MIRL|REIL|RCLS|TDZL|taxiway", "", lights_help);
    BTN_textlist(740, y, &f.approach[e],
                 "none|SSALR short app 1|SALS short app 2|ALSF1 full app 1|ALSF2 full app 2|ODALS rabbit only", "",
                 lights_help);
  }
  // Must follow all the widgets, since their changes to f are lost without it. It runs each frame,
  // so the number is filled out and fractions of feet are dropped even if nothing was pressed.
  pack_runway(r, f);
}

}  // namespace

void handle_apt()
{
  begin_frame(&wset.apt_dirty);
  const int a = selected_airport();
  if (a >= 0) {
    // The map position comes from the airport's first runway; without a usable one the middle of
    // the tile in edit stands in.
    const int r0 = apt_lo_ind[a] >= 0 && apt_lo_ind[a] <= rwy_wrl_max ? apt_lo_ind[a] : -1;
    move_to_right_file(apt_name[a], r0 >= 0 ? rwy_lat[r0] : wset.map_lat_file + 0.5f,
                       r0 >= 0 ? rwy_lon[r0] : wset.map_lon_file + 0.5f);
  }
  mnw.search_type = 1;

  // The airport list: every airport, or while a field is typed into only
  // the selected one.
  if (a >= 0) {
    const bool typing = active_field != FIELD_NONE;
    // Turns the list's search off while a field is being typed into, so the same keys do not also
    // search for another airport.
    if (typing) search_kind = -1;
    BTN_big_name_list(60, 560, apt_name, apt_id, &wset.apt_index, typing ? a : 0, typing ? a : apt_wrl_max,
                      mnw.top_win, g_cs_input, &search_kind);
    OGL_string(COL_TEXT, 40, 400, "Click above to SEARCH, click below to EDIT.", 9999, 106);
    // The list above may have changed the selection, so it is read again before fields are tied to
    // it.
    const int s = selected_airport();
    BTN_enterstring(40, 385, apt_name[s], APT_NAME_LEN, COL_TEXT, FIELD_APT_NAME, &active_field, "");
    BTN_enterstring(300, 385, apt_id[s], APT_ID_LEN, COL_TEXT, FIELD_APT_ID, &active_field, "");
    runway_list(s);
  }
  if (BTN_bool_action(80, 120, 0, 0, mnw.text[333])) adddel_aptrwy(CPY_AIRPORT, 1, 0);
  if (BTN_bool_action(250, 120, 0, 0, mnw.text[334])) adddel_aptrwy(CPY_AIRPORT, 0, 0);
  if (BTN_bool_action(80, 90, 0, 0, mnw.text[335])) adddel_aptrwy(CPY_RUNWAY, 1, 0);
  if (BTN_bool_action(250, 90, 0, 0, mnw.text[336])) adddel_aptrwy(CPY_RUNWAY, 0, 0);

  // The buttons may have added, removed or shifted records, so the earlier index can no longer be
  // used.
  const int s = selected_airport();
  if (s < 0) return;
  // Comes after the buttons, so a new airport's zero positions are filled in before its symbols
  // are drawn.
  place_missing_positions(s);
  airport_fields(s);
  runway_fields(s);
  // Sorting waits until the fields are done, because an edited length, width or number can change
  // the order, and r in `runway_fields` must stay valid until it has packed.
  order_runways(s);
  airport_symbols(s);
}

void handle_nav()
{
  begin_frame(&wset.nav_dirty);
  if (nav_wrl_max >= 0) {
    wset.nav_index = clampi(wset.nav_index, 0, nav_wrl_max);
    move_to_right_file(nav_name[wset.nav_index], nav_lat[wset.nav_index], nav_lon[wset.nav_index]);
  }
  // The airport screen leaves the type at 1, which has no button here, so that and 0 become type
  // 2.
  if (mnw.search_type == 0 || mnw.search_type == 1) mnw.search_type = 2;
  // Lays the buttons out three to a row: k = 4 lands in the middle at 78, 678.
  for (int k = 0; k < 9; k++)
    BTN_is_int(40 + 38 * (k % 3), 700 - 22 * (k / 3), &mnw.search_type, NAV_MODE_TYPES[k], mnw.text[txt_span(47, 55) + k],
               "View only NAVAIDs of this type for editing.");
  // Read after the buttons, so a newly chosen type already applies to this frame's list.
  const int type = mnw.search_type;

  // The slots from the first to the last of the type shown.
  int first = -1, last = -1;
  // The list takes a span of slots, not a filter, so a slot of another type lying between first
  // and last falls inside it too.
  for (int n = 0; n <= nav_wrl_max; n++)
    if (nav_type[n] == type) {
      if (first < 0) first = n;
      last = n;
    }
  if (first >= 0) {
    const bool typing = active_field != FIELD_NONE;
    if (typing) search_kind = -1;
    // Brings the selection into the span when the type changes. During typing it is left alone, so
    // the text keeps going to the same navaid.
    if (!typing && (wset.nav_index < first || wset.nav_index > last)) wset.nav_index = first;
    OGL_string(COL_TEXT, 40, 635, mnw.text[339], 9999, 106);
    BTN_big_name_list(60, 480, nav_name, nav_id, &wset.nav_index, typing ? wset.nav_index : first,
                      typing ? wset.nav_index : last, mnw.top_win, g_cs_input, &search_kind);
    const int s = wset.nav_index;
    BTN_enterstring(40, 305, nav_name[s], NAV_NAME_LEN, COL_TEXT, FIELD_NAV_NAME, &active_field, "");
    BTN_enterstring(300, 305, nav_id[s], NAV_ID_LEN, COL_TEXT, FIELD_NAV_ID, &active_field, "");
    nav_id[s][NAV_ID_LEN - 1] = 0;
  }

  // The fields right of the map's pan-and-zoom dial.
  const int s = wset.nav_index;
  // Type 0 marks an empty slot. When no navaid has the chosen type, the selection stays where it
  // was and its fields still show.
  if (s >= 0 && s <= nav_wrl_max && nav_type[s] != 0) {
    BTN_float_range(COL_TEXT, 260, 270, &nav_lat[s], 8, 5, -90, 90, mnw.text[57], "This is the latitude of the NAVAID.");
    BTN_float_range(COL_TEXT, 260, 245, &nav_lon[s], 9, 5, -180, 180, mnw.text[58], "This is the longitude of the NAVAID.");
    BTN_float(COL_TEXT, 260, 220, &nav_h[s], 5, 0, 1, mnw.text[59],
              "This is the elevation of the NAVAID in feet above mean sea level.");
    // Type 6 keeps heading and angle packed in one value, so both are split off, edited and joined
    // again each frame.
    if (nav_type[s] == 6) {
      float hdg = glide_slope_heading(nav_hdng[s]), slope = glide_slope_angle(nav_hdng[s]);
      BTN_float_range(COL_TEXT, 260, 195, &hdg, 5, 2, 0, 360, mnw.text[60],
                      "This is the heading of the NAVAID in degrees true (not magnetic).");
      BTN_float_range(COL_TEXT, 260, 170, &slope, 3, 2, 0, 9.99f, mnw.text[62],
                      "This is the glideslope of the NAVAID, used only for glideslopes.");
      nav_hdng[s] = glide_slope_pack(hdg, slope);
    } else if (nav_type[s] == 3) {
      BTN_float(COL_TEXT, 260, 195, &nav_hdng[s], 5, 2, 1, mnw.text[61],
                "This is the heading offset of the the VOR from the local magnetic variation. This number should typically be zero, since VOR's are aligned with the magnetic variation.");
    } else if (nav_type[s] != 2) {
      BTN_float_range(COL_TEXT, 260, 195, &nav_hdng[s], 5, 2, 0, 360, mnw.text[60],
                      "This is the heading of the NAVAID in degrees true (not magnetic).");
    }
    BTN_int_range(COL_TEXT, 260, 145, &nav_frq[s], 5, 0, 99999, mnw.text[63],
                  "This is the frequency of the NAVAID. Use the right 3 digits for ADFs (the first 2 should be zero) and run the primary 3 and secondary 2 digits together into one big 5-digit number for ILS's and VOR's.");
  }
  if (BTN_bool_action(80, 100, 0, 0, mnw.text[64])) add_navaid(type);
  if (BTN_bool_action(250, 100, 0, 0, mnw.text[65])) delete_navaid();

  // A press in the map picks the nearest navaid of the tile.
  if (mnw.mouse_clicked && mnw.menu_up < 0 && in_map(mouse_x(), mouse_y())) {
    const int n = nearest_navaid(ret_lat(mouse_y()), ret_lon(mouse_x(), mouse_y()));
    if (n >= 0) {
      wset.nav_index = n;
      // The nearest navaid can be of any type, so the shown type follows it; otherwise the next
      // frame could find the selection outside the span and move it to the first of the old type.
      mnw.search_type = nav_type[n];
    }
  }
}
