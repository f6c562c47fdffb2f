// SCN_AIRPORTS.cpp -- the airports, runways and the airport fence of the scene.
//
// The runway geometry, lights and windsocks are laid out by the world
// database at region load (KL_TYPES_runway.h); this module only reads them.
#include "SCN_AIRPORTS.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "FUNCT_local.h"
#include "GENWRLD.h"
#include "KL_BIG_FUN_world.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MAP_PLOT.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_scn.h"
#include "KL_TYPES_world.h"
#include "Kl_MNW.h"
#include "P_UTILS.h"
#include "SCN_START.h"

// Draws the pavement, signs, windsocks, lights and fence of the airports around the viewer, and
// tells whether the user's aircraft stands on a given runway. plot_airports makes two passes over
// the airports in range: plot_runway lays the strips from the cross-sections
// geo_lo_run..geo_hi_run, then airport_light_points turns each light into points for one shared
// batch. Sections run from the low end to the high end, with index 0 the left edge and 1 the
// right. The small rule functions work out numbers, letters and angles without drawing. The snow
// offsets here carry over from frame to frame, and the strips leave depth unwritten, so their
// drawing order matters.
float snow_dx_apt = 0, snow_dz_apt = 0;

namespace {

// Surface codes of the strips.
enum {
  // A section code of 1000 or more packs two texture slots: the quotient by NUMBER_PAIR is the
  // left half, the remainder the right. 12034 would bind slot 12 on the left and 34 on the right.
  TEX_SKIDS = 53,
  TEX_SOFT_GRASS = 114, TEX_SOFT_DIRT = 115, TEX_SOFT_GRAVEL = 116,
  TEX_PAD_GRASS = 119, TEX_PAD_DIRT = 120,
  TEX_NO_SIGNS_LO = 114, TEX_NO_SIGNS_HI = 120,
  TEX_HELIPAD_LO = 117, TEX_HELIPAD_HI = 120,
  TEX_SKID_LO = 62, TEX_SKID_HI = 113,
  TEX_PAD_STRIP_LO = 54, TEX_PAD_STRIP_HI = 61,
  TEX_SNOW = 139, TEX_FENCE = 140, TEX_SURFACES = 128,
  NUMBER_PAIR = 1000,
};

// Glyphs of the sign atlas.
enum { GLYPH_L = 10, GLYPH_R = 11, GLYPH_DIST1 = 12, GLYPH_BLANK = 15 };
enum { COL_SIGN_FACE = 61, COL_SOCK_POLE = 15, COL_MAST_A = 17, COL_MAST_B = 10, COL_FENCE = 0 };

const float kFootM = 0.3048f;

// Soft strips are blended into the ground and carry no tyre marks. Codes 117 and 118 lie in the
// helipad range but are not soft.
bool soft_code(int c)
{
  return c == TEX_SOFT_GRASS || c == TEX_SOFT_DIRT || c == TEX_SOFT_GRAVEL || c == TEX_PAD_GRASS ||
         c == TEX_PAD_DIRT;
}
bool skid_code(int c) { return c >= TEX_SKID_LO && c <= TEX_SKID_HI; }

// The world textures come with the flight start; a frame drawn before them
// (or a slot a plugin has emptied) keeps the binding it has instead of
// stopping the program.
bool tex_loaded(int slot) { return slot >= 0 && slot < TEX_INDEXES && ram.vram[slot] != 0; }
void bind_tex(int slot, int unit)
{
  if (tex_loaded(slot)) OGL_bindtex(slot, unit);
}

// Turns a world runway index into its region runway g and its inclusive section range. The outputs
// may already be written when the answer is false, so use them only after a true answer.
bool valid_runway(int rwy, int* g, int* lo, int* hi)
{
  if (rwy < 0 || rwy >= RWY_WRL_CAP) return false;
  *g = rwy_geo_ind[rwy];
  if (*g < 0 || *g >= GEO_RUNWAYS) return false;
  *lo = geo_lo_run[*g];
  *hi = geo_hi_run[*g];
  // A runway with a single section (hi equal to lo) passes here; callers that need length or area
  // test for it themselves.
  return *lo >= 0 && *hi >= *lo && *hi < GEO_RUN_POLYS;
}

// The local y at (x, z) of a point on the sphere at elevation el.
float sphere_y(float x, float y, float z, float el)
{
  float la, lo, e, tx, ty, tz;
  latlonel_with_xyz(&la, &lo, &e, x, y, z);
  xyz_with_latlonel(&tx, &ty, &tz, la, lo, el);
  return ty;
}

// Whether (px, pz) lies inside the quadrilateral a, b, c, d (x, z of each),
// whichever way round its corners run; a point on a side is outside.
bool inside_quad(const float* a, const float* b, const float* c, const float* d, float px, float pz)
{
  const float* q[4] = {a, b, c, d};
  int pos = 0, neg = 0;
  for (int k = 0; k < 4; k++) {
    const float* p0 = q[k];
    const float* p1 = q[(k + 1) % 4];
    // The cross product's sign tells which side of the edge p0-p1 the point is on. Inside a convex
    // quadrilateral all four signs agree, hence the test for 4 of either kind.
    const float cr = (p1[0] - p0[0]) * (pz - p0[2]) - (p1[2] - p0[2]) * (px - p0[0]);
    if (cr > 0) pos++;
    else if (cr < 0) neg++;
    else return false;
  }
  return pos == 4 || neg == 4;
}

// Texture coordinates of the skid unit, when it is on.
void skid_st(bool on, float s, float t)
{
  if (on && p_glMultiTexCoord2fARB) p_glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s, t);
}

void vertex(const float* p) { glVertex3f(p[0], p[1], p[2]); }

// ---------------------------------------------------------------------------
// Signs and windsocks
// ---------------------------------------------------------------------------

void glyph_quad(int g, float x0, float x1, float y0, float y1, float z)
{
  // The glyphs fill the atlas from s 0.5 in rows of four, each 0.0625 wide and 0.125 high. Glyph
  // 11 is column 3 of row 2, so s0 is 0.6875 and t0 is 0.25.
  const float s0 = 0.5f + (g % 4) * 0.0625f, t0 = (g / 4) * 0.125f;
  const float s1 = s0 + 0.0625f, t1 = t0 + 0.125f;
  glTexCoord2f(s0, t0), glVertex3f(x0, y0, z);
  glTexCoord2f(s1, t0), glVertex3f(x1, y0, z);
  glTexCoord2f(s1, t1), glVertex3f(x1, y1, z);
  glTexCoord2f(s0, t1), glVertex3f(x0, y1, z);
}

// The body of a sign of half-width hw, height h and thickness 0.2 m: both
// ends, the back and the top, lit, in the body block of the atlas.
void sign_body(float hw, float h)
{
  const float zf = 0.1f, zb = -0.1f;
  OGL_setcolorRGBA(1, 1, 1, 1, 0);
  glBegin(GL_QUADS);
  auto face = [](float nx, float ny, float nz, const float (&p)[4][3]) {
    glNormal3f(nx, ny, nz);
    const float st[4][2] = {{0.75f, 0}, {1, 0}, {1, 0.25f}, {0.75f, 0.25f}};
    for (int k = 0; k < 4; k++) {
      glTexCoord2fv(st[k]);
      glVertex3fv(p[k]);
    }
  };
  face(0, 0, -1, {{hw, 0, zb}, {-hw, 0, zb}, {-hw, h, zb}, {hw, h, zb}});
  face(-1, 0, 0, {{-hw, 0, zb}, {-hw, 0, zf}, {-hw, h, zf}, {-hw, h, zb}});
  face(1, 0, 0, {{hw, 0, zf}, {hw, 0, zb}, {hw, h, zb}, {hw, h, zf}});
  face(0, 1, 0, {{-hw, h, zf}, {hw, h, zf}, {hw, h, zb}, {-hw, h, zb}});
  glEnd();
}

// Places a sign with its foot at (x, y, z) and its face toward local +z, turned by turn degrees
// about the vertical. The glyphs share the width equally: three panels at hw 1.5 are 1 m each.
// Lighting must be on at entry, because it is switched off for the face and on again after it.
void draw_sign(float x, float y, float z, float turn, const int* glyphs, int panels, float hw,
               float h)
{
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(turn, 0, 1, 0);
  sign_body(hw, h);
  // The face, unlit in the sign colour.
  glDisable(GL_LIGHTING);
  OGL_setcolorINDEX(COL_SIGN_FACE, 1);
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  const float w = 2 * hw / panels;
  for (int p = 0; p < panels; p++) glyph_quad(glyphs[p], -hw + p * w, -hw + (p + 1) * w, 0, h, 0.1f);
  glEnd();
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

// Puts four signs on both sides of each end: the designation at the end of the blast pad, then
// distance signs 1000, 2000 and 3000 ft further along. Needs hi above lo.
void plot_signs(int apt, int rwy, int lo, int hi)
{
  OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  bind_tex(TEX_SURFACES, 1);
  const float hd = rwy_hdng[rwy] * con.degtorad;
  // With x east and z south, heading h points along (sin h, -cos h), so its right-hand side is
  // (cos h, sin h).
  const float ox = cosf(hd) * 3, oz = sinf(hd) * 3;   // 3 m outward to the right
  // Widened edges: [end 0 low, 1 high][side 0 left, 1 right]
  float e[2][2][3];
  for (int end = 0; end < 2; end++)
    for (int side = 0; side < 2; side++) {
      const float* p = geo_runxyz[end ? hi : lo][side];
      const float sgn = side ? 1.0f : -1.0f;
      e[end][side][0] = p[0] + sgn * ox;
      e[end][side][1] = p[1];
      e[end][side][2] = p[2] + sgn * oz;
    }
  int b0 = 0, b1 = 0;
  split_feet_pair(rwy_blast[rwy], &b0, &b1);
  const float blast[2] = {b0 * con.fttomtrs, b1 * con.fttomtrs};
  const float L = blast[0] + rwy_len[rwy] + blast[1];
  // Written as a negation so that a NaN length leaves here too, as does zero, before L is used as
  // a divisor.
  if (!(L > 0)) return;
  const float y0 = geo_runxyz[lo][0][1];
  for (int end = 0; end < 2; end++) {
    const int far_end = end;   // the high end is the far end
    // Turning local +z by 180 - heading gives the runway's forward direction. A distance sign at
    // the low end of a runway heading 90 is turned by 90 and faces east, toward traffic rolling at
    // that end. The designation sign gets 90 degrees less and faces the right-hand side as seen
    // from its own end.
    const float base = far_end ? 0.0f : 180.0f;
    for (int side = 0; side < 2; side++) {
      const float* from = e[end][side];
      const float* to = e[1 - end][side];
      for (int n = 0; n < 4; n++) {
        // The fraction is measured from this end's outer edge, so its own blast pad is added
        // first. L includes both pads because the edge lines run over the whole pavement.
        const float f = (blast[end] + n * 1000 * kFootM) / L;
        const float x = from[0] + f * (to[0] - from[0]);
        const float z = from[2] + f * (to[2] - from[2]);
        const float y = sphere_y(x, y0, z, apt_h[apt]);
        if (n == 0) {
          const int num = sign_number(rwy_numstr[rwy], far_end);
          // Single-digit numbers keep a leading zero: 9 gives the glyphs 0 and 9.
          const int g[3] = {num / 10, num % 10, sign_letter_glyph(rwy_numstr[rwy][2], far_end)};
          draw_sign(x, y, z, base - 90 - rwy_hdng[rwy], g, 3, 1.5f, 1.0f);
        } else {
          const int g[1] = {GLYPH_DIST1 + n - 1};
          draw_sign(x, y, z, base - rwy_hdng[rwy], g, 1, 0.7f, 1.4f);
        }
      }
    }
  }
}

// Draws one sock for a helipad and two for a runway, swinging about all three axes with an
// amplitude that grows with the wind.
void plot_windsocks(int g, bool helipad)
{
  const float V = sqrtf(atm.wind_X * atm.wind_X + atm.wind_Z * atm.wind_Z);
  // The swing, in degrees, reaches half the wind speed: up to 5 either way at 10 m/s, and none in
  // still air.
  const float f = sinf(2 * msc.totl_time) * 0.5f * V;
  for (int k = 0; k < (helipad ? 1 : 2); k++) {
    const float* p = geo_wsock[g][k];
    // A height of -999 or less marks a sock that is not placed.
    if (p[1] <= -999) continue;
    glPushMatrix();
    // The origin goes to the pole's top, 5 m up, so that the rotations below pivot the sock there;
    // the pole is drawn downward before them.
    glTranslatef(p[0], p[1] + 5, p[2]);
    OGL_setstate(FOG_ON, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
    OGL_setcolorINDEX(COL_SOCK_POLE, 1);
    glBegin(GL_LINES);
    glVertex3f(0, -5, 0);
    glVertex3f(0, 0, 0);
    glEnd();
    // Turns local +z, the sock's long axis, to the direction the wind vector points, so the narrow
    // end streams downwind.
    glRotatef(atan2f(atm.wind_X, atm.wind_Z) * con.radtodeg + f, 0, 1, 0);
    // The axis is -x, so a negative angle lowers the tail. With no wind the angle is -90 and the
    // sock hangs straight down.
    glRotatef(f - windsock_droop(V), -1, 0, 0);
    glRotatef(f, 0, 0, 1);
    OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
    bind_tex(TEX_SURFACES, 1);
    OGL_setcolorRGBA(1, 1, 1, 1, 0);
    // The sock is an open tube whose inside can be seen, so culling is off while it is drawn and
    // must be turned on again afterwards.
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUAD_STRIP);
    for (int a = 0; a <= 360; a += 45) {
      const float s = sinf(a * con.degtorad), c = cosf(a * con.degtorad);
      glNormal3f(s, c, 0);
      glTexCoord2f(0.75f, a / 1440.0f + 0.25f);
      glVertex3f(0.6f * s, 0.6f * c, 0.5f);
      glTexCoord2f(1, a / 1440.0f + 0.25f);
      glVertex3f(0.2f * s, 0.2f * c, 2.5f);
    }
    glEnd();
    glEnable(GL_CULL_FACE);
    glPopMatrix();
  }
}

// The beacon's lattice mast: ten 2 m sections tapering toward the top.
void plot_mast(const float* p)
{
  util_point_lite_close();
  OGL_setstate(FOG_ON, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  glBegin(GL_LINE_STRIP);
  for (int s = 0; s < 10; s++) {
    const float wb = p[1] + 2.0f * s, wt = wb + 2;
    // The scale falls from 0.5 at the foot to 0.2 at 20 m, so a corner stands 2.5 m from the axis
    // at the bottom and 1 m at the top.
    const float Db = 0.5f - 0.3f * (wb - p[1]) / 20, Dt = 0.5f - 0.3f * (wt - p[1]) / 20;
    // corners: front, left, right
    auto corner = [&](int c, float D, float y) {
      const float dx[3] = {0, -4.33f, 4.33f}, dz[3] = {5, -2.5f, -2.5f};
      glVertex3f(p[0] + dx[c] * D, y, p[2] + dz[c] * D);
    };
    OGL_setcolorINDEX(s % 2 ? COL_MAST_B : COL_MAST_A, 1);
    // All sections form one line strip. Each one ends at the front corner of its top, so the first
    // vertex of the next section draws the front leg between them.
    corner(0, Dt, wt);
    corner(1, Db, wb);
    corner(1, Dt, wt);
    corner(2, Db, wb);
    corner(2, Dt, wt);
    corner(0, Db, wb);
    corner(0, Dt, wt);
    corner(1, Dt, wt);
    corner(2, Dt, wt);
    corner(0, Dt, wt);
  }
  glEnd();
  util_point_lite_init(0);
  util_point_lite_setref(0, 0, 0, 0, 0, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------

int sign_number(const char* numstr, int far_end)
{
  // The tests stop at the first character that fails, so an empty string is not read past its
  // terminator, and a taxiway's leading 'x' gives 0.
  if (numstr[0] < '0' || numstr[0] > '9' || numstr[1] < '0' || numstr[1] > '9') return 0;
  // "09" shows 9 at the low end and 27 at the far end; "27" becomes 45 there and is folded back to
  // 9.
  int n = (numstr[0] - '0') * 10 + (numstr[1] - '0') + (far_end ? 18 : 0);
  while (n > 36) n -= 36;
  while (n < 1) n += 36;
  return n;
}

int sign_letter_glyph(char letter, int far_end)
{
  // The left one of two parallel runways is the right one when approached from the other end.
  if (letter == 'L') return far_end ? GLYPH_R : GLYPH_L;
  if (letter == 'R') return far_end ? GLYPH_L : GLYPH_R;
  return GLYPH_BLANK;
}

float slope_threshold(int code)
{
  static const float deg[10] = {2.5f, 3.5f, 2.6f, 2.9f, 3.1f, 3.4f, 17, 19, 21, 23};
  // The table holds one angle for each code from LIT_VASI_NEAR to LIT_PAPI20 + 3, in code order.
  // Its length must follow those constants.
  return code >= LIT_VASI_NEAR && code <= LIT_PAPI20 + 3 ? deg[code - LIT_VASI_NEAR] : -999.0f;
}

float slope_elevation(const float* eye, const float* light)
{
  const float dx = eye[0] - light[0], dz = eye[2] - light[2];
  return atan2f(eye[1] - light[1], sqrtf(dx * dx + dz * dz)) * con.radtodeg;
}

float windsock_droop(float v)
{
  // Still air gives 90, 5 m/s gives 45, and 10 m/s or more holds the sock level.
  float d = 90 - 9 * v;
  return d < 0 ? 0 : (d > 90 ? 90 : d);
}

// Writes at most two points, which is the room plot_airports provides in out. Slope indicators
// show by day as well; the other lights need scn.lite_rat_on above 0, though a local beacon asks
// for its mast at any time.
int airport_light_points(int code, const float* p, float hdng, float view_psi, int rwy, int local,
                         airport_light_point* out, int* mast)
{
  *mast = 0;
  // Brings the difference into -180..180. View 10 against heading 350 gives -340, then 20, so the
  // viewer looks along the runway and v is 0.
  float dpsi = fmodf(view_psi - hdng, 360.0f);
  if (dpsi > 180) dpsi -= 360;
  if (dpsi < -180) dpsi += 360;
  const int v = fabsf(dpsi) >= 90 ? 1 : 0;
  const float h = (hdng + 180.0f * v) * con.degtorad;
  int facing = -1;
  // One-way lights carry an offset on their code. It is removed here so that the tests below see
  // the plain code, and the light is dropped when the view is toward the other direction.
  if (code >= LIT_FACING_END1) code -= LIT_FACING_END1, facing = 1;
  else if (code >= LIT_FACING_END0) code -= LIT_FACING_END0, facing = 0;
  if (facing >= 0 && facing != v) return 0;

  const bool dark = scn.lite_rat_on > 0;
  int n = 0;
  auto put = [&](float x, float y, float z, float r, float g, float b, float a, float size, int type) {
    out[n++] = {x, y, z, r, g, b, a, size, type};
  };
  auto steady = [&]() {
    // Plain codes index the colour table directly, so a code outside it draws nothing.
    if (code < 0 || code >= COLOURS) return;
    const int type = code == LIT_CENTRE || code == LIT_CENTRE_CAUTION ? 9 : 11;
    put(p[0], p[1], p[2], col_rgb[code][0], col_rgb[code][1], col_rgb[code][2], 1, 1, type);
  };
  if (code >= LIT_VASI_NEAR && code <= LIT_PAPI20 + 3) {
    const bool white = slope_elevation(con.view_xyz, p) >= slope_threshold(code);
    put(p[0], p[1], p[2], 1, white ? 1.0f : 0.0f, white ? 1.0f : 0.0f, 1, 2, 11);
  } else if (code == LIT_BEACON) {
    if (local) *mast = 1;
    if (dark) {
      // Squaring the sine while keeping its sign gives one smooth flash per half cycle: the sign
      // picks white or green and the size is the brightness. Adding rwy keeps beacons of different
      // runways out of step.
      const float u = sinf(rwy + msc.totl_time), q = u * fabsf(u);
      const float rb = q >= 0 ? 1.0f : 0.0f;   // white, or green
      // The lamp sits 3 m above the 20 m mast.
      put(p[0], p[1] + 23, p[2], rb, 1, rb, fabsf(q), 4, 9);
    }
  } else if (code == LIT_RABBIT) {
    if (dark) {
      const float tt = mnw.net_time * 10;
      // Rounds to the nearest tenth and keeps the last digit. A net_time of 1.23 gives 12, step 2,
      // so the flash is 100 m from the light in the viewer's direction along the runway.
      const int step = ((int)(tt < 0 ? -floorf(-tt + 0.5f) : floorf(tt + 0.5f))) % 10;
      put(p[0] + sinf(h) * 50 * step, p[1], p[2] - cosf(h) * 50 * step, 1, 1, 1, 1, 3, 11);
      steady();
    }
  } else if (code == LIT_FLASHER) {
    if (dark) {
      if (mnw.puff2) put(p[0], p[1], p[2], 1, 1, 1, 1, 6, 11);
      steady();
    }
  } else if (dark) {
    steady();
  }
  return n;
}

// ---------------------------------------------------------------------------
// The runway under the user's aircraft
// ---------------------------------------------------------------------------

int runway_under_aircraft(int apt, int rwy)
{
  int g, lo, hi;
  if (apt < 0 || apt >= APT_WRL_CAP || !valid_runway(rwy, &g, &lo, &hi) || hi == lo) return 0;
  flit_struct& f = flt[0];
  // The corners are passed in order around the outline from the first and last sections alone; the
  // sections between are not looked at.
  if (!inside_quad(geo_runxyz[hi][0], geo_runxyz[hi][1], geo_runxyz[lo][1], geo_runxyz[lo][0], f.x, f.z))
    return 0;
  // The pavement lies at the airport's elevation where the aircraft is, on
  // the curved surface, not at the runway centre's level.
  env.over_obs = 1;
  env.obj_y_top = sphere_y(f.x, f.y, f.z, apt_h[apt]);
  env.surf_tex = geo_runtex[(lo + hi) / 2];
  env.rwy_wrl_over = rwy;
  // The runway wire on Mars catches a hooked aircraft rolling forward.
  if (rwy_numstr[rwy][0] != 'x' && mnw.planet == 1 && set.arrest_gear && f.onground_any &&
      set.wired == 0 && fabsf(f.Beta) < 90 && f.v > 10) {
    set.wired = 1;
    set.trap_accel = 5;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void plot_runway(int apt, int rwy, float snow_x0, float snow_z0, float snow_sin, float snow_cos,
                 int full)
{
  int g, lo, hi;
  if (apt < 0 || apt >= APT_WRL_CAP || !valid_runway(rwy, &g, &lo, &hi)) return;
  rwy_geo = g;
  const int mid = (lo + hi) / 2;
  const int span = hi > lo ? hi - lo : 1;   // one cross-section: nothing to divide
  const bool taxiway = rwy_numstr[rwy][0] == 'x';
  const bool soft = soft_code(geo_runtex[mid]);
  const int first = geo_runtex[lo];

  // A runway uses one full texture per section and across its width. Taxiways tile every 40 m
  // instead: 20 m of width spans 0.5 of the texture.
  float s_left = 0, s_right = 1, dt = 1, t = 0;
  if (taxiway) {
    s_right = rwy_width[rwy] / 40;
    dt = rwy_len[rwy] / span / 40;
  }
  float ds = 0, skid = 0;
  int e = hi;
  if (!taxiway && !soft) {
    // The skid coordinate climbs from 0 to 1 over a quarter of the sections, stays near 1, then
    // falls back past section e. With 40 sections ds is 0.1 and e is hi - 9. The floor of 0.025
    // limits the climb to 40 sections on longer runways.
    ds = 4.0f / span;
    if (ds < 0.025f) ds = 0.025f;
    e = (int)(hi - 1 / ds + 1);
    // Codes 54 to 61 at the far end carry no tyre marks, so the fall has to start one section
    // earlier for each of them.
    for (int i = mid; i <= hi; i++)
      if (geo_runtex[i] >= TEX_PAD_STRIP_LO && geo_runtex[i] <= TEX_PAD_STRIP_HI) e--;
  }
  const int lighting = full ? LIGHT_ON : LIGHT_OFF;
  const int blend = soft ? BLEND_ON : BLEND_OFF;
  glNormal3f(0, 1, 0);
  OGL_setstate(FOG_ON, 1, lighting, ATEST_OFF, blend, DTEST_ON, DWRITE_OFF);
  // The strips lie on the ground under the sun as the terrain does: white
  // with no manual-light tint, set again after every state switch (which
  // resets the colour), so a strip keeps one shade past its tyre marks.
  OGL_setcolorRGBA(1, 1, 1, 1, 1);
  bool skids = false;
  int current = -999;
  glBegin(GL_QUAD_STRIP);
  // Emits one cross-section, right point first. It reads the texture coordinates by reference, so
  // the swap at the middle affects later calls.
  auto pair = [&](int i) {
    glTexCoord2f(s_right, t);
    skid_st(skids, 1, skid);
    vertex(geo_runxyz[i][1]);
    glTexCoord2f(s_left, t);
    skid_st(skids, 0, skid);
    vertex(geo_runxyz[i][0]);
  };
  for (int i = lo; i <= hi; i++) {
    t += dt;
    if (skids) {
      skid += ds;
      // Stepping back by two keeps the coordinate bouncing just below the top edge instead of
      // running past it.
      if (skid > 1) skid -= 2 * ds;
      if (ds > 0 && i > e) ds = -ds;
    }
    const int code = geo_runtex[i];
    if (code != current) {
      // A texture cannot be changed inside glBegin, so the old strip is closed on this section and
      // the new one starts on it again. After a number pair this is skipped, since its quads
      // already reach here.
      if (i > lo && geo_runtex[i - 1] < NUMBER_PAIR) pair(i);
      // At the first change of surface past the middle both texture directions are reversed,
      // turning the markings by 180 degrees to be read from the other end. The swap makes s_left
      // the larger, so it happens once.
      if (i > mid && s_left < s_right) {
        const float tmp = s_left;
        s_left = s_right;
        s_right = tmp;
        dt = -dt;
      }
      glEnd();
      if (code >= NUMBER_PAIR) {
        // The quads reach to section i + 1, which does not exist for the last section.
        if (i < hi) {
          // The number pair: each half of the strip carries one digit.
          float c0[3], c1[3];
          for (int k = 0; k < 3; k++) {
            c0[k] = 0.5f * (geo_runxyz[i][0][k] + geo_runxyz[i][1][k]);
            c1[k] = 0.5f * (geo_runxyz[i + 1][0][k] + geo_runxyz[i + 1][1][k]);
          }
          const float* L0 = geo_runxyz[i][0];
          const float* L1 = geo_runxyz[i + 1][0];
          const float* R0 = geo_runxyz[i][1];
          const float* R1 = geo_runxyz[i + 1][1];
          for (int half = 0; half < 2; half++) {
            bind_tex(half ? code % NUMBER_PAIR : code / NUMBER_PAIR, 1);
            const float* a0 = half ? c0 : L0;
            const float* a1 = half ? c1 : L1;
            const float* b0 = half ? R0 : c0;
            const float* b1 = half ? R1 : c1;
            const float u0 = half ? 0.5f : 0.0f, u1 = u0 + 0.5f;
            // Wound as the strips are (right point before left at each
            // section), so face culling keeps the quads seen from above.
            glBegin(GL_QUADS);
            glTexCoord2f(s_right, 0), skid_st(skids, u1, skid), vertex(b0);
            glTexCoord2f(s_left, 0), skid_st(skids, u0, skid), vertex(a0);
            glTexCoord2f(s_left, dt), skid_st(skids, u0, skid + ds), vertex(a1);
            glTexCoord2f(s_right, dt), skid_st(skids, u1, skid + ds), vertex(b1);
            glEnd();
          }
        }
      } else {
        bind_tex(code, 1);
        if (!soft && full) {
          if (!skids && skid_code(code) && p_glMultiTexCoord2fARB) {
            skids = true;
            OGL_setstate(FOG_ON, 2, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_OFF);
            bind_tex(TEX_SKIDS, 2);
            // The tyre marks darken the pavement: the second unit modulates,
            // whatever mode an earlier pass of the frame left it in.
            if (p_glActiveTextureARB) {
              // glTexEnvi acts on the active unit, so unit 1 is selected for it and unit 0
              // restored for the calls that follow.
              p_glActiveTextureARB(GL_TEXTURE1_ARB);
              glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
              p_glActiveTextureARB(GL_TEXTURE0_ARB);
            }
          } else if (skids && !skid_code(code)) {
            skids = false;
            OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_OFF);
          }
          OGL_setcolorRGBA(1, 1, 1, 1, 1);
        }
      }
      glBegin(GL_QUAD_STRIP);
      current = code;
    }
    pair(i);
  }
  glEnd();
  if (skids) OGL_setstate(FOG_ON, 1, lighting, ATEST_OFF, blend, DTEST_ON, DWRITE_OFF);
  OGL_setcolorRGBA(1, 1, 1, 1, 1);

  // Snow covers the whole pavement as a second strip when precipitation falls below freezing. The
  // factor 0.02 repeats the texture every 50 m.
  if (full && atm.temp_sea_C < 0 && atm.rain > 0) {
    OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
    bind_tex(TEX_SNOW, 1);
    glBegin(GL_QUAD_STRIP);
    for (int i = lo; i <= hi; i++)
      for (int side = 1; side >= 0; side--) {
        const float* p = geo_runxyz[i][side];
        const float a = (p[0] - snow_x0) * 0.02f, b = (p[2] - snow_z0) * 0.02f;
        glTexCoord2f(b * snow_sin + a * snow_cos, a * snow_sin - b * snow_cos);
        vertex(p);
      }
    glEnd();
  }

  if (taxiway || !full || apt != msc.loc_apt_wrl) return;
  // The low end's surface decides: soft strips and pads get no signs, and a single section has no
  // length to place them along.
  if (!(first >= TEX_NO_SIGNS_LO && first <= TEX_NO_SIGNS_HI) && hi > lo) plot_signs(apt, rwy, lo, hi);
  plot_windsocks(g, first >= TEX_HELIPAD_LO && first <= TEX_HELIPAD_HI);
}

void plot_airports()
{
  const float d = (con.view_xyz[1] - env.local_y_vp) * 0.01f;
  // When the hook answers 0 the snow drift stands still as well.
  if (AVPDoDrawingHook(4)) {
    snow_dx_apt += atm.wind_X * mnw.prd;
    snow_dz_apt += atm.wind_Z * mnw.prd;
    // Wrapping by twice the limit keeps the offset small enough for float precision: 10000 becomes
    // -9998.
    if (snow_dx_apt < -9999) snow_dx_apt += 19998;
    else if (snow_dx_apt > 9999) snow_dx_apt -= 19998;
    if (snow_dz_apt < -9999) snow_dz_apt += 19998;
    else if (snow_dz_apt > 9999) snow_dz_apt -= 19998;
    // The snow lies from the local airport's first runway; with no local
    // airport only the drift places it.
    float ox = snow_dx_apt, oz = snow_dz_apt;
    const int la = msc.loc_apt_wrl;
    int g, lo, hi;
    if (la >= 0 && la < APT_WRL_CAP && valid_runway(apt_lo_ind[la], &g, &lo, &hi)) {
      ox += geo_runxyz[lo][0][0];
      oz += geo_runxyz[lo][0][2];
    }
    const float ang = (atm.wnddir[0] - mnw.mag_var) * con.degtorad;
    const float ss = sinf(ang), sc = cosf(ang);
    OGL_poly_offset(2);
    for (int l = 0; l <= apt_lcl_max && l < APT_LCL_CAP; l++) {
      if (!apt_inrange[l]) continue;
      // These globals follow the loop for the code called from it, and keep the last airport and
      // runway drawn.
      apt_lcl = l;
      const int a = apt_lcl_to_wrl[l];
      if (a < 0 || a >= APT_WRL_CAP) continue;
      apt_wrl = a;
      // The aircraft's landing lights shine on the local airport's surfaces only, and need a live
      // electrical bus.
      const bool lamps = a == msc.loc_apt_wrl && flt[0].lan_lite && esys_working();
      if (lamps) glEnable(GL_LIGHT1), glEnable(GL_LIGHT2);
      // Runs from the last runway to the first. The strips write no depth, so where they cross the
      // later one covers the earlier, and the lowest index ends on top.
      for (int r = apt_hi_ind[a]; r >= apt_lo_ind[a] && r >= 0; r--) {
        rwy_wrl = r;
        plot_runway(a, r, ox, oz, ss, sc, 1);
      }
      if (lamps) glDisable(GL_LIGHT1), glDisable(GL_LIGHT2);
    }
    OGL_poly_offset(0);
  }
  AVPDoDrawingHook(5);

  // The lights, pulled toward the eye by 1 % of its height above the ground.
  glPushMatrix();
  // Moves against the view direction: from 300 m above the ground the lights come 3 m nearer. This
  // keeps them from being lost in the surface they lie on.
  glTranslatef(-d * con.sin_view_psi * con.cos_view_the, -d * con.sin_view_the,
               d * con.cos_view_psi * con.cos_view_the);
  util_point_lite_init(0);
  util_point_lite_setref(0, 0, 0, 0, 0, 0);
  for (int l = 0; l <= apt_lcl_max && l < APT_LCL_CAP; l++) {
    if (!apt_inrange[l]) continue;
    const int a = apt_lcl_to_wrl[l];
    if (a < 0 || a >= APT_WRL_CAP) continue;
    const int local = a == msc.loc_apt_wrl;
    for (int r = apt_lo_ind[a]; r <= apt_hi_ind[a] && r >= 0 && r < RWY_WRL_CAP; r++) {
      const int g = rwy_geo_ind[r];
      if (g < 0 || g >= GEO_RUNWAYS) continue;
      for (int k = geo_lo_lit[g]; k <= geo_hi_lit[g] && k >= 0 && k < GEO_RUN_LIGHTS; k++) {
        airport_light_point pts[2];
        int mast = 0;
        const int n = airport_light_points(geo_litcol[k], geo_litxyz[k], rwy_hdng[r], con.view_psi, r,
                                           local, pts, &mast);
        // The mast interrupts the light batch and reopens it, so it is drawn before this light's
        // own points are added.
        if (mast) plot_mast(geo_litxyz[k]);
        for (int q = 0; q < n; q++)
          util_point_lite_draw(pts[q].x, pts[q].y, pts[q].z, pts[q].r, pts[q].g, pts[q].b,
                               pts[q].alpha, pts[q].size, -1, k, pts[q].type);
      }
    }
  }
  util_point_lite_close();
  glPopMatrix();
}

// Draws a 3 m fence on each side of an airport cell whose neighbour is not one. Without its
// texture nothing is drawn at all.
void plot_fence()
{
  if (!tex_loaded(TEX_FENCE)) return;
  OGL_setstate(FOG_ON, 1, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_ON);
  bind_tex(TEX_FENCE, 1);
  glDisable(GL_CULL_FACE);
  glBegin(GL_QUADS);
  // The window is the plotted range cut to five cells either side of the centre cell.
  const int i0 = mnw.i1_plot > mnw.ic_plot - 5 ? mnw.i1_plot : mnw.ic_plot - 5;
  const int i1 = mnw.i2_plot < mnw.ic_plot + 5 ? mnw.i2_plot : mnw.ic_plot + 5;
  const int j0 = mnw.j1_plot > mnw.jc_plot - 5 ? mnw.j1_plot : mnw.jc_plot - 5;
  const int j1 = mnw.j2_plot < mnw.jc_plot + 5 ? mnw.j2_plot : mnw.jc_plot + 5;
  // The cells of the grid end one short of its nodes.
  auto cell = [](int i, int j) { return i >= 0 && j >= 0 && i < REGN_NODES_I - 1 && j < REGN_NODES_J - 1; };
  // Neighbours off the grid count as not airport, so the fence also closes along the region's
  // edge.
  auto airport = [&](int i, int j) { return cell(i, j) && is_apt[i][j]; };
  for (int i = i0; i <= i1; i++)
    for (int j = j0; j <= j1; j++) {
      if (!cell(i, j) || !ter_inrange[i][j] || !is_apt[i][j] || poly_is_wet(i, j)) continue;
      // side: neighbour, then corners A and B
      const int sides[4][6] = {{i, j + 1, i, j + 1, i + 1, j + 1},
                               {i + 1, j, i + 1, j + 1, i + 1, j},
                               {i, j - 1, i + 1, j, i, j},
                               {i - 1, j, i, j, i, j + 1}};
      for (const auto& s : sides) {
        if (airport(s[0], s[1])) continue;
        const float* A = planexyz[s[2]][s[3]];
        const float* B = planexyz[s[4]][s[5]];
        const float dx = A[0] - con.view_xyz[0], dz = A[2] - con.view_xyz[2];
        // Fades with the horizontal distance from the viewer to corner A: 1250 m gives 0.5, and
        // 2500 m or more is invisible. The whole panel takes this one value.
        float alpha = 1 - sqrtf(dx * dx + dz * dz) / 2500;
        alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
        OGL_setcolorINDEX(COL_FENCE, alpha);
        glTexCoord2f(0, 0), glVertex3f(A[0], A[1], A[2]);
        glTexCoord2f(0, 1), glVertex3f(A[0], A[1] + 3, A[2]);
        glTexCoord2f(180, 1), glVertex3f(B[0], B[1] + 3, B[2]);
        glTexCoord2f(180, 0), glVertex3f(B[0], B[1], B[2]);
      }
    }
  glEnd();
  glEnable(GL_CULL_FACE);
}
