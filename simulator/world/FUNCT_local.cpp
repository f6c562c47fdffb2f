// FUNCT_local.cpp -- local coordinates about the centre of the loaded
// region, their re-basing when the region moves, and runway call signs.
//
// All sphere geometry is done in double: positions lie tens of kilometres
// from the reference on a radius of thousands of kilometres.
#include <cmath>
#include <cstring>

#include "FUNCT_local.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

static int checked_planet()
{
  if (mnw.planet != 0 && mnw.planet != 1)
    MACIBM_alert(0, "Bad planet type!", "Only Earth and Mars supported now!", "", "", 16);
  return mnw.planet == 1 ? 1 : 0;
}

constexpr double d2r = M_PI / 180.0;

// The planet's radius (m) and the latitude (radians) and longitude
// (degrees) of the loaded region's reference point.
struct region_origin {
  double R, lat0, lon0;
};

static region_origin origin_of_region()
{
  const int p = checked_planet();
  return {con.planet_rad[p], ((double)env.lat_sou + lat_secs_os[p]) * d2r, (double)env.lon_wes + lon_secs_os[p]};
}

void xyz_with_latlonel_d(double* x, double* y, double* z, double lat, double lon, double el)
{
  const auto [R, lat0, lon0] = origin_of_region();
  const double Re = R + el;
  const double dlon = dblwrap((lon - lon0) * d2r, -M_PI, M_PI);
  const double phi = lat * d2r;
  const double A = Re * cos(phi) * cos(dlon) - R * cos(lat0);
  const double B = R * sin(lat0) - Re * sin(phi);
  *x = Re * cos(phi) * sin(dlon);
  *y = A * cos(lat0) - B * sin(lat0);
  *z = A * sin(lat0) + B * cos(lat0);
}

void latlonel_with_xyz_d(double* lat, double* lon, double* el, double x, double y, double z)
{
  const auto [R, lat0, lon0] = origin_of_region();
  const double A = z * sin(lat0) + (R + y) * cos(lat0);
  const double B = z * cos(lat0) - (R + y) * sin(lat0);
  const double r = sqrt(A * A + x * x + B * B);
  *el = r - R;
  if (!(r > 0)) {   // the planet's centre: no direction to speak of
    *lat = lat0 / d2r;
    *lon = lon0;
    return;
  }
  // Rounding can carry the sine ratios a hair past 1 (far-away parked
  // slots); at a pole every longitude is the same point.
  const double s = fmax(-1.0, fmin(1.0, -B / r));
  *lat = asin(s) / d2r;
  const double ring = r * cos(asin(s));
  *lon = (ring > 1e-6 ? asin(fmax(-1.0, fmin(1.0, x / ring))) / d2r : 0.0) + lon0;
}

void xyz_with_latlonel(float* x, float* y, float* z, double lat, double lon, double el)
{
  double X, Y, Z;
  xyz_with_latlonel_d(&X, &Y, &Z, lat, lon, el);
  *x = (float)X;
  *y = (float)Y;
  *z = (float)Z;
}

void latlonel_with_xyz(float* lat, float* lon, float* el, double x, double y, double z)
{
  double la, lo, e;
  latlonel_with_xyz_d(&la, &lo, &e, x, y, z);
  *lat = (float)la;
  *lon = (float)lo;
  *el = (float)e;
}

void update_dxyz_from_ref(double* x, double* y, double* z, float* ref_lat, float* ref_lon)
{
  const float dlat = (float)dblwrap(env.lat_sou - *ref_lat, -90, 90);
  const float dlon = (float)dblwrap(env.lon_wes - *ref_lon, -180, 180);
  if (fabsf(dlat) <= 0.1f && fabsf(dlon) <= 0.1f) return;
  const float cur_lat = env.lat_sou, cur_lon = env.lon_wes;
  env.lat_sou = cur_lat - dlat;
  env.lon_wes = cur_lon - dlon;
  double lat, lon, el;
  latlonel_with_xyz_d(&lat, &lon, &el, *x, *y, *z);
  env.lat_sou = (float)intround(cur_lat);
  env.lon_wes = (float)intround(cur_lon);
  xyz_with_latlonel_d(x, y, z, lat, lon, el);
  *ref_lat = env.lat_sou;
  *ref_lon = env.lon_wes;
}

void update_xyz_from_ref(float* x, float* y, float* z, float* ref_lat, float* ref_lon)
{
  double X = *x, Y = *y, Z = *z;
  update_dxyz_from_ref(&X, &Y, &Z, ref_lat, ref_lon);
  *x = (float)X;
  *y = (float)Y;
  *z = (float)Z;
}

void rway_to_cs(const char* name, int is_pad, char* out)
{
  strcpy(out, is_pad ? "PAD " : "RWY ");
  const size_t n = strlen(name);
  char* o = out + 4;
  if (n > 0) *o++ = name[0];
  if (n > 2) *o++ = name[2];
  if (n > 4 && name[4] != 'x') *o++ = name[4];
  *o = 0;
}
