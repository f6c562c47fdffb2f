// KL_BIG_FUN_dbwrite.cpp -- the airport and navaid databases written back
// in the editor's order, with the duplicate report.
#include "KL_BIG_FUN_dbwrite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

#include "KL_BIG_FUN_world.h"
#include "KL_FILE.h"
#include "Kl_MNW.h"

// Puts the airport, runway and navaid tables into file order and writes them out line by line. A
// save opens the output first, then sorts the tables in place, then walks them. Sorting works on
// lists of indices: whole records are copied out in the new order and then copied back. A save
// therefore renumbers airports, runways and navaids, and an index kept across it may name another
// record. Each table's max is its last used index, so -1 means empty.
char LO_apt_name[APT_WRL_CAP][APT_NAME_LEN];

int apt_position_present(float lat, float lon)
{
  // Both coordinates must pass: 51.5, 0.005 counts as absent. NaN fails the comparison and is
  // absent too.
  return std::fabs(lat) >= 0.01f && std::fabs(lon) >= 0.01f;
}

// ---------------------------------------------------------------------------
// Whole records
// ---------------------------------------------------------------------------

namespace {

// One airport apart from its runways, which it holds as the index range lo..hi. A field added to
// the airport tables must also go here and into get_airport and put_airport, or it stays behind
// when the rest moves.
struct airport_rec {
  float h, twr_lat, twr_lon, twr_dy, sta_lat, sta_lon, sta_psi;
  int twr, bld, lo, hi;
  char inreg;
  char id[APT_ID_LEN], name[APT_NAME_LEN], lo_name[APT_NAME_LEN];
};

airport_rec get_airport(int a)
{
  airport_rec r;
  r.h = apt_h[a], r.twr = apt_twr[a], r.bld = apt_bld[a], r.lo = apt_lo_ind[a], r.hi = apt_hi_ind[a];
  r.inreg = apt_inreg[a];
  r.twr_lat = apt_twr_lat[a], r.twr_lon = apt_twr_lon[a], r.twr_dy = apt_twr_dy[a];
  r.sta_lat = apt_sta_lat[a], r.sta_lon = apt_sta_lon[a], r.sta_psi = apt_sta_psi[a];
  memcpy(r.id, apt_id[a], APT_ID_LEN);
  memcpy(r.name, apt_name[a], APT_NAME_LEN);
  memcpy(r.lo_name, LO_apt_name[a], APT_NAME_LEN);
  return r;
}

// The lower-cased name moves along with its airport, so the sort key still matches after the
// tables are rearranged.
void put_airport(int a, const airport_rec& r)
{
  apt_h[a] = r.h, apt_twr[a] = r.twr, apt_bld[a] = r.bld, apt_lo_ind[a] = r.lo, apt_hi_ind[a] = r.hi;
  apt_inreg[a] = r.inreg;
  apt_twr_lat[a] = r.twr_lat, apt_twr_lon[a] = r.twr_lon, apt_twr_dy[a] = r.twr_dy;
  apt_sta_lat[a] = r.sta_lat, apt_sta_lon[a] = r.sta_lon, apt_sta_psi[a] = r.sta_psi;
  memcpy(apt_id[a], r.id, APT_ID_LEN);
  memcpy(apt_name[a], r.name, APT_NAME_LEN);
  memcpy(LO_apt_name[a], r.lo_name, APT_NAME_LEN);
}

// Nothing here names the airport; a runway belongs to whichever airport's range covers its index.
// Moving runways without rewriting the ranges would hand them to the wrong airport.
struct runway_rec {
  double disp, blast;
  float lat, lon, hdng, len, width;
  int code, geo;
  char num[RWY_NUM_LEN];
};

runway_rec get_runway(int r)
{
  runway_rec w;
  w.disp = rwy_disp[r], w.blast = rwy_blast[r];
  w.lat = rwy_lat[r], w.lon = rwy_lon[r], w.hdng = rwy_hdng[r], w.len = rwy_len[r], w.width = rwy_width[r];
  w.code = rwy_code[r], w.geo = rwy_geo_ind[r];
  memcpy(w.num, rwy_numstr[r], RWY_NUM_LEN);
  return w;
}

void put_runway(int r, const runway_rec& w)
{
  rwy_disp[r] = w.disp, rwy_blast[r] = w.blast;
  rwy_lat[r] = w.lat, rwy_lon[r] = w.lon, rwy_hdng[r] = w.hdng, rwy_len[r] = w.len, rwy_width[r] = w.width;
  rwy_code[r] = w.code, rwy_geo_ind[r] = w.geo;
  memcpy(rwy_numstr[r], w.num, RWY_NUM_LEN);
}

// Type 0 marks an empty slot; the other fields of such a slot mean nothing.
struct navaid_rec {
  float lat, lon, h, hdng;
  int type, frq;
  char inreg;
  char id[NAV_ID_LEN], name[NAV_NAME_LEN];
};

navaid_rec get_navaid(int n)
{
  navaid_rec v;
  v.lat = nav_lat[n], v.lon = nav_lon[n], v.h = nav_h[n], v.hdng = nav_hdng[n];
  v.type = nav_type[n], v.frq = nav_frq[n], v.inreg = nav_inreg[n];
  memcpy(v.id, nav_id[n], NAV_ID_LEN);
  memcpy(v.name, nav_name[n], NAV_NAME_LEN);
  return v;
}

void put_navaid(int n, const navaid_rec& v)
{
  nav_lat[n] = v.lat, nav_lon[n] = v.lon, nav_h[n] = v.h, nav_hdng[n] = v.hdng;
  nav_type[n] = v.type, nav_frq[n] = v.frq, nav_inreg[n] = v.inreg;
  memcpy(nav_id[n], v.id, NAV_ID_LEN);
  memcpy(nav_name[n], v.name, NAV_NAME_LEN);
}

// Byte-order comparison of two fixed-length text fields.
int field_cmp(const char* a, const char* b, size_t len)
{
  // Stops at a terminator or after len bytes, so a field filled to its last byte is still compared
  // within bounds.
  return strncmp(a, b, len);
}

}  // namespace

// ---------------------------------------------------------------------------
// Sorting
// ---------------------------------------------------------------------------

void sort_airports()
{
  const int n = apt_wrl_max + 1;
  if (n <= 0) return;
  for (int a = 0; a < n; a++) {
    for (int k = 0; k < APT_NAME_LEN; k++) {
      const char c = apt_name[a][k];
      LO_apt_name[a][k] = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    }
    // Ends the key even when the name fills its field. Only the copy is cut; apt_name keeps its
    // bytes.
    LO_apt_name[a][APT_NAME_LEN - 1] = 0;
  }
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // The comparison reads the live tables, so they must stay unchanged until the sort is done.
  std::stable_sort(order.begin(), order.end(), [](int x, int y) {
    return field_cmp(LO_apt_name[x], LO_apt_name[y], APT_NAME_LEN) < 0;
  });

  std::vector<airport_rec> apts(n);
  for (int a = 0; a < n; a++) apts[a] = get_airport(order[a]);
  // The runways in the new airport order.
  std::vector<runway_rec> rwys;
  // The guard keeps a negative count from turning into a huge unsigned size.
  rwys.reserve(rwy_wrl_max + 1 > 0 ? rwy_wrl_max + 1 : 0);
  for (airport_rec& r : apts) {
    // Ranges are clamped to the table, then renumbered. If the first airport had runways 5..6 and
    // the second 0..2, they become 0..1 and 2..4. An airport without runways gets a hi one below
    // its lo.
    const int lo = std::max(r.lo, 0), hi = std::min(r.hi, rwy_wrl_max);
    r.lo = (int)rwys.size();
    for (int k = lo; k <= hi; k++) rwys.push_back(get_runway(k));
    r.hi = (int)rwys.size() - 1;
  }
  // Tables are overwritten only now, when every airport and runway has been copied out; earlier
  // writes would destroy records still to be read.
  for (int a = 0; a < n; a++) put_airport(a, apts[a]);
  for (int k = 0; k < (int)rwys.size(); k++) put_runway(k, rwys[k]);
  rwy_wrl_max = (int)rwys.size() - 1;
}

void sort_navaids()
{
  std::vector<int> order;
  order.reserve(NAV_WRL_CAP);
  // Scans the whole capacity rather than stopping at nav_wrl_max, so gaps and filled slots beyond
  // it are packed in as well.
  for (int k = 0; k < NAV_WRL_CAP; k++)
    if (nav_type[k] != 0) order.push_back(k);
  std::stable_sort(order.begin(), order.end(), [](int x, int y) {
    if (nav_type[x] != nav_type[y]) return nav_type[x] < nav_type[y];
    return field_cmp(nav_name[x], nav_name[y], NAV_NAME_LEN) < 0;
  });
  std::vector<navaid_rec> recs(order.size());
  for (size_t k = 0; k < order.size(); k++) recs[k] = get_navaid(order[k]);
  for (size_t k = 0; k < recs.size(); k++) put_navaid((int)k, recs[k]);
  // Clearing the type is enough to empty a slot; its other fields keep old values.
  for (int k = (int)recs.size(); k < NAV_WRL_CAP; k++) nav_type[k] = 0;
  nav_wrl_max = (int)recs.size() - 1;
}

int report_duplicate_navaids()
{
  std::vector<int> order;
  order.reserve(NAV_WRL_CAP);
  for (int k = 0; k < NAV_WRL_CAP; k++)
    if (nav_type[k] != 0) order.push_back(k);
  // A three-way result lets one function serve both the sort and the equality test. Position is
  // not part of the key.
  auto key_cmp = [](int x, int y) {
    if (nav_type[x] != nav_type[y]) return nav_type[x] < nav_type[y] ? -1 : 1;
    if (nav_frq[x] != nav_frq[y]) return nav_frq[x] < nav_frq[y] ? -1 : 1;
    if (int c = field_cmp(nav_id[x], nav_id[y], NAV_ID_LEN)) return c;
    return field_cmp(nav_name[x], nav_name[y], NAV_NAME_LEN);
  };
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return key_cmp(x, y) < 0; });
  std::vector<std::pair<int, int>> pairs;
  for (size_t g = 0; g < order.size();) {
    size_t e = g + 1;
    while (e < order.size() && key_cmp(order[g], order[e]) == 0) e++;
    // A group of n equal records gives n(n-1)/2 pairs, so three copies make three lines. The
    // stable sort puts the lower slot first in each pair.
    for (size_t i = g; i < e; i++)
      for (size_t j = i + 1; j < e; j++) pairs.emplace_back(order[i], order[j]);
    g = e;
  }
  std::sort(pairs.begin(), pairs.end());
  // Without an error stream nothing is printed, but the count is still returned.
  if (xer) {
    for (const auto& p : pairs) {
      const int k = p.first;
      char id[NAV_ID_LEN], name[NAV_NAME_LEN];
      // The precision limits the read to the field, so a name without a terminator prints
      // correctly.
      snprintf(id, sizeof id, "%.*s", NAV_ID_LEN - 1, nav_id[k]);
      snprintf(name, sizeof name, "%.*s", NAV_NAME_LEN - 1, nav_name[k]);
      fprintf(xer, "duplicate NAVAID ID %s found! (type=%d, nav_frq=%d, nav_name=%s)\n", id, nav_type[k],
              nav_frq[k], name);
    }
    fflush(xer);
  }
  return (int)pairs.size();
}

// ---------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------

int write_apt_dat(char* path)
{
  // Opened before sorting, so a failed open leaves the tables in their old order.
  if (!ouf_open(path, 21, 600)) return 0;
  sort_airports();
  for (int a = 0; a <= apt_wrl_max; a++) {
    ouf << '\n';
    fio_apt_line(&apt_h[a], &apt_twr[a], &apt_bld[a], apt_id[a], apt_name[a], 0);
    for (int r = std::max(apt_lo_ind[a], 0); r <= apt_hi_ind[a] && r <= rwy_wrl_max; r++)
      fio_rwy_line(&rwy_lat[r], &rwy_lon[r], rwy_numstr[r], &rwy_hdng[r], &rwy_len[r], &rwy_disp[r],
                   &rwy_blast[r], &rwy_width[r], &rwy_code[r], 0);
    if (apt_position_present(apt_twr_lat[a], apt_twr_lon[a]))
      fio_tower_line(&apt_twr_lat[a], &apt_twr_lon[a], &apt_twr_dy[a], 0);
    if (apt_position_present(apt_sta_lat[a], apt_sta_lon[a]))
      fio_start_line(&apt_sta_lat[a], &apt_sta_lon[a], &apt_sta_psi[a], 0);
  }
  ouf << "99\n";
  return ouf_close();
}

static bool written_type(int type) { return (type >= 2 && type <= 9) || type == 12; }

int write_nav_dat(char* path)
{
  if (!ouf_open(path, 22, 600)) return 0;
  // Must run before the sort, which renumbers the slots the report is ordered by.
  const int duplicates = report_duplicate_navaids();
  sort_navaids();
  for (int n = 0; n <= nav_wrl_max; n++)
    if (written_type(nav_type[n]))
      fio_nav_line(&nav_type[n], &nav_lat[n], &nav_lon[n], &nav_h[n], &nav_frq[n], &nav_hdng[n], nav_id[n],
                   nav_name[n], 0);
  ouf << "99\n";
  const int ok = ouf_close();
  if (duplicates > 0)
    MACIBM_alert(0, "Found duplicate NAVAIDs!", "See the file error.out for a list of ID's!",
                 "You should delete whicehver ones are the copies you do not want!", "", 15);
  return ok;
}
