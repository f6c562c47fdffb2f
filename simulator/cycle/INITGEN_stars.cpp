// INITGEN_stars.cpp -- the fixed geometry the scene draws around the world:
// the star field and the vertex tables of the aircraft carrier, its lights,
// the frigate, the offshore platform and the oil rig, each in its own frame
// (metres, x across, y up, z along the length, the bow toward negative z).
#include <cmath>
#include <cstring>

#include "INITGEN.h"
#include "INLINE.h"
#include "KL_TYPES.h"

float star_xyz[STARS][3];
float carr_pxyz[CARR_STATIONS][2][3];
float frig_pxyz[FRIG_STATIONS][2][3];
float offp_pxyz[OFFP_STATIONS][2][3];
float oilr_pxyz[OILR_STATIONS][2][3];
float carr_lxyz[CARR_LIGHTS][3];
float vasi_x = -35, vasi_y = 23, vasi_z = 76;

namespace {

void put(float* p, float x, float y, float z)
{
  p[0] = x;
  p[1] = y;
  p[2] = z;
}

void stars()
{
  for (int i = 0; i < STARS; i++) {
    const float r1 = (float)rand15() / 32767.0f;
    const float r2 = (float)rand15() / 32767.0f;
    const float psi = 2 * con.pi * r1;
    const float s = 2 * r2 - 1;
    // s |s| crowds the stars toward the horizon, above and below it.
    const float the = 0.5f * con.pi * s * fabsf(s);
    put(star_xyz[i], 1555 * sinf(psi) * cosf(the), 1555 * sinf(the), 1555 * cosf(psi) * cosf(the));
  }
}

void carrier_hull()
{
  // Stations 0..11: lower (x, z), upper (x, z).
  static const float hull[12][4] = {
      {-8, 140, -15, 155}, {-16, 100, -18, 140}, {-16, 0, -18, -60},  {0, -140, 0, -145},
      {16, 0, 18, -60},    {16, 100, 18, 140},   {8, 140, 15, 155},   {-18, 140, -18, 140},
      {-18, -60, -18, -75}, {0, -145, 0, -152},  {18, -60, 18, -75},  {18, 140, 18, 140},
  };
  for (int s = 0; s < 12; s++) {
    const float lo = s <= 6 ? -10.0f : 10.0f, hi = s <= 6 ? 10.0f : 18.0f;
    put(carr_pxyz[s][0], hull[s][0], lo, hull[s][1]);
    put(carr_pxyz[s][1], hull[s][2], hi, hull[s][3]);
  }
  // Stations 12..23: the flight deck and its sponsons, the same (x, z) for
  // both points.
  static const float deck[12][2] = {
      {-19, 160}, {-19, -56}, {-15, -154}, {15, -154}, {20, -62}, {20, 154},
      {-19, 112}, {-35, 80},  {-35, -51},  {19, 98},   {36, -39}, {36, 98},
  };
  for (int k = 0; k < 12; k++) {
    put(carr_pxyz[12 + k][0], deck[k][0], 18, deck[k][1]);
    put(carr_pxyz[12 + k][1], deck[k][0], 21, deck[k][1]);
  }
}

void carrier_island()
{
  // Seven rectangles about (28, 11): height above the deck, half-width,
  // half-length.  Only the lower points are used.
  static const float box[7][3] = {
      {0, 6, 10}, {3.51f, 6, 10}, {5.97f, 8, 12}, {13.71f, 8, 12}, {15, 6, 10}, {15, 0.4f, 0.4f}, {30, 0.4f, 0.4f},
  };
  for (int k = 0; k < 7; k++) {
    const int s = 24 + 4 * k;
    const float y = 21 + box[k][0], dx = box[k][1], dz = box[k][2];
    put(carr_pxyz[s][0], 28 - dx, y, 11 + dz);
    put(carr_pxyz[s + 1][0], 28 - dx, y, 11 - dz);
    put(carr_pxyz[s + 2][0], 28 + dx, y, 11 - dz);
    put(carr_pxyz[s + 3][0], 28 + dx, y, 11 + dz);
  }
}

void carrier_lights()
{
  // The left edge of the landing area, both ends lit.
  for (int i = 0; i <= 19; i++) {
    const float t = i / 19.0f;
    put(carr_lxyz[i], -10.5f + (-35 - -10.5f) * t, 21, 158.73f + (-46 - 158.73f) * t);
  }
  // The centre line stops one spacing short of the far end.
  for (int i = 20; i <= 40; i++) {
    const float t = (i - 20) / 21.0f;
    put(carr_lxyz[i], 1.25f + (-26.695f - 1.25f) * t, 21, 156.835f + (-58.5f - 156.835f) * t);
  }
  // The right edge, both ends lit.
  for (int i = 41; i <= 62; i++) {
    const float t = (i - 41) / 21.0f;
    put(carr_lxyz[i], 13 + (-18.39f - 13) * t, 21, 154.94f + (-71 - 154.94f) * t);
  }
  // The optical landing aid: a row across the ship.
  for (int i = 63; i <= 69; i++) put(carr_lxyz[i], vasi_x + 1.5f * (i - 66), vasi_y, vasi_z);
}

void frigate()
{
  // Lower point, upper point of each station.
  static const float s[FRIG_STATIONS][6] = {
      {-12, -6, 82, -12, 6, 84},    {-15, -6, 70, -15, 6, 70},        {-15, -7, 70, -15, 7, 70},
      {-15, -7, 40, -15, 7, 40},    {-15, -8, 40, -15, 8, 40},        {-15, -8, -50, -15, 8, -60},
      {0, -10, -90, 0, 10, -100},   {15, -8, -50, 15, 8, -60},        {15, -8, 40, 15, 8, 40},
      {15, -7, 40, 15, 7, 40},      {15, -7, 70, 15, 7, 70},          {15, -6, 70, 15, 6, 70},
      {12, -6, 82, 12, 6, 84},      {-11, 8, 35, -10, 15, 30},        {-11, 8, 5, -10, 15, 5},
      {11, 8, 5, 10, 15, 5},        {11, 8, 35, 10, 15, 30},          {-7, 15, 25, -6, 21, 23},
      {-7, 15, 10, -6, 21, 10},     {7, 15, 10, 6, 21, 10},           {7, 15, 25, 6, 21, 23},
      {-11, 8, -5, -10, 15, -5},    {-11, 8, -45, -10, 15, -40},      {11, 8, -45, 10, 15, -40},
      {11, 8, -5, 10, 15, -5},      {-7, 15, -20, -6, 24, -20},       {-7, 15, -35, -6, 24, -33},
      {7, 15, -35, 6, 24, -33},     {7, 15, -20, 6, 24, -20},         {-1, 24, -25, -0.5f, 50, -19.5f},
      {-1, 24, -27, -0.5f, 50, -20.5f}, {1, 24, -27, 0.5f, 50, -20.5f}, {1, 24, -25, 0.5f, 50, -19.5f},
      {-4, 21, 20, -3, 28, 20},     {-4, 21, 12.3f, -3, 28, 15},      {4, 21, 12.3f, 3, 28, 15},
      {4, 21, 20, 3, 28, 20},       {-5, 15, -8, -3, 28, -8},         {-5, 15, -18, -3, 28, -13},
      {5, 15, -18, 3, 28, -13},     {5, 15, -8, 3, 28, -8},
  };
  for (int k = 0; k < FRIG_STATIONS; k++) {
    put(frig_pxyz[k][0], s[k][0], s[k][1], s[k][2]);
    put(frig_pxyz[k][1], s[k][3], s[k][4], s[k][5]);
  }
}

void offshore_platform()
{
  static const float s[OFFP_STATIONS][6] = {
      {-11, 59, 76, -12, 60, 77},   {-11, 59, 54, -12, 60, 53},   {11, 59, 54, 12, 60, 53},
      {11, 59, 76, 12, 60, 77},     {-5, 45, 75, -5, 54, 75},     {-40, 45, -40, -40, 54, -40},
      {40, 45, -40, 40, 54, -40},   {5, 45, 75, 5, 54, 75},       {-19, 54, 19, -19, 61, 19},
      {-19, 54, -19, -19, 61, -19}, {19, 54, -19, 19, 61, -19},   {19, 54, 19, 19, 61, 19},
      {-1, 61, 1, -1, 165, 1},      {-1, 61, -1, -1, 165, -1},    {1, 61, -1, 1, 165, -1},
      {1, 61, 1, 1, 165, 1},
  };
  for (int k = 0; k < OFFP_STATIONS; k++) {
    put(offp_pxyz[k][0], s[k][0], s[k][1], s[k][2]);
    put(offp_pxyz[k][1], s[k][3], s[k][4], s[k][5]);
  }
}

void oil_rig()
{
  // Each box: half-sizes hx, hz, bottom and top heights, centre cx, cz.
  static const float b[25][6] = {
      {50, 50, 95, 110, 0, 0},     {70, 70, 55, 65, 0, 0},      {70, 70, 85, 95, 0, 0},
      {58, 58, 105, 106, 0, 0},    {2, 2, 0, 210, 0, 0},        {14, 14, 95, 97, 0, 90},
      {5, 5, 110, 120, 35, 35},    {5, 5, 112, 122, 35, 5},     {10, 10, 110, 135, -35, 35},
      {12, 30, 110, 112, 35, -5},  {9, 9, 110, 125, 35, -35},   {14, 14, 110, 130, -35, -35},
      {15, 15, 120, 121, -35, 35}, {15, 15, 130, 131, -35, 35}, {1.5f, 28, 90, 96, -10, 76},
      {1.5f, 28, 90, 96, 10, 76},  {58, 58, 100, 101, 0, 0},    {10, 10, 110, 123, 0, 35},
      {12, 12, 115, 116, 0, 35},   {12, 12, 120, 121, 0, 35},   {65, 65, 70, 71, 0, 0},
      {65, 65, 78, 79, 0, 0},      {5, 5, 110, 120, -35, 0},    {20, 60, 65, 85, -30, 0},
      {20, 60, 65, 85, 30, 0},
  };
  for (int k = 0; k < 25; k++) {
    const float hx = b[k][0], hz = b[k][1], cx = b[k][4], cz = b[k][5];
    const float k1 = k == 5 ? 0.95f : 1.0f;
    const float k2 = (k == 6 || k == 7 || k == 22) ? 0.75f : 1.0f;
    for (int up = 0; up < 2; up++) {
      const float t = up ? k2 : k1, y = up ? b[k][3] : b[k][2];
      put(oilr_pxyz[4 * k][up], cx - hx * t, y, cz + hz * t);
      put(oilr_pxyz[4 * k + 1][up], cx - hx * t, y, cz - hz * t);
      put(oilr_pxyz[4 * k + 2][up], cx + hx * t, y, cz - hz * t);
      put(oilr_pxyz[4 * k + 3][up], cx + hx * t, y, cz + hz * t);
    }
  }
}

}  // namespace

void init_stars_ships()
{
  memset(carr_pxyz, 0, sizeof carr_pxyz);
  memset(frig_pxyz, 0, sizeof frig_pxyz);
  memset(offp_pxyz, 0, sizeof offp_pxyz);
  memset(oilr_pxyz, 0, sizeof oilr_pxyz);
  memset(carr_lxyz, 0, sizeof carr_lxyz);
  stars();
  carrier_hull();
  carrier_island();
  carrier_lights();
  frigate();
  offshore_platform();
  oil_rig();
}
