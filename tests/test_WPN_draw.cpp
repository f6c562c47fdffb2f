// The weapons pass in a real GL window: a bullet in front of the camera is
// drawn as a square facing it where the camera projects the bullet, and a
// firing laser draws its beam along the aircraft's nose.
#include "test_KL_GRAPH_util.h"

#include <cmath>
#include <cstring>

#include "FUNCT.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "WPN.h"
#include "terrain_fakes.h"
#include "test_support.h"

namespace {

const double kDeg = 3.14159265358979323846 / 180;
const double kG = 3.986012e14 / (6378145.0 * 6378145.0);

struct vec {
  double x, y, z;
};

// The camera: eye E, heading, pitch and roll in degrees.
struct camera {
  vec eye;
  double psi, the, phi;
};

// The scene's camera modelview: roll, pitch and heading, then the eye.
void load_camera(const camera& c)
{
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef((float)c.phi, 0, 0, 1);
  glRotatef((float)c.the, -1, 0, 0);
  glRotatef((float)c.psi, 0, 1, 0);
  glTranslatef((float)-c.eye.x, (float)-c.eye.y, (float)-c.eye.z);
  con.view_psi = (float)c.psi;
  con.view_the = (float)c.the;
  con.view_phi = (float)c.phi;
  con.view_xyz[0] = (float)c.eye.x;
  con.view_xyz[1] = (float)c.eye.y;
  con.view_xyz[2] = (float)c.eye.z;
}

// Window pixel of world point p under camera c, for a frustum of half
// width 1 and half height 0.75 at the near plane over 1024 x 768 pixels.
void project(const camera& c, vec p, double* sx, double* sy, double* depth)
{
  double x = p.x - c.eye.x, y = p.y - c.eye.y, z = p.z - c.eye.z;
  const double sp = sin(c.psi * kDeg), cp = cos(c.psi * kDeg);
  double x1 = x * cp + z * sp, z1 = -x * sp + z * cp;               // heading about +y
  const double st = sin(c.the * kDeg), ct = cos(c.the * kDeg);
  double y2 = y * ct + z1 * st, z2 = -y * st + z1 * ct;             // pitch about -x
  const double sr = sin(c.phi * kDeg), cr = cos(c.phi * kDeg);
  double x3 = x1 * cr - y2 * sr, y3 = x1 * sr + y2 * cr;            // roll about +z
  *depth = -z2;
  *sx = 512 + 512 * x3 / -z2;
  *sy = 384 + 512 * y3 / -z2;
}

// The brightest pixel of the 3 x 3 block about (x, y).
int brightest(int x, int y)
{
  int best = 0;
  for (int dx = -1; dx <= 1; dx++)
    for (int dy = -1; dy <= 1; dy++) {
      rgb_px p = read_px(x + dx, y + dy);
      best = std::max(best, std::min(p.r, std::min(p.g, p.b)));
    }
  return best;
}

class Drawn : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    // The light sprites: white in the lower-left quarter the rounds use,
    // black elsewhere.
    bmp_spec s;
    s.w = s.h = 8;
    write_bitmap("round_lights", s, [](int r, int c) {
      return (r < 4 && c < 4) ? rgb_px{255, 255, 255} : rgb_px{0, 0, 0};
    });
    int w, h, tres = mnw.tres;
    mnw.tres = 4;
    ASSERT_EQ(OGL_texbmp(BMP_TEXTURE, 141, TEX_BRIGHT, "round_lights", &w, &h), 1);
    mnw.tres = tres;
  }
  void SetUp() override
  {
    memset(flt, 0, sizeof flt);
    memset(pln, 0, sizeof pln);
    memset(wpn, 0, sizeof wpn);
    memset(bro, 0, sizeof bro);
    memset(&set, 0, sizeof set);
    o_fire_key_down = 0;
    next_fire_time = next_bull_time = 0;
    next_br = 0;
    mnw.planet = 0;
    mnw.prd = 0.01f;
    mnw.elapsed_time = 10;
    mnw.fire_key_is_down = 0;
    atm.crtsig = 1;
    atm.sea_press_HG = 29.92f;
    atm.temp_sea_C = 15;
    terrain_fake::install_flat(0);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_viewport(3, -1, -1, 1, 1, 0, 0, 1024, 768, 1, 100000, 1);
    glFogf(GL_FOG_START, 1e6f);
    glFogf(GL_FOG_END, 2e6f);
  }
  void TearDown() override
  {
    terrain_fake::remove();
    OGL_setstate(3, 0, 5, 7, 9, 11, 13);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  }

  // The user's aircraft standing at p with the given attitude.
  static void place(vec p, float the, float psi, float phi)
  {
    flit_struct& f = flt[0];
    f.x = (float)p.x;
    f.y = (float)p.y;
    f.z = (float)p.z;
    f.the = the;
    f.psi = psi;
    f.phi = phi;
    f.sinthe = sinf(the * (float)kDeg);
    f.costhe = cosf(the * (float)kDeg);
    f.sinpsi = sinf(psi * (float)kDeg);
    f.cospsi = cosf(psi * (float)kDeg);
    f.sinphi = sinf(phi * (float)kDeg);
    f.cosphi = cosf(phi * (float)kDeg);
    init_quaternion(the, psi, phi, f.q);
  }

  static void frame()
  {
    mnw.elapsed_time += mnw.prd;
    manage_weapons();
  }
};

TEST_F(Drawn, ABulletInFrontOfTheCameraLeavesPixelsWhereItProjects)
{
  const camera cam{{100, 520, -40}, 25, 4, 6};
  load_camera(cam);
  // The aircraft 110 m ahead of the camera, a little right and high, its
  // nose turned 40 degrees right of the camera's heading and 3 up.
  const vec A{100 + 110 * sin(25 * kDeg) + 9 * cos(25 * kDeg), 530,
              -40 - 110 * cos(25 * kDeg) + 9 * sin(25 * kDeg)};
  const float the = 3, psi = 65;
  place(A, the, psi, 0);
  wepn_struct& g = wpn[0][4];
  g.type = 3;
  g.is_locked = 1;
  g.bul_rounds_per_sec = 10;
  g.bul_muzzle_speed = 600;
  g.bul_area = 2e-4f;
  g.weapon_mass = 0.05f;
  set.gun_armed = 1;
  frame();   // the gun takes its place
  mnw.fire_key_is_down = 1;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  frame();   // fired, flown one step and drawn

  // One step of 0.01 s from the muzzle: drag 0.05 S V^2 against the
  // velocity, gravity down; velocity first, then position.
  const vec n{sin(psi * kDeg) * cos(the * kDeg), sin(the * kDeg),
              -cos(psi * kDeg) * cos(the * kDeg)};
  const double V = 600, D = 0.05 * 2e-4 * V * V, m = 0.05, dt = 0.01;
  const vec v{n.x * V * (1 - D / m / V * dt), n.y * V * (1 - D / m / V * dt) - kG * dt,
              n.z * V * (1 - D / m / V * dt)};
  const vec B{A.x + v.x * dt, A.y + v.y * dt, A.z + v.z * dt};
  double sx, sy, depth;
  project(cam, B, &sx, &sy, &depth);
  ASSERT_GT(depth, 50);
  ASSERT_GT(sx, 20);
  ASSERT_LT(sx, 1000);
  // The 3 m square is 1536 / depth pixels across.
  const double half = 1.5 * 512 / depth;
  const int cx = (int)lround(sx), cy = (int)lround(sy);
  EXPECT_GT(brightest(cx, cy), 200) << "at " << cx << ", " << cy;
  EXPECT_GT(brightest(cx + (int)(half * 0.6), cy - (int)(half * 0.6)), 200);
  EXPECT_GT(brightest(cx - (int)(half * 0.6), cy + (int)(half * 0.6)), 200);
  for (auto off : {std::pair<int, int>{(int)(half * 2 + 4), 0}, {0, (int)(half * 2 + 4)},
                   {-(int)(half * 2 + 4), 0}, {0, -(int)(half * 2 + 4)}})
    EXPECT_EQ(brightest(cx + off.first, cy + off.second), 0) << off.first << ", " << off.second;
  // Not at the mirror image of the point across the middle of the screen.
  EXPECT_EQ(brightest(1024 - cx, cy), 0);
  EXPECT_EQ(brightest(cx, 768 - cy), 0);
}

TEST_F(Drawn, AFiringLaserDrawsItsBeamAlongTheNose)
{
  const camera cam{{-300, 800, 250}, 300, -2, 0};
  load_camera(cam);
  const vec A{-300 + 60 * sin(300 * kDeg), 790, 250 - 60 * cos(300 * kDeg)};
  const float the = 5, psi = 320;
  place(A, the, psi, 0);
  wepn_struct& l = wpn[0][1];
  l.type = 1;
  l.is_locked = 1;
  l.las_range = 900;
  set.gun_armed = 1;
  frame();
  mnw.fire_key_is_down = 1;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  frame();

  const vec n{sin(psi * kDeg) * cos(the * kDeg), sin(the * kDeg),
              -cos(psi * kDeg) * cos(the * kDeg)};
  // Points a third and two thirds of the way along the beam are lit; one
  // beside the beam's line is not.
  for (double f : {0.33, 0.67}) {
    double sx, sy, depth;
    project(cam, {A.x + f * 900 * n.x, A.y + f * 900 * n.y, A.z + f * 900 * n.z}, &sx, &sy, &depth);
    ASSERT_GT(depth, 1);
    EXPECT_GT(brightest((int)lround(sx), (int)lround(sy)), 200) << f;
    EXPECT_EQ(brightest((int)lround(sx), (int)lround(sy) + 12), 0) << f;
  }
  // The key let go: the beam is gone in the next frame.
  mnw.fire_key_is_down = 0;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  frame();
  double sx, sy, depth;
  project(cam, {A.x + 450 * n.x, A.y + 450 * n.y, A.z + 450 * n.z}, &sx, &sy, &depth);
  EXPECT_EQ(brightest((int)lround(sx), (int)lround(sy)), 0);
}

}  // namespace
