// NET_check.cpp -- ranges of the numbers a received frame may carry.
//
// The ranges are wide: they hold whatever a copy of this program, an
// instructor station or a data program sends in earnest, and exclude only
// values no field can mean (a roll of 1e30 degrees, a fuel load of minus a
// million kilograms, a latitude of 499 degrees).
#include "NET_check.h"

#include <cmath>
#include <cstring>

#include "KL_DATAOUT_table.h"
#include "KL_TYPES.h"
#include "KL_TYPES_flit.h"
#include "KL_FILE.h"

namespace {

bool within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

template <int N>
bool all_within(const float (&v)[N], double lo, double hi)
{
  for (float x : v)
    if (!within(x, lo, hi)) return false;
  return true;
}

// Earth's and Mars' worlds alike: positions in metres from the reference
// tile, heights from below the deepest valley to far above the air.
constexpr double kWorldMetres = 4.1e7;            // a circumference of the Earth
constexpr double kLowest = -1.2e4, kHighest = 1e7;
constexpr double kSpeedMetres = 2e4;              // m/s, beyond orbital speed
constexpr double kMass = 1e7;                     // kg
constexpr double kAngleHi = 720, kAngleLo = -720; // degrees, a turn either side of the folds' ranges
// The data output's own clamp: nothing it sends lies beyond this.
constexpr double kDataLimit = 9.9e9;

constexpr float kDataEmpty = -999;               // a data value that leaves its item alone

bool is_latitude(const void* to)
{
  for (const flit_struct& f : flt)
    if (to == &f.lat) return true;
  return to == &env.lat_sou;
}
bool is_longitude(const void* to)
{
  for (const flit_struct& f : flt)
    if (to == &f.lon) return true;
  return to == &env.lon_wes;
}

}  // namespace

const char* net_stat_fault(const stat_struct& s)
{
  if (!within(s.z_time, -86400, 2 * 86400)) return "its time of day is out of range";
  if (!within(s.local_date, 0, 366)) return "its day of the year is out of range";
  for (int k = 0; k < 2; k++)
    if (s.cld_type[k] < 0 || s.cld_type[k] > 4) return "a cloud kind is out of range";
  if (!all_within(s.tops_h_MSL, kLowest, 1e5) || !all_within(s.base_h_MSL, kLowest, 1e5))
    return "a cloud height is out of range";
  if (!all_within(s.altwnd, kLowest, 1e5)) return "a wind layer's height is out of range";
  if (!all_within(s.trblnc, 0, 100)) return "a turbulence is out of range";
  if (!all_within(s.wnddir, kAngleLo, kAngleHi) || !all_within(s.shrdir, kAngleLo, kAngleHi))
    return "a wind direction is out of range";
  if (!all_within(s.wndspd, 0, 1000) || !all_within(s.shrspd, 0, 1000)) return "a wind speed is out of range";
  if (!within(s.vis_rep, 0, 1e7)) return "its visibility is out of range";
  if (!within(s.rain, 0, 100) || !within(s.tstm, 0, 100)) return "its rain or storm is out of range";
  if (!within(s.temp_sea_C, -150, 150)) return "its temperature is out of range";
  if (!within(s.sea_press_HG, 0, 100)) return "its pressure is out of range";
  if (!within(s.m_fixed, -1, kMass) || !all_within(s.m_fuel, -1, kMass) || !within(s.m_jettison, -1, kMass))
    return "a mass is out of range";
  for (int k = 0; k < 137; k++) {
    if (s.fail_stat[k] < 0 || s.fail_stat[k] > FAIL_FAILED) return "a failure state is out of range";
    if (!within(s.fail_tm_v[k], -1e9, 1e9)) return "a failure time is out of range";
  }
  if (!within(s.wave_amp, 0, 1000) || !within(s.wave_length, 0, 1e5) || !within(s.wave_speed, 0, 1000) ||
      !within(s.wave_dir, kAngleLo, kAngleHi))
    return "a wave number is out of range";
  return nullptr;
}

const char* net_snap_fault(const snap_struct& s)
{
  if (!within(s.net_time, -1e7, 1e7)) return "its network time is out of range";
  // The reference tile: hemisphere digit 1 or 2, then whole degrees.
  const int32_t c = s.latlonrefcode;
  const int hlat = c / 1000000, lat = (c / 10000) % 100, hlon = (c / 1000) % 10, lon = c % 1000;
  if (c < 0 || hlat < 1 || hlat > 2 || hlon < 1 || hlon > 2 || lat > 90 || lon > 180)
    return "its reference tile lies outside the globe";
  const float* p = s.pln_loc;
  for (int k = 0; k < 3; k += 2)
    if (!within(p[k], -kWorldMetres, kWorldMetres)) return "its position is out of range";
  if (!within(p[1], kLowest, kHighest)) return "its height is out of range";
  for (int k = 3; k < 6; k++)
    if (!within(p[k], -kSpeedMetres, kSpeedMetres)) return "its velocity is out of range";
  for (int k = 6; k < 9; k++)
    if (!within(p[k], kAngleLo, kAngleHi)) return "an attitude angle is out of range";
  if (!all_within(s.boat_xz, -kWorldMetres, kWorldMetres)) return "a ship's position is out of range";
  if (!all_within(s.thro_omega, -1e7, 1e7)) return "an engine's throttle or speed is out of range";
  return nullptr;
}

const char* net_data_fault(const char* records, int count)
{
  for (int r = 0; r < count; r++) {
    const char* rec = records + 36 * r;
    int32_t index;
    memcpy(&index, rec, 4);
    if (index < 0 || index >= DAT_CHANNELS) return "a data record's channel is out of range";
    float v[8];
    memcpy(v, rec + 4, sizeof v);
    if (!all_within(v, -kDataLimit, kDataLimit)) return "a data value is not a number or out of range";
    // A latitude or longitude taken in places an aircraft or the region.
    for (int i = 0; i < DAT_ITEMS; i++) {
      const void* to = dat_channels[index].item[i].src;
      if (std::fabs(v[i] - kDataEmpty) < 0.01f) continue;
      if (is_latitude(to) && !within(v[i], -90, 90)) return "a data record's latitude lies outside the globe";
      if (is_longitude(to) && !within(v[i], -180, 180)) return "a data record's longitude lies outside the globe";
    }
  }
  return nullptr;
}

const char* net_fix_fault(const fix__struct& f)
{
  if (!within(f.lat, -90, 90) || !within(f.lon, -180, 180)) return "its fix lies outside the globe";
  return nullptr;
}

// Panel items: the panel is 1024 by 768 drawing units; a little beyond it
// is allowed for items that hang over its edge.
const char* net_need_fault(const need_struct& n)
{
  if (!within(n.x, -1e4, 1e4) || !within(n.y, -1e4, 1e4)) return "its panel position is out of range";
  if (!within(n.a, -1e5, 1e5)) return "its needle angle is out of range";
  if (!within(n.s, -100, 100)) return "its scale is out of range";
  return nullptr;
}

const char* net_text_fault(const text_struct& t)
{
  if (!within(t.x, -1e4, 1e4) || !within(t.y, -1e4, 1e4)) return "its panel position is out of range";
  return nullptr;
}

const char* net_ata1_fault(const ata1_struct& a)
{
  const float v[] = {a.thrott_cha_req_RAT, a.psidot_cha_req_RAT, a.thepos_tur_req_DEG, a.psipos_tur_req_DEG,
                     a.x, a.y, a.z, a.the, a.psi, a.phi, a.cycle, a.shield_left, a.integrity};
  for (float x : v)
    if (!std::isfinite(x)) return "a number is not finite";
  return nullptr;
}

const char* net_ata3_fault(const ata3_struct& a)
{
  for (float x : a.loc)
    if (!std::isfinite(x)) return "a number is not finite";
  return nullptr;
}

const char* net_placement_fault(double lat, double lon, double psi)
{
  if (!within(lat, -90, 90) || !within(lon, -180, 180)) return "its placement lies outside the globe";
  if (!within(psi, 0, 360)) return "its heading is out of range";
  return nullptr;
}
