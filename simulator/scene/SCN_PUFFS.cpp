// SCN_PUFFS.cpp -- smoke puffs, the flow-visualisation trails, the fires
// and the wakes of the scene.
#include "SCN_PUFFS.h"

#include <GL/gl.h>

#include <cmath>

#include "GENWRLD.h"
#include "INLINE.h"
#include "KL_BIG_FUN.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"

// Keeps four moving effects of the scene and draws them in OpenGL: puffs, engine trails, fires and
// ship wakes. Their state lives in fixed arrays of scn, used as rings for puffs, trails and wakes,
// so nothing is allocated. The spawn functions fill slots, and the plot functions both advance the
// state by mnw.prd and draw it, so a second call in one frame would age the effects twice. Fires
// and puffs feed each other: plot_fires places the fires and spawns smoke through spawn_puff, and
// water puffs in plot_puffs put out fires near them.
long scn_puffs_spawned;

namespace {

// Uniform lo..hi from the framework's 15-bit generator.
float uniform(float lo, float hi) { return lo + (hi - lo) * (float)rand15() / 32767.0f; }

int s_cursor;   // the slot the last puff went to

// The drift the air gives puffs and trails: the wind at the aircraft, or
// in near calm 4 m/s downwind of the lowest layer, keeping its vertical
// part.
void drift(float* dx, float* dy, float* dz)
{
  *dx = atm.wind_X, *dy = atm.wind_Y, *dz = atm.wind_Z;
  // The test uses the full length of the wind vector, so a strong vertical current alone keeps the
  // measured wind.
  if (sqrtf(*dx * *dx + *dy * *dy + *dz * *dz) < 4) {
    // The direction is where the wind comes from, in degrees: 90 gives dx = -4 and dz near 0, a
    // drift to the west.
    const float d = atm.wnddir[0] * con.degtorad;
    *dx = -4 * sinf(d);
    *dz = 4 * cosf(d);
  }
}

// The bounds are inclusive, and a NaN coordinate fails the comparisons and counts as outside.
bool in_region(float x, float z) { return x >= mnw.lox && x <= mnw.hix && z >= mnw.loz && z <= mnw.hiz; }

}  // namespace

// ---------------------------------------------------------------------------
// Smoke puffs
// ---------------------------------------------------------------------------

int puff_cursor() { return s_cursor; }

// Takes the first finished slot after the cursor, which then moves to it. The random factors keep
// puffs spawned with equal arguments from looking alike.
void spawn_puff(float x, float y, float z, float vx, float vy, float vz, float floor_y, float size,
                float growth, float lifetime, int colour, float opacity, int reverse)
{
  scn_puffs_spawned++;
  // Fallback when the search finds no finished slot: a puff still alive is lost to the new one.
  int k = (s_cursor + 2) % SCN_PUFFS;   // the ring is full: overwrite
  for (int n = 1; n < SCN_PUFFS; n++) {
    const int c = (s_cursor + n) % SCN_PUFFS;
    // Written as a negated less-than so that a slot never used, with both ages 0, counts as free.
    if (!(scn.s_age[c] < scn.s_agemax[c])) {
      k = c;
      break;
    }
  }
  s_cursor = k;
  // One factor scales all three components, so the speed varies but the direction does not.
  const float r1 = uniform(0.85f, 1.15f);
  scn.s_x[k] = x, scn.s_y[k] = y, scn.s_z[k] = z;
  scn.s_vx[k] = vx * r1, scn.s_vy[k] = vy * r1, scn.s_vz[k] = vz * r1;
  scn.s_size[k] = size * uniform(0.85f, 1.15f);
  // Growth in metres per second is tied to the nominal size: size 10 with growth 2.5 gives 2.5 to
  // 5.
  scn.s_dsize[k] = size * uniform(0.1f, 0.2f) * growth;
  scn.s_agemax[k] = lifetime * uniform(0.85f, 1.15f);
  scn.s_miny[k] = floor_y;
  scn.s_color[k] = colour;
  scn.s_alpha[k] = opacity;
  scn.s_isrev[k] = reverse;
  scn.s_rot[k] = uniform(0, 360);
  // Must be above 0: plot_puffs skips a slot of age 0 without advancing it, while the search above
  // would count it as taken for good.
  scn.s_age[k] = 0.01f;
}

void plot_puffs()
{
  // Depth is tested but not written, so terrain hides puffs while overlapping puffs still blend
  // with one another.
  OGL_setstate(FOG_ON, 1, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_OFF);
  bind_if_loaded(143, 1);
  float wx, wy, wz;
  drift(&wx, &wy, &wz);
  const float prd = mnw.prd;
  // Fraction of the puff's own speed kept this frame; at prd 0.02 it is 0.94, or 0.92 for reverse
  // puffs.
  const float damp = 1 - 3 * prd, damp_rev = 1 - 4 * prd;
  const float sps = con.sin_view_psi, cps = con.cos_view_psi;
  const float sth = con.sin_view_the, cth = con.cos_view_the;
  // Screen right and up of the camera in world axes.
  const float right[3] = {cps, 0, sps}, up[3] = {-sth * sps, cth, sth * cps};
  static const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  // At zero roll the first corner number runs up the screen and the second to the right, so corner
  // (1, -1) is the upper left and takes (0, 1).
  static const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  set_cone(100);
  glBegin(GL_QUADS);
  for (int k = SCN_PUFFS - 1; k >= 0; k--) {
    if (!(scn.s_age[k] > 0 && scn.s_age[k] < scn.s_agemax[k])) continue;
    bool dies = false;
    // Spray is moved but not drawn until it meets its floor, where its colour becomes 0. Puffs
    // outside the cone also skip the early death test and last until their age limit.
    if (scn.s_color[k] != PUFF_SPRAY && in_cone(scn.s_x[k], scn.s_z[k])) {
      scn.s_rot[k] += (scn.s_vx[k] + scn.s_vy[k] + scn.s_vz[k]) * prd;
      // Opacity falls linearly with age: a puff of opacity 1 and lifetime 100 has 0.75 left at age
      // 25.
      const float a = (1 - scn.s_age[k] / scn.s_agemax[k]) * scn.s_alpha[k];
      if (a < PUFF_FAINTEST || scn.s_size[k] < 0.1f) dies = true;
      OGL_setcolorINDEX(scn.s_color[k], fltlim(a, 0, 1));
      // The right and up vectors leave out the camera's roll, so it is added to the puff's own
      // turn here.
      const float phi = (con.view_phi + scn.s_rot[k]) * con.degtorad;
      const float sp = sinf(phi), cp = cosf(phi), S = scn.s_size[k];
      for (int c = 0; c < 4; c++) {
        const float u = corner[c][0] * S, v = corner[c][1] * S;
        const float A = u * sp + v * cp, B = u * cp - v * sp;
        glTexCoord2fv(st[c]);
        glVertex3f(scn.s_x[k] + A * right[0] + B * up[0], scn.s_y[k] + A * right[1] + B * up[1],
                   scn.s_z[k] + A * right[2] + B * up[2]);
      }
    }
    scn.s_age[k] += prd;
    // The stored velocity is relative to the air. As damping wears it down, the puff ends up
    // drifting with the wind.
    scn.s_x[k] += (scn.s_vx[k] + wx) * prd;
    scn.s_y[k] += (scn.s_vy[k] + wy) * prd;
    scn.s_z[k] += (scn.s_vz[k] + wz) * prd;
    const float d = scn.s_isrev[k] ? damp_rev : damp;
    scn.s_vx[k] *= d, scn.s_vy[k] *= d, scn.s_vz[k] *= d;
    scn.s_size[k] += scn.s_dsize[k] * prd;
    // The puff touches when its lower edge, y minus size, falls below the floor, so a growing puff
    // is pushed up as it swells.
    if (scn.s_miny[k] + scn.s_size[k] > scn.s_y[k]) {
      // On the ground: the fall becomes spreading in a random direction.
      scn.s_y[k] = scn.s_miny[k] + scn.s_size[k];
      const float a = (float)(rand15() % 360) * con.degtorad;
      // The vertical speed is turned into horizontal speed before it is replaced: falling at 5
      // with a = 90 degrees takes 5 off vx and leaves vz nearly unchanged.
      scn.s_vx[k] += scn.s_vy[k] * sinf(a);
      scn.s_vz[k] += scn.s_vy[k] * cosf(a);
      scn.s_vy[k] = 2 * scn.s_dsize[k] * prd;
      if (scn.s_color[k] == PUFF_SPRAY) scn.s_color[k] = 0;
    }
    if (scn.s_color[k] == PUFF_WATER) {
      // An extra sink of 5 m/s applied to the position, so damping does not slow it.
      scn.s_y[k] -= 5 * prd;
      for (int f = 0; f < SCN_FIRES; f++) {
        const float dx = scn.firexyz[f][0] - scn.s_x[k], dy = scn.firexyz[f][1] - scn.s_y[k],
                    dz = scn.firexyz[f][2] - scn.s_z[k];
        // Squared distances save a root. The fire positions are those plot_fires last stored, and
        // one puff can put out several fires.
        if (dx * dx + dy * dy + dz * dz < FIRE_REACH * FIRE_REACH) scn.fire_on[f] = 0;
      }
    }
    // Done after the age step, so the slot reads as finished both to the loop above and to
    // spawn_puff.
    if (dies) scn.s_age[k] = scn.s_agemax[k] + 1;
  }
  glEnd();
}

// ---------------------------------------------------------------------------
// Flow-visualisation trails
// ---------------------------------------------------------------------------

namespace {

// The four corners of every section, worked out each frame the trails move.
float cont_vertex[SCN_TRAILS][SCN_TRAIL_ENGINES][SCN_TRAIL_POINTS][4][3];

bool engine_ok(int p, int e) { return p >= 0 && p < SCN_TRAILS && e >= 0 && e < SCN_TRAIL_ENGINES; }

}  // namespace

// Writes one square section into the ring of engine e of aircraft p and turns it to face along the
// path from the previous section. Sizes under 0.01 and indexes outside the arrays are ignored.
void spawn_contrail(float x, float y, float z, float vx, float vy, float vz, float size,
                    float sizeinc, float lifetime, int p, int e)
{
  if (size < 0.01f || !engine_ok(p, e)) return;
  const acft_struct& a = pln[p];
  float rate = 0;
  const int type = a.en_type[e];
  if (p == 0 && (type == 0 || type == 1 || type == 2) && a.semilen_SEG[e] > 0) {
    // A propeller's wash turns with the swirl at its disc edge.
    rate = fabsf(flt[0].POINT_side_wash[e]) / a.semilen_SEG[e] * (a.prop_dir[e] < 0 ? -1 : 1);
  } else if (fabsf(a.Xarm[e]) > 0.01f) {
    // Other engines off the centre line turn at a fixed 1.5 rad/s, in opposite senses on the two
    // sides; one within 0.01 of the centre does not turn.
    rate = a.Xarm[e] > 0 ? -1.5f : 1.5f;
  }
  const int k = scn.cont_index[p][e] % SCN_TRAIL_POINTS;
  // Adding SCN_TRAIL_POINTS before subtracting 1 keeps the index from going negative at k = 0.
  const int next = (k + 1) % SCN_TRAIL_POINTS, prev = (k + SCN_TRAIL_POINTS - 1) % SCN_TRAIL_POINTS;
  scn.cont_index[p][e] = next;
  // The newest section is never joined to the oldest.
  scn.cont_inited[p][e][k] = 1;
  scn.cont_inited[p][e][next] = 0;
  scn.cont_age[p][e][k] = 0;
  scn.cont_agemax[p][e][k] = lifetime;
  float* c = scn.cont_xyz[p][e][k];
  float* v = scn.cont_vxyz[p][e][k];
  c[0] = x, c[1] = y, c[2] = z;
  v[0] = vx, v[1] = vy, v[2] = vz;
  float psi = 0, the = 0;
  // Without a live previous section there is no path direction, and both angles stay 0.
  if (scn.cont_inited[p][e][prev]) {
    const float* o = scn.cont_xyz[p][e][prev];
    const float dx = x - o[0], dy = y - o[1], dz = z - o[2];
    // These signs make the section's normal the path direction: a step of dz = 10 alone gives psi
    // 0, a square spanning x and y.
    psi = atan2f(-dx, dz);
    the = atan2f(-dy, sqrtf(dx * dx + dz * dz));
  }
  scn.cont_sinpsi[p][e][k] = sinf(psi), scn.cont_cospsi[p][e][k] = cosf(psi);
  scn.cont_sinthe[p][e][k] = sinf(the), scn.cont_costhe[p][e][k] = cosf(the);
  scn.cont_sizeinc[p][e][k] = sizeinc * uniform(0.75f, 1.25f);
  scn.cont_size[p][e][k] = size * uniform(0.5f, 1.5f);
  scn.cont_rot_rate[p][e][k] = rate;
  scn.cont_phirad[p][e][k] = uniform(-0.1f, 0.1f);
}

void plot_contrails()
{
  float wx, wy, wz;
  drift(&wx, &wy, &wz);
  const float prd = mnw.prd, damp = 1 - 3 * prd;
  const float two_pi = 6.2831853f;
  static const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  set_cone(5000);
  // While paused, ages and positions stand still and the drawing below reuses the corners kept in
  // cont_vertex.
  if (!mnw.paused) {
    for (int p = 0; p < SCN_TRAILS; p++) {
      // The sections of an aircraft outside the cone neither age nor move this frame.
      if (!in_cone(flt[p].x, flt[p].z)) continue;
      const int engines = intlim(pln[p].num_engines, 0, SCN_TRAIL_ENGINES);
      for (int e = 0; e < engines; e++)
        for (int k = 0; k < SCN_TRAIL_POINTS; k++) {
          if (!scn.cont_inited[p][e][k]) continue;
          scn.cont_age[p][e][k] += prd;
          // Clearing the flag also removes the links to both neighbours, since drawing needs both
          // ends live.
          if (scn.cont_age[p][e][k] > scn.cont_agemax[p][e][k]) {
            scn.cont_inited[p][e][k] = 0;
            continue;
          }
          float* c = scn.cont_xyz[p][e][k];
          float* v = scn.cont_vxyz[p][e][k];
          c[0] += (v[0] + wx) * prd, c[1] += (v[1] + wy) * prd, c[2] += (v[2] + wz) * prd;
          v[0] *= damp, v[1] *= damp, v[2] *= damp;
          float& S = scn.cont_size[p][e][k];
          S += scn.cont_sizeinc[p][e][k] * uniform(0.75f, 1.25f) * prd;
          float& roll = scn.cont_phirad[p][e][k];
          roll += scn.cont_rot_rate[p][e][k] * uniform(0.75f, 1.25f) * prd;
          roll = fmodf(roll, two_pi);
          // fmodf keeps the sign of its argument, so a roll of -0.5 is brought to about 5.78 here.
          if (roll < 0) roll += two_pi;
          // Only slot 0 is held above the ground, because env.local_y_cg is the height under the
          // user's aircraft.
          if (p == 0 && c[1] < env.local_y_cg + S) c[1] = env.local_y_cg + S;
          const float sr = sinf(-roll), cr = cosf(-roll);
          const float sps = scn.cont_sinpsi[p][e][k], cps = scn.cont_cospsi[p][e][k];
          const float sth = scn.cont_sinthe[p][e][k], cth = scn.cont_costhe[p][e][k];
          bool out = false;
          for (int n = 0; n < 4; n++) {
            const float u = corner[n][0] * S, w0 = corner[n][1] * S;
            const float a = w0 * cr + u * sr, w = u * cr - w0 * sr;
            float* q = cont_vertex[p][e][k][n];
            q[0] = c[0] + a * cps - w * sth * sps;
            q[1] = c[1] + w * cth;
            q[2] = c[2] + a * sps + w * sth * cps;
            // One corner outside the loaded region is enough to drop the section.
            if (!in_region(q[0], q[2])) out = true;
          }
          if (out) scn.cont_inited[p][e][k] = 0;
        }
    }
  }
  OGL_setstate(FOG_OFF, 0, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_ON);
  for (int p = 0; p < SCN_TRAILS; p++) {
    const int engines = intlim(pln[p].num_engines, 0, SCN_TRAIL_ENGINES);
    for (int e = 0; e < engines; e++)
      for (int k = 0; k < SCN_TRAIL_POINTS; k++) {
        const int n = (k + 1) % SCN_TRAIL_POINTS;
        if (!scn.cont_inited[p][e][k] || !scn.cont_inited[p][e][n]) continue;
        // The 0.01 keeps a lifetime of 0 from dividing by zero.
        const float f = scn.cont_age[p][e][k] / (scn.cont_agemax[p][e][k] + 0.01f);
        // Fades in over the first 4% of life, then out. Both branches give 1 at f = 0.04, so there
        // is no jump, and 0.04 is left at f = 1.
        const float a = f < 0.04f ? 25 * f : 1.04f - f;
        OGL_setcolorRGBA(1, 1 - f, 0, 0.25f * a, 1);   // yellow turning red with age
        const float(*q)[3] = cont_vertex[p][e][k];
        const float(*r)[3] = cont_vertex[p][e][n];
        glBegin(GL_LINE_LOOP);
        // The outline of this section and, below, four edges to the next newer one make a wire
        // tube.
        for (int c = 0; c < 4; c++) glVertex3fv(q[c]);
        glEnd();
        glBegin(GL_LINES);
        for (int c = 0; c < 4; c++) glVertex3fv(q[c]), glVertex3fv(r[c]);
        glEnd();
      }
  }
}

// ---------------------------------------------------------------------------
// Fires
// ---------------------------------------------------------------------------

namespace {

struct fire_layout_struct {
  bool drawn;                     // the distances below are set once for the run
  float len[SCN_FIRES];           // m along the line across the wind
  float off[SCN_FIRES];           // m off it
  int tex[SCN_FIRES];             // first flame frame of each fire
} fires;
int fire_i, fire_j;               // cell hints of the fires' ground queries

// Runs its body once, on first use from any of the three callers, so the random layout stays the
// same afterwards.
void draw_fire_layout()
{
  if (fires.drawn) return;
  fires.drawn = true;
  static const float base[SCN_FIRES] = {0, 50, 150, 200, 250, 300, 350, 400, 450, 0};
  // Entry 0 and those past 8 keep their static 0. A base of 50 becomes 10 to 90.
  for (int k = 1; k <= 8; k++) fires.len[k] = base[k] + uniform(-40, 40);
  for (int k = 0; k <= 8; k++) fires.off[k] = uniform(-40, 40);
  for (int k = 0; k < SCN_FIRES; k++) fires.tex[k] = rand15() % FIRE_FRAMES;
}

}  // namespace

// Draws the layout first if needed, so the answer is the same before and after plot_fires; an
// index out of range gives 0.
float fire_len(int k)
{
  draw_fire_layout();
  return k >= 0 && k < SCN_FIRES ? fires.len[k] : 0;
}
float fire_off(int k)
{
  draw_fire_layout();
  return k >= 0 && k < SCN_FIRES ? fires.off[k] : 0;
}

// Fire 0 is the anchor: its x and z are read, not set, and the others are placed from it again on
// each call, so the line follows the wind.
void plot_fires()
{
  draw_fire_layout();
  // With wind from 270 and no variation the angle is 360, so the length term runs north, square to
  // the westerly wind.
  const float a = (atm.wnddir[0] - mnw.mag_var + 90) * con.degtorad;
  const float sa = sinf(a), ca = cosf(a);
  const float x0 = scn.firexyz[0][0], z0 = scn.firexyz[0][2];
  for (int k = 0; k < SCN_FIRES; k++) {
    float* p = scn.firexyz[k];
    if (k > 0) {
      p[0] = x0 + fires.len[k] * sa - fires.off[k] * ca;
      p[2] = z0 - fires.len[k] * ca + fires.off[k] * sa;
    }
    float svx, svy, svz;
    // The height is stored for fires that are out as well, since the smoke below may start from
    // any of them.
    p[1] = find_local_y(p[0], p[2], &svx, &svy, &svz, &fire_i, &fire_j, 0, "fires");
  }
  OGL_setstate(FOG_ON, 1, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_ON, DWRITE_OFF);
  bind_if_loaded(134, 1);
  OGL_setcolorRGBA(1, 1, 1, 1, 1);   // the flames' own colours, at night too
  set_cone(100);
  // Ten flame frames a second; each fire adds its own first frame so they do not flicker in step.
  const int phase = (int)truncf(10 * mnw.elapsed_time) % FIRE_FRAMES;
  const float H = FIRE_HALF_WIDTH, T = 1.0f / (float)FIRE_FRAMES;
  for (int k = 0; k < SCN_FIRES; k++) {
    const float* p = scn.firexyz[k];
    if (!scn.fire_on[k] || !in_cone(p[0], p[2])) continue;
    // The second modulo brings a negative remainder into range; with 8 frames, -2 would become 6.
    const int n = ((phase + fires.tex[k]) % FIRE_FRAMES + FIRE_FRAMES) % FIRE_FRAMES;
    const float t0 = (float)n * T;
    glPushMatrix();
    glTranslatef(p[0], p[1], p[2]);
    // Turned about the vertical only, so the flames face the view heading but stay upright when
    // the camera pitches.
    glRotatef(-con.view_psi, 0, 1, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, t0), glVertex3f(-H, 0, 0);
    glTexCoord2f(0, t0 + T), glVertex3f(-H, 1.5f * H, 0);
    glTexCoord2f(1, t0 + T), glVertex3f(H, 1.5f * H, 0);
    glTexCoord2f(1, t0), glVertex3f(H, 0, 0);
    glEnd();
    glPopMatrix();
  }
  if (mnw.puff05) {
    const float* p = scn.firexyz[rand15() % SCN_FIRES];
    // Starts 20 m up, clear of its floor even at the largest starting size of 11.5, rises at 30
    // m/s and lasts 85 to 115 s.
    spawn_puff(p[0], p[1] + 20, p[2], 0, 30, 0, p[1], 10, 2.5f, 100, 15, 1, 0);
  }
}

// ---------------------------------------------------------------------------
// Wakes
// ---------------------------------------------------------------------------

void plot_wake(int b, float x, float y, float z, float speed, float heading)
{
  // Checked first because b indexes the wake arrays below.
  if (b < 0 || b >= SCN_SHIPS || !in_region(x, z)) return;
  float L, w1, w2;   // spacing, side and centre half-widths, m
  if (b == WAKE_CARRIER) L = 75, w1 = 30, w2 = 40;
  else if (b == WAKE_FRIGATE) L = 50, w1 = 20, w2 = 25;
  else if (b == WAKE_USER) L = 4, w1 = 2, w2 = 3;
  else return;
  const int N = SCN_SHIP_PARTS;
  // Distance from the last point laid, not from the last frame, so spacing does not depend on the
  // frame rate.
  const float d = hypotf(x - scn.xlast[b], z - scn.zlast[b]);
  // A jump this long means the vessel was moved, not sailed: for the user beyond 40 m. The old
  // wake is cut so no strip spans the gap.
  if (d > 10 * L)
    for (int k = 0; k < N; k++) scn.connect[b][k] = 0;
  const flit_struct& f = flt[0];
  const bool user_on_water = f.onground_any && poly_is_wet(f.i, f.j);
  if (d > L && (b != WAKE_USER || user_on_water)) {
    scn.xlast[b] = x, scn.zlast[b] = z;
    // The slot after the newest is the oldest, which is overwritten.
    const int e = scn.e_base[b] = (scn.e_base[b] + 1) % N;
    const float h = heading * con.degtorad, c = cosf(h), s = sinf(h);
    const float wl = 0.3f * L, sv = 0.25f * speed;
    const float side[3] = {1, 0, -1};
    for (int st = 0; st < 3; st++) {
      float* q = scn.cp[b][e][st];
      const float w = st == 1 ? w2 : w1;
      q[WAKE_X] = x + side[st] * wl * c;
      q[WAKE_Z] = z + side[st] * wl * s;
      q[WAKE_VX] = -side[st] * sv * c;
      q[WAKE_VZ] = -side[st] * sv * s;
      // Half the strip's width as a vector across the heading; drawing adds and subtracts it to
      // get both edges. At heading 0 it points along +x.
      q[WAKE_OFF_X] = w * c;
      q[WAKE_OFF_Z] = w * s;
      q[WAKE_AGE] = 0;
    }
    scn.connect[b][e] = 1;
  }
  // With the user airborne or over a deck the newest point is cut, so the wake resumes with a gap
  // rather than a strip across it.
  if (b == WAKE_USER && (!f.onground_any || env.over_carr || env.over_frig || env.over_obs))
    scn.connect[b][scn.e_base[b]] = 0;
  if (!mnw.paused)
    for (int k = 0; k < N; k++)
      for (int st = 0; st < 3; st++) {
        float* q = scn.cp[b][k][st];
        // The centre strand stays where it was laid; the side strands keep moving sideways.
        if (st != 1) q[WAKE_X] += q[WAKE_VX] * mnw.prd, q[WAKE_Z] += q[WAKE_VZ] * mnw.prd;
        q[WAKE_AGE] += mnw.prd;
      }

  const float ex = x - con.view_xyz[0], ey = y - con.view_xyz[1], ez = z - con.view_xyz[2];
  // Comes after the laying and moving, so a distant vessel's wake is up to date when it comes into
  // view.
  if (!(sqrtf(ex * ex + ey * ey + ez * ez) < atm.vis_terr + 1000)) return;
  OGL_setstate(FOG_ON, 1, LIGHT_OFF, ATEST_OFF, BLEND_ON, DTEST_OFF, DWRITE_OFF);
  bind_if_loaded(145, 1);
  set_cone(100);
  // Texture columns: the centre strand the left half, the sides the right
  // half, mirrored for the right strand.
  static const float s_of[3][2] = {{1, 0.5f}, {0, 0.5f}, {0.5f, 1}};
  // The time taken to sail 30 spacings: 150 s for L = 75 at 15 m/s. The floor of 0.01 guards a
  // vessel at rest.
  const float fade = 30 * L / fltmax2(speed, 0.01f);
  const int newest = scn.e_base[b];
  glBegin(GL_QUADS);
  for (int st = 0; st < 3; st++)
    for (int k = 0; k < N; k++) {
      const int n = (k + 1) % N;
      // Only points in use are joined: the newest to none, a disconnected
      // point to none.
      if (k == newest || !scn.connect[b][k] || !scn.connect[b][n]) continue;
      const float* p = scn.cp[b][k][st];
      const float* q = scn.cp[b][n][st];
      // The root makes the fade quick at first: a quarter of the way through, opacity is already
      // 0.5.
      OGL_setcolorINDEX(0, fltlim(1 - sqrtf(fltmax2(p[WAKE_AGE], 0) / fade), 0, 1));
      // Dropped only when both ends are outside the cone, so strips crossing its edge remain.
      if (!in_cone(p[WAKE_X], p[WAKE_Z]) && !in_cone(q[WAKE_X], q[WAKE_Z])) continue;
      const float sa = s_of[st][0], sb = s_of[st][1];
      glTexCoord2f(sa, 0), glVertex3f(p[WAKE_X] - p[WAKE_OFF_X], y, p[WAKE_Z] - p[WAKE_OFF_Z]);
      glTexCoord2f(sa, 1), glVertex3f(q[WAKE_X] - q[WAKE_OFF_X], y, q[WAKE_Z] - q[WAKE_OFF_Z]);
      glTexCoord2f(sb, 1), glVertex3f(q[WAKE_X] + q[WAKE_OFF_X], y, q[WAKE_Z] + q[WAKE_OFF_Z]);
      glTexCoord2f(sb, 0), glVertex3f(p[WAKE_X] + p[WAKE_OFF_X], y, p[WAKE_Z] + p[WAKE_OFF_Z]);
    }
  glEnd();
}
