// SCN_SKY_light.cpp -- the air between the eye and the world: overcast
// bands, terrain and flight visibility, the frame flags, sun and moon, the
// tints; and the sky colours read from the sky colour bitmap and blended
// each frame.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FLTUTIL.h"
#include "INLINE.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_flit.h"
#include "KL_TYPES_scn.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"
#include "SCN_SKY.h"
#include "platform.h"

float sky_redout;

static int planet() { return mnw.planet == 1 ? 1 : 0; }
static bool overcast(int l) { return atm.cld_type[l] == CLD_OVERCAST; }
static float clamp01(float v) { return fltlim(v, 0, 1); }
static float wrap(float v, float lo, float hi)
{
  const float span = hi - lo;
  v = fmodf(v - lo, span);
  if (v < 0) v += span;
  return v + lo;
}

// ---------------------------------------------------------------------------
// Visibility and frame flags
// ---------------------------------------------------------------------------

// Inside an overcast the air is this thick, m.
static const float OVERCAST_VIS = 185.2f;
// The blended edges of a layer, m.
static const float LAYER_EDGE = 121.92f;

void overcast_bands(sky_frame_struct& s)
{
  const int a = msc.loc_apt_wrl;
  const float field = a >= 0 && a < APT_WRL_CAP ? apt_h[a] : 0;
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++) {
    const float base = atm.base_h_MSL[l];
    s.tops[l] = atm.tops_h_MSL[l];
    s.top_lo[l] = s.tops[l] - LAYER_EDGE;
    s.base_lo[l] = base;
    s.base_hi[l] = base + LAYER_EDGE * fltlim(0.25f + (base - field - 75) * 0.00428571f, 0.25f, 1);
    if (mnw.quorvane) {
      s.base_lo[l] = base - 25 * con.fttomtrs;
      s.base_hi[l] = base + 25 * con.fttomtrs;
    }
    s.mid_off[l] = con.view_ele - (s.top_lo[l] + s.base_hi[l]) / 2;
  }
  s.heavier_layer = atm.cld_type[1] > atm.cld_type[0] ? 1 : 0;
}

// A visibility thinned to the overcast's inside over the layer's edges.
static float through_overcast(const sky_frame_struct& s, int l, float v)
{
  const float e = con.view_ele;
  if (e >= s.base_lo[l] && e < s.base_hi[l]) return interp(s.base_lo[l], v, s.base_hi[l], OVERCAST_VIS, e, 0);
  if (e >= s.base_hi[l] && e < s.top_lo[l]) return OVERCAST_VIS;
  if (e >= s.top_lo[l] && e <= s.tops[l]) return interp(s.tops[l], v, s.top_lo[l], OVERCAST_VIS, e, 0);
  return v;
}

void sky_visibility(const sky_frame_struct& s)
{
  const int pl = planet(), hv = s.heavier_layer;
  const float e = con.view_ele, vmax = vis_max_ter_mtrs[pl];
  atm.vis_terr = atm.vis_rep * atm.vis_frmult;
  atm.vis_flight = atm.vis_frmult * interp(s.base_lo[hv], atm.vis_rep, s.tops[hv], vmax, e, 0);
  if (e > h_vis_tran_1[pl]) {
    const float R = con.planet_rad[pl];
    const float D = fltlim(R + e, 1.001f * R, 1000 * R);
    const float horizon = sqrtf(D * D - R * R) * sinf(acosf(R / D));
    atm.vis_flight = atm.vis_frmult * interp(h_vis_tran_1[pl], vmax, h_vis_tran_2[pl], horizon, e, 0);
  }
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++) {
    if (!overcast(l)) continue;
    atm.vis_flight = through_overcast(s, l, atm.vis_flight);
    atm.vis_terr = through_overcast(s, l, atm.vis_terr);
  }
}

void sky_frame_flags(sky_frame_struct& s)
{
  const int pl = planet();
  const float e = con.view_ele;
  s.below_terrain_range = e < vis_max_ter_nm[pl] * con.nmtomtrs;
  s.high = e > h_vis_tran_1[pl];
  s.above_overcast = 1;
  s.ground_visible = s.below_terrain_range && flt[0].y_agl < atm.vis_terr;
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++) {
    if (!overcast(l)) continue;
    if (e < s.top_lo[l]) s.above_overcast = 0;
    if (e > s.base_hi[l]) s.ground_visible = 0;
  }
  s.draw_fires = s.ground_visible && scn.fire_avail && atm.temp_sea_C > 0 && atm.rain == 0;
  s.draw_lightning = !s.above_overcast && atm.vis_flight > 1000 && atm.lightning_flashing;
  s.nearer_layer = fabsf(s.mid_off[0]) < fabsf(s.mid_off[1]) ? 0 : 1;
  s.farther_layer = 1 - s.nearer_layer;
}

// ---------------------------------------------------------------------------
// Sun, moon and tints
// ---------------------------------------------------------------------------

void sky_body_direction(int body, float* out)
{
  const float k = (float)M_PI / 180;
  const int b = body ? 1 : 0;
  const float H = scn.sm_azi[b] * k, dec = scn.sm_dec[b] * k, lat = flt[0].lat * k;
  // The body's hour circle turned to the observer's latitude: the vertical
  // turned by the declination, then the hour angle, then the latitude, as
  // the disc is placed.
  out[0] = -cosf(dec) * sinf(H);
  out[1] = cosf(dec) * cosf(H) * cosf(lat) + sinf(dec) * sinf(lat);
  out[2] = cosf(dec) * cosf(H) * sinf(lat) - sinf(dec) * cosf(lat);
}

void sun_and_moon()
{
  const float h = wrap(msc.zulu_time / 3600 + flt[0].lon / 360 * 24, 0, 24);
  int d = (msc.locl_date_jan1 - 262) % 360;
  if (d < 0) d += 360;
  const float decl = -23.5f * sinf(2 * (float)M_PI * d / 360);
  scn.sm_dec[0] = scn.sm_dec[1] = decl;
  scn.sm_azi[0] = wrap((h - 12) / 24 * 360, -180, 180);
  scn.sm_azi[1] = wrap(h / 24 * 360, -180, 180);
  // The elevation of each body where the sky puts it: sin e = sin(lat)
  // sin(decl) + cos(lat) cos(decl) cos(hour angle).  (A law linear in the
  // hour put the winter sun of the middle latitudes some 30 degrees too
  // high.)
  for (int b = 0; b < 2; b++) {
    float dir[3];
    sky_body_direction(b, dir);
    scn.sm_deg_off_horiz[b] = fltlim(asinf(fltlim(dir[1], -1, 1)) * 180 / (float)M_PI, -90, 90);
  }
}

void sky_tints(sky_frame_struct& s)
{
  s.flash = !s.above_overcast && atm.lightning_flashing
                ? fltlim((30 - atm.strike_distance) * 0.01f, 0, 0.3f) : 0;
  const float glow = con.view_is_external ? 0 : clamp01(atm.crtsig * 2000 * (flt[0].v - 4000) / 4000);
  if (set.drawgload) sky_redout += (clamp01(-2.5f - flt[0].g_nrml) - sky_redout) * mnw.prd * 0.5f;
  s.red_tint = clamp01(glow + (set.drawgload ? sky_redout : 0));
  // The strobe fires on the whole seconds of the network clock.
  const bool second = intround(mnw.net_time * 10) % 10 == 0;
  s.strobe = flt[0].str_lite && second && esys_working() ? 1 - atm.vis_flight / 370.4f : 0;
}

void sky_frame(sky_frame_struct& s)
{
  overcast_bands(s);
  sky_visibility(s);
  sky_frame_flags(s);
  sun_and_moon();
  sky_tints(s);
}

// ---------------------------------------------------------------------------
// The sky colour bitmap
// ---------------------------------------------------------------------------

// Rows of the ten elevation bands, the water and the lights in the bitmap.
static const int band_y[10] = {33, 57, 82, 106, 131, 155, 180, 204, 229, 253};
static const int water_y = 12, light_y = 19;

// Names the file and whether it is missing or there but no sky bitmap.
static void refuse_sky_bitmap(const std::string& native)
{
  const bool there = inf_is_there(native.c_str());
  MACIBM_alert(0, "Could not open sky colors bitmap!", native.c_str(),
               there ? "The file is damaged: it is empty, cut short, or no 24-bit bitmap of the sky's size."
                     : "The file is missing.",
               "", 16);
}

static unsigned le(const unsigned char* p, int n)
{
  unsigned v = 0;
  for (int i = n - 1; i >= 0; i--) v = v << 8 | p[i];
  return v;
}

void get_sky_colors(const char* name)
{
  std::string path = std::string(bmp_path) + (name ? name : "");
  if (path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ".bmp") != 0) path += ".BMP";
  FILE* f = plat_fopen_read(plat_native_path(path));
  std::unique_ptr<FILE, int (*)(FILE*)> closer(f, [](FILE* g) { return g ? fclose(g) : 0; });
  unsigned char head[54];
  if (!f || fread(head, 1, 54, f) != 54) return refuse_sky_bitmap(plat_native_path(path));
  const unsigned offset = le(head + 10, 4), depth = le(head + 28, 2), packing = le(head + 30, 4);
  const int w = (int)le(head + 18, 4), h = (int)le(head + 22, 4);
  // Bottom-up rows only (a negative height is top-down), no packing.
  if (head[0] != 'B' || head[1] != 'M' || depth != 24 || packing != 0 || w < SKY_BMP_W || h < SKY_BMP_H ||
      w > 65536 || h > 65536)
    return refuse_sky_bitmap(plat_native_path(path));
  const long stride = ((long)w * 3 + 3) / 4 * 4;
  bool ok = true;
  auto pixel = [&](int x, int y, float* rgb) {
    unsigned char p[3] = {0, 0, 0};
    if (fseek(f, (long)offset + y * stride + x * 3L, SEEK_SET) != 0 || fread(p, 1, 3, f) != 3) ok = false;
    rgb[0] = p[2] / 255.0f, rgb[1] = p[1] / 255.0f, rgb[2] = p[0] / 255.0f;
  };
  for (int r = 0; r < 10; r++) {
    const int x = 14 * r + 7;
    for (int b = 0; b < 10; b++) pixel(x, band_y[b], con.raw_sky_color[r][b]);
    pixel(x, water_y, con.raw_wat_color[r]);
    pixel(x - 3, light_y, con.raw_lit_color[r][0]);
    pixel(x + 3, light_y, con.raw_lit_color[r][1]);
  }
  if (!ok) refuse_sky_bitmap(plat_native_path(path));
}

// ---------------------------------------------------------------------------
// The frame's colours
// ---------------------------------------------------------------------------

float sky_density_ratio(float ele)
{
  const float sl = con.rhoSL > 0 ? con.rhoSL : 1.225f;
  return sqrtf(fmaxf(find_standard_rho(ele), 0) / sl);
}

namespace {
// Two rows of the table and the first row's weight.
struct row_pair {
  int a, b;
  float w;
};
}  // namespace

static row_pair earth_pair(float e, int first)
{
  if (e >= 9) return {first, first, 1};
  if (e >= 4) return {first, first + 1, clamp01((e - 9) * 0.2f + 1)};
  if (e >= -1) return {first + 1, first + 2, clamp01((e - 4) * 0.2f + 1)};
  if (e >= -6) return {first + 2, first + 3, clamp01((e + 1) * 0.2f + 1)};
  return {first + 3, first + 3, 1};
}

static void blend3(const float* a, const float* b, float w, float* out)
{
  for (int k = 0; k < 3; k++) out[k] = a[k] * w + b[k] * (1 - w);
}

// c moves toward target by k.
static void tint(float* c, const float* target, float k)
{
  for (int i = 0; i < 3; i++) c[i] += k * (target[i] - c[i]);
}

void sky_colours(const sky_frame_struct& s, float* La, float* Ld, float* overcast_horizon)
{
  const int pl = planet();
  const float e = scn.sm_deg_off_horiz[0], ele = con.view_ele;
  // 1, 2. The rows by the sun, clear and under an overcast.
  row_pair A, B;
  float t = 0;
  if (pl == 0) {
    A = earth_pair(e, 0);
    B = earth_pair(e, 4);
    if (A.a == 1 && A.b == 2) t = 1 - A.w;
    if (A.a == 2 && A.b == 3) t = A.w;
    for (int l = 0; l < ATM_CLOUD_LAYERS; l++)
      if (overcast(l) && s.mid_off[l] < 0) A = B;
  } else {
    A = e >= 9 ? row_pair{8, 8, 1} : e >= -6 ? row_pair{8, 9, clamp01((e - 9) / 15 + 1)} : row_pair{9, 9, 1};
    B = {0, 0, 1};
  }
  // 3. Pair A.
  for (int b = 0; b < 10; b++) blend3(con.raw_sky_color[A.a][b], con.raw_sky_color[A.b][b], A.w, con.rgb_sky[b]);
  blend3(con.raw_wat_color[A.a], con.raw_wat_color[A.b], A.w, con.rgb_water);
  blend3(con.raw_lit_color[A.a][0], con.raw_lit_color[A.b][0], A.w, La);
  blend3(con.raw_lit_color[A.a][1], con.raw_lit_color[A.b][1], A.w, Ld);
  blend3(con.raw_sky_color[B.a][0], con.raw_sky_color[B.b][0], B.w, overcast_horizon);
  // 4. Cloud-edge colours.
  float mid[3], dark[3], bright[3];
  blend3(con.raw_sky_color[B.a][5], con.raw_sky_color[B.b][5], B.w, mid);
  for (int k = 0; k < 3; k++) dark[k] = 0.65f * mid[k], bright[k] = clamp01(1.3f * mid[k]);
  // 5. Altitude: the sky darkens as the air thins, and goes black above.
  const float r = sky_density_ratio(ele);
  const float g = interp(h_vis_tran_2[pl], 1, 2 * h_vis_tran_2[pl], 0, ele, 0);
  for (int b = 0; b < 10; b++) {
    const float f = b == 0 ? 1 : b == 1 ? 0.75f + 0.25f * r : b == 2 ? 0.5f + 0.5f * r : b == 3 ? 0.25f + 0.75f * r : r;
    for (int k = 0; k < 3; k++) con.rgb_sky[b][k] *= f * g;
  }
  // 6. Haze: thick air shows the horizon colour all the way up.
  for (int b = 1; b < 10; b++)
    for (int k = 0; k < 3; k++)
      con.rgb_sky[b][k] = interp(12964, con.rgb_sky[b][k], OVERCAST_VIS, con.rgb_sky[0][k], atm.vis_flight, 0);
  // 7. Overcast layers around the eye.
  for (int l = 0; l < ATM_CLOUD_LAYERS; l++) {
    if (!overcast(l)) continue;
    for (int b = 0; b < 10; b++)
      for (int k = 0; k < 3; k++) {
        float& c = con.rgb_sky[b][k];
        if (ele < s.base_hi[l]) c = interp(s.base_lo[l], c, s.base_hi[l], dark[k], ele, 0);
        else if (ele <= s.top_lo[l]) c = interp(s.base_hi[l], dark[k], s.top_lo[l], bright[k], ele, 0);
        else c = interp(s.top_lo[l], bright[k], s.tops[l], c, ele, 0);
      }
  }
  // 8. Tints.
  static const float red[3] = {1, 0, 0}, white[3] = {1, 1, 1};
  auto tint_all = [&](const float* target, float k) {
    for (int b = 0; b < 10; b++) tint(con.rgb_sky[b], target, k);
    tint(con.rgb_water, target, k);
    tint(La, target, k);
    tint(Ld, target, k);
  };
  tint_all(red, s.red_tint);
  tint_all(white, s.flash);
  if (s.strobe > 0) tint_all(white, s.strobe);
  // 9, 10. Scene light and darkness.
  float M[3];
  for (int k = 0; k < 3; k++) M[k] = (La[k] + Ld[k]) / 2, con.rgb_cloud[k] = M[k];
  r_manual_lighting = M[0], g_manual_lighting = M[1], b_manual_lighting = M[2];
  scn.lite_rat_on = clamp01(1 - 0.4f * (M[0] + M[1] + M[2]));
  lite_rat_on = scn.lite_rat_on;
  // 11. Cockpit lights follow the dark, but a lightning flash changes
  // nothing.
  if (!atm.lightning_flashing)
    set.cockpit_lite_on = scn.lite_rat_on > 0.3f && flt[0].fail_stat[35] != FAIL_FAILED &&
                          flt[0].fail_stat[FAIL_ELECTRICAL] != FAIL_FAILED && esys_working();
  // 12. The sun's disc: orange at dusk.
  OGL_assigncolor(93, 1, 1 - 0.5f * t, 1 - 0.75f * t);
}
