// P_HITS.cpp -- the synthetic-view displays: the highway-in-the-sky display
// and the weapon TV display, a small 3-D view with its own viewport drawn
// in the middle of the panel pass, which hands the panel's 2-D projection
// and drawing state back as it found them.
#include "P_HITS.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "KL_TYPES_runway.h"
#include "KL_TYPES_world.h"
#include "KL_TYPES_wpn.h"
#include "Kl_MNW.h"
#include "P_INSTR.h"
#include "P_UPDATE.h"
#include "SCN_AIRPORTS.h"
#include "SCN_HUD.h"

int HITS_mode[2] = {0, 1};

namespace {

enum {
  FAIL_ELECTRONIC = 7,   // the electronic displays
  TEX_DRY = 130,         // "world:HITS1"
  TEX_WET = 131,         // "world:HITS2"
  TV_KIND_A = 14,        // the TV-guided weapon kinds
  TV_KIND_B = 21,
};

// Distances of the view, metres, set once from the nautical mile.
struct hits_dims {
  float near_d, fog, vis, bak1, bak2, clip;
};
const hits_dims& dims()
{
  static hits_dims d;
  static bool set_once;
  if (!set_once) {
    const float nm = con.nmtomtrs > 0 ? con.nmtomtrs : 1852.0f;
    d = {0.001f * nm, 10 * nm, 11 * nm, 20 * nm, 8 * nm, 25 * nm};
    set_once = true;
  }
  return d;
}

constexpr float r_sky_low = 0.49f, g_sky_low = 0.56f, b_sky_low = 0.7f;
constexpr float r_sky_mid = 0.28f, g_sky_mid = 0.42f, b_sky_mid = 0.7f;
constexpr float r_sky_hig = 0.14f, g_sky_hig = 0.21f, b_sky_hig = 0.35f;

// The sun's direction: 30 degrees up, from 30 degrees round.
struct light_dir {
  float sinlat, coslat, sindir, cosdir;
};
const light_dir& light()
{
  static const light_dir l = [] {
    const float a = 30 * (float)M_PI / 180;
    light_dir v;
    v.sinlat = sinf(a);
    v.coslat = cosf(a);
    v.sindir = sinf(a) * v.coslat;
    v.cosdir = cosf(a) * v.coslat;
    return v;
  }();
  return l;
}

// What the view is seen from.
struct eye_struct {
  float x, y, z;          // m, local
  float phi, the, psi;    // degrees
  int i, j;               // terrain cell
};

// The sky: one quad strip turning with pitch and roll only, always behind
// what comes next.
void sky_ring(const hits_dims& d)
{
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  glDepthFunc(GL_ALWAYS);
  const float B1 = d.bak1, B2 = d.bak2, X = 2 * B1;
  enum { LOW, MID, HIGH };
  static constexpr struct { float y, z; int band; } kRing[9] = {
      {-1, 2, LOW}, {-2, 1, LOW}, {-2, -1, LOW}, {-1, -2, LOW}, {0, -2, LOW},
      {1, -2, MID}, {2, -1, HIGH}, {2, 1, HIGH}, {1, 2, MID},
  };
  // Rows given as multiples: 1 stands for B2 and 2 for B1.
  auto len = [&](float m) { return m == 0 ? 0.0f : (fabsf(m) == 1 ? B2 : B1) * (m < 0 ? -1.0f : 1.0f); };
  glBegin(GL_QUAD_STRIP);
  for (const auto& p : kRing) {
    const float r = p.band == LOW ? r_sky_low : p.band == MID ? r_sky_mid : r_sky_hig;
    const float g = p.band == LOW ? g_sky_low : p.band == MID ? g_sky_mid : g_sky_hig;
    const float b = p.band == LOW ? b_sky_low : p.band == MID ? b_sky_mid : b_sky_hig;
    OGL_setcolorRGBA(r, g, b, 1, 1);
    glVertex3f(X, len(p.y), len(p.z));
    glVertex3f(-X, len(p.y), len(p.z));
  }
  glEnd();
  glDepthFunc(GL_LEQUAL);
}

// The terrain of the view box, dry cells then wet ones, one strip per run
// of like cells in a row.
void terrain(int i_lo, int j_lo, int i_hi, int j_hi)
{
  const int p = mnw.planet == 1 ? 1 : 0;
  i_lo = intlim(i_lo, 0, regn_imax[p]);
  i_hi = intlim(i_hi, 0, regn_imax[p]);
  j_lo = intlim(j_lo, 0, regn_jmax[p] - 1);
  j_hi = intlim(j_hi, 0, regn_jmax[p]);
  for (int pass = 0; pass < 2; pass++) {
    OGL_bindtex(pass == 0 ? TEX_DRY : TEX_WET, 1);
    for (int r = j_lo; r < j_hi; r++) {
      bool open = false;
      for (int c = i_lo; c <= i_hi; c++) {
        const bool in_pass = c < regn_imax[p] && poly_is_wet(c, r) == (pass == 1);
        if (!in_pass && !open) continue;
        if (!open) {
          glBegin(GL_TRIANGLE_STRIP);
          open = true;
        }
        glNormal3fv(planenrml[c][r]);
        glTexCoord2f((float)c, 0);
        glVertex3fv(planexyz[c][r]);
        glNormal3fv(planenrml[c][r + 1]);
        glTexCoord2f((float)c, 1);
        glVertex3fv(planexyz[c][r + 1]);
        if (!in_pass) {
          glEnd();
          open = false;
        }
      }
      if (open) glEnd();
    }
  }
}

bool near_box(const float* q, float x_lo, float z_lo, float x_hi, float z_hi)
{
  return q[0] >= x_lo - 2000 && q[0] <= x_hi + 2000 && q[2] >= z_lo - 2000 && q[2] <= z_hi + 2000;
}

void runways(float x_lo, float z_lo, float x_hi, float z_hi)
{
  OGL_poly_offset(1);
  const int last = intlim(apt_lcl_max, -1, APT_LCL_CAP - 1);
  for (int l = 0; l <= last; l++) {
    const int apt = apt_lcl_to_wrl[l];
    if (apt < 0 || apt >= APT_WRL_CAP) continue;
    const int lo = intlim(apt_lo_ind[apt], 0, RWY_WRL_CAP - 1), hi = intlim(apt_hi_ind[apt], -1, RWY_WRL_CAP - 1);
    for (int r = hi; r >= lo; r--) {
      if (rwy_numstr[r][0] == 'x') continue;
      const int g = rwy_geo_ind[r];
      if (g < 0 || g >= GEO_RUNWAYS) continue;
      const int A = geo_lo_run[g], B = geo_hi_run[g];
      if (A < 0 || B < 0 || A >= GEO_RUN_POLYS || B >= GEO_RUN_POLYS) continue;
      if (!near_box(geo_runxyz[A][0], x_lo, z_lo, x_hi, z_hi) &&
          !near_box(geo_runxyz[B][1], x_lo, z_lo, x_hi, z_hi))
        continue;
      plot_runway(apt, r, 0, 0, 0, 0, 0);
    }
  }
  OGL_poly_offset(0);
}

// The 3-D view over the window left..right, bottom..top (program units,
// absolute), seen from `e`.
void view_3d(const eye_struct& e, float left, float bottom, float right, float top, int hud)
{
  const hits_dims& d = dims();
  int i_lo, j_lo, i_hi, j_hi;
  float x_lo, z_lo, x_hi, z_hi;
  get_view_dims(e.i, e.j, (int)e.x, (int)e.z, &i_lo, &j_lo, &i_hi, &j_hi, &x_lo, &z_lo, &x_hi,
                &z_hi, e.psi, d.vis);
  OGL_viewport(3, -1, -1, 1, 1, left, bottom, right, top, d.near_d, d.clip, 1);
  // The window's depth starts clear: the panel pass leaves the scene's in it.
  glEnable(GL_SCISSOR_TEST);
  glScissor((int)((left + mnw.xoff) * mnw.xy_scale), (int)(bottom * mnw.xy_scale),
            (int)((right - left) * mnw.xy_scale), (int)((top - bottom) * mnw.xy_scale));
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);

  glRotatef(e.phi, 0, 0, 1);
  glRotatef(e.the, -1, 0, 0);
  sky_ring(d);
  glRotatef(e.psi, 0, 1, 0);
  glTranslatef(-e.x, -e.y, -e.z);

  OGL_setstate(FOG_ON, 1, LIGHT_ON, ATEST_OFF, BLEND_OFF, DTEST_ON, DWRITE_ON);
  const float gl = rgb_gload;
  const GLfloat fog[4] = {r_sky_low * gl, g_sky_low * gl, b_sky_low * gl, 1};
  glFogfv(GL_FOG_COLOR, fog);
  glFogf(GL_FOG_START, 0.4f * d.fog);
  glFogf(GL_FOG_END, 0.8f * d.fog);
  const light_dir& L = light();
  const GLfloat lit[4] = {0.5f * gl, 0.5f * gl, 0.5f * gl, 1};
  const GLfloat dir[4] = {L.sindir, L.cosdir, L.sinlat, 0};
  glLightfv(GL_LIGHT0, GL_AMBIENT, lit);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, lit);
  glLightfv(GL_LIGHT0, GL_POSITION, dir);
  terrain(i_lo, j_lo, i_hi, j_hi);
  runways(x_lo, z_lo, x_hi, z_hi);
  if (hud) plot_cool_hud(1);
}

// The highway-in-the-sky display's flat overlay, in the slot's frame.
void overlay_2d()
{
  const float s = ins_size;
  const flit_struct& f = flt[0];
  plot_nrml_hud(-113 * s, -26 * s, 114 * s, 154 * s, 1);
  const float keep_x = mnw.win_x, keep_y = mnw.win_y;
  mnw.win_y -= 76 * s;
  update_DG_HSI(0);
  mnw.win_x += 100 * s;
  const float vs = f.vh_ind * con.msctofpm * 0.01f;
  OGL_fillrect(64, 1, -12 * s, -50 * s, 24 * s, 100 * s);
  plot_clear_tape(61, 66, -11 * s, 10 * s, 0, 50 * s, -999, vs, 1, 5, 5 * s, 8, 0, 108);
  OGL_number(61, -25 * s, -3 * s, vs, 2, 0, 1, 108);
  mnw.win_x = keep_x;
  mnw.win_y = keep_y;
  OGL_number(62, 88 * s, -22 * s, hits_baro(nav.sea_press_HG, con.metric_press), 4, 0, 0, 108);
  OGL_string(72, -111 * s, -22 * s, "M=", 9999, 108);
  OGL_number(72, -98 * s, -22 * s, f.machno, 5, 3, 0, 108);
}

// The panel's projection: matrices and viewport.
struct projection {
  GLfloat proj[16], model[16];
  GLint viewport[4];
  void save()
  {
    glGetFloatv(GL_PROJECTION_MATRIX, proj);
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }
  void restore() const
  {
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(proj);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(model);
  }
};

// The display's keys, then the map page, or the view with its overlay.
void draw_display(int index, bool tv, const wepn_struct* w, const projection& panel)
{
  const float s = ins_size;
  if (!tv) {
    if (bool_but(-88, -150, 10, 0)) HITS_mode[index] = 0;
    if (bool_but(-54, -150, 10, 0)) HITS_mode[index] = 1;
    plot_INS_handle((HITS_mode[index] == 0 ? -88 : -54) * s, -150 * s, 0);
    if (HITS_mode[index] == 1) {
      update_EFIS_map();
      return;
    }
  }
  eye_struct e;
  if (tv) {
    e = {w->x, w->y, w->z, w->phi, w->the, w->psi, w->i, w->j};
  } else {
    const flit_struct& f = flt[0];
    e = {con.view_xyz[0], con.view_xyz[1], con.view_xyz[2], f.phi, f.the, f.psi, f.i, f.j};
  }
  const float hw = (tv ? 62 : 83) * s, bottom = (tv ? -42 : -10) * s, top = (tv ? 52 : 138) * s;
  view_3d(e, mnw.win_x - hw, mnw.win_y + bottom, mnw.win_x + hw, mnw.win_y + top, !tv);
  panel.restore();   // back to the panel's 2-D projection for the overlay
  if (!tv) overlay_2d();
}

}  // namespace

// ---------------------------------------------------------------------------
// Laws
// ---------------------------------------------------------------------------

int is_tv_weapon(int type) { return type == TV_KIND_A || type == TV_KIND_B; }

int hits_tv_station(int slot)
{
  if (slot < 0 || slot >= ACFT_SLOTS) return -1;
  int last = -1, firing = -1;
  for (int s = 0; s < TV_STATIONS; s++) {
    const wepn_struct& w = wpn[slot][s];
    if (!is_tv_weapon(w.type)) continue;
    last = s;
    if (w.is_firing) firing = s;
  }
  return firing >= 0 ? firing : last;
}

int hits_tv_steer(wepn_struct& w, float px, float py)
{
  const float dx = px - steer_x, dy = py - steer_y;
  if (!(fabsf(dx) <= steer_half && fabsf(dy) <= steer_half)) return 0;
  w.rudd_rat = fltlim(dx / 9, -1, 1);
  w.elev_rat = fltlim(-dy / 9, -1, 1);
  return 1;
}

float hits_baro(float inhg, int metric) { return inhg * (metric ? 33.85695187165775f : 100.0f); }

// ---------------------------------------------------------------------------
// The handler
// ---------------------------------------------------------------------------

// The television with no seeker picture to show says why, centred in its
// picture window (62 units each side of the slot's origin, from 42 below it
// to 52 above), in the display's green: a powered screen that stays black
// reads as a broken one.
static void tv_idle_state(const char* why)
{
  const float s = ins_size > 0 ? ins_size : 1;
  float box[4];
  const float w = OGL_string_box(0, 0, why, 9999, 104, box) ? box[2] - box[0] : 6.0f * (float)strlen(why);
  OGL_string(66, -w / 2, 5 * s - 4, why, 9999, 104);
}

void update_HITS(int index)
{
  const int code = ins_type;
  const bool tv = code == WEAPON_TV_CODE;
  index = index ? 1 : 0;
  if (!avio_working() || flt[0].fail_stat[FAIL_ELECTRONIC] == FAIL_FAILED) return;
  wepn_struct* w = nullptr;
  if (tv) {
    const int st = hits_tv_station(0);
    if (!set.bom_armed || st < 0) {
      tv_idle_state(st < 0 ? "NO TV WEAPON" : "WEAPONS SAFE");
      return;
    }
    w = &wpn[0][st];
  }

  // Everything the display switches comes back as it was: the enables, fog,
  // light, depth and polygon state, the matrices and the viewport.
  projection panel;
  panel.save();
  const int keep_units = num_texes;
  glPushAttrib(GL_ENABLE_BIT | GL_FOG_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT |
               GL_CURRENT_BIT | GL_SCISSOR_BIT);
  draw_display(index, tv, w, panel);
  panel.restore();
  glPopAttrib();
  num_texes = keep_units;

  if (tv && mnw.now_dragging && mnw.menu_up == -1) hits_tv_steer(*w, mnw.mx - mnw.win_x, mnw.my - mnw.win_y);
}
