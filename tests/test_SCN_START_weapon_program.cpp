// The weapon camera in a whole run of the simulator (`--fixed-dt 0.02` in
// the process): the light fighter flies level 300 m above the ground near
// San Bernardino in the forward view, the pilot picks Track Weapon and
// drops one bomb.  The camera rides with the bomb (placed where the bomb
// was when the frame began, so the bomb drawn after its flight step lies
// just ahead).  For every frame of the bomb's fall the bomb is in the
// picture: where its position projects with the frame's own camera, the
// picture differs from the sky around it.  Once the bomb is gone the
// camera is back in the cockpit.  The terrain, the aircraft and the panel
// are left out of the frames (as a plugin may take those passes over), so
// only the bomb stands on the sky dome.  With AV_PICTURES_DIR set, the
// frame a second into the fall is kept there as "weapon_camera.ppm".
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EVENT.h"
#include "FUNCT.h"
#include "INITGEN.h"
#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_wpn.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "ground_in_frame.h"
#include "platform.h"
#include "sky_without_weather.h"
#include "test_support.h"
#include "traced_sim_run.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

const char* kFighter = "Aircraft:Fighters:Light Fighter:Fighter.acf";
constexpr int kDropFrame = 20;            // flying frames before the bomb goes
constexpr int kMaxFrames = 20 * 50;       // the fall from 300 m takes under 10 s
constexpr int kBox = 24;                  // pixels about the bomb's projection

struct Drop {
  int flying = 0, station = -1;
  int falling_frames = 0, seen_frames = 0, tracked_frames = 0;
  int gone_at = -1;                       // the first frame without the bomb
  double worst_miss = 0;                  // pixels from the picture's middle
  bool back_in_cockpit = false;
  frame_light cam;
} r;

int (*host_hook)(int) = nullptr;
int catching_hook(int code)
{
  if (code == 2) catch_frame_light(r.cam);
  const int answer = host_hook ? host_hook(code) : 1;
  return code == 2 || code == 8 || code == 10 || code == 12 || code == 14 ? 0 : answer;
}

// Pixels within `half` of (cx, cy) that differ from the mean of the ring
// kBox further out by more than 40 in their channel sum.
int standing_out(int cx, int cy, int half)
{
  const int size = 2 * (half + kBox) + 1, x0 = cx - half - kBox, y0 = cy - half - kBox;
  const int W = r.cam.viewport[2], H = r.cam.viewport[3];
  if (x0 < 0 || y0 < 0 || x0 + size > W || y0 + size > H) return -1;
  std::vector<unsigned char> px((size_t)size * size * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, size, size, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  double ring = 0;
  int n = 0;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      if (x > 2 && x < size - 3 && y > 2 && y < size - 3) continue;
      const unsigned char* q = &px[((size_t)y * size + x) * 3];
      ring += q[0] + q[1] + q[2], n++;
    }
  ring /= n;
  int out = 0;
  for (int y = kBox; y < size - kBox; y++)
    for (int x = kBox; x < size - kBox; x++) {
      const unsigned char* q = &px[((size_t)y * size + x) * 3];
      if (fabs(q[0] + q[1] + q[2] - ring) > 40) out++;
    }
  return out;
}

void drop(const char* stage)
{
  if (!strcmp(stage, "splash:Will load your plane.")) {
    const std::string path = std::string(app_path) + kFighter;
    if (path.size() < KL_STR) memcpy(set.plane_path[0], path.c_str(), path.size() + 1);
    snprintf(set.plane_name[0], KL_STR, "%s", "Fighter.acf");
    return;
  }
  sky_without_weather_art(stage);
  if (strcmp(stage, "present") != 0 || mnw.top_win != 0 || mnw.paused) return;
  // Noon by the aircraft's longitude: a blue sky behind a sunlit bomb.
  msc.zulu_time = (float)fmod(86400.0 + 12 * 3600.0 - std::lround(flt[0].lon / 15) * 3600.0, 86400.0);
  r.flying++;
  if (r.flying == 1) {
    host_hook = KL_host.AVPDoDrawingHook;
    KL_host.AVPDoDrawingHook = catching_hook;
    set.drawacf = 0;
    set.HUD_on = 0;
    // Level, 300 m above San Bernardino's field (353 m), along its runway,
    // in the forward view.
    set.cus_lat = 34.088f;
    set.cus_lon = -117.262f;
    set.cus_alt = 353 + 300;
    set.cus_psi = 72 + z_north_os(set.cus_lat, set.cus_lon);
    set.cus_v = 1.5f * pln[0].est_Vs;
    init_flt_0(402, 0);
    APPLICATION_handlemenu(600);
    return;
  }
  if (r.flying == kDropFrame) {
    APPLICATION_handlemenu(635);   // Track Weapon
    set.bom_armed = 1;
    set.fire_mode = 0;             // single
    mnw.fire_key_is_down = 1;
    return;
  }
  if (r.flying == kDropFrame + 1) mnw.fire_key_is_down = 0;
  if (r.flying <= kDropFrame) return;
  if (r.station < 0)
    for (int b = 0; b < ACF_WPN_STATIONS; b++)
      if (wpn[0][b].type != 0 && wpn[0][b].is_firing && !wpn[0][b].is_locked && b != 0) r.station = b;
  if (r.station < 0) return;
  const wepn_struct& w = wpn[0][r.station];
  if (w.type == 0) {
    // Gone: the next frame's camera is the cockpit's again.
    if (r.gone_at < 0) r.gone_at = r.flying;
    else if (r.flying == r.gone_at + 2) {
      float X, Y, Z;
      lcl_to_wrl(pln[0].peX, pln[0].peY, pln[0].peZ, &X, &Y, &Z, 0);
      const double miss = hypot(hypot(con.view_xyz[0] - (flt[0].x + X), con.view_xyz[1] - (flt[0].y + Y)),
                                con.view_xyz[2] - (flt[0].z + Z));
      // The camera was placed before this frame's flight step moved the
      // aircraft on.
      r.back_in_cockpit = scn.wpn_track < 0 && miss < 1.5 * flt[0].v * mnw.prd;
      MACIBM_quit_command();
    }
    return;
  }
  if (r.flying == kDropFrame + 1) return;   // the release frame's camera was the aircraft's
  r.falling_frames++;
  if (scn.wpn_track == r.station) r.tracked_frames++;
  const double p[3] = {w.x, w.y, w.z};
  double wx, wy;
  if (!window_of(r.cam, p, &wx, &wy)) return;
  // The middle of the projection: where a point ahead of the eye falls.
  double eye[3], ahead[3], cx, cy;
  const float* m = r.cam.modelview;
  for (int j = 0; j < 3; j++) eye[j] = -(m[j * 4] * m[12] + m[j * 4 + 1] * m[13] + m[j * 4 + 2] * m[14]);
  for (int j = 0; j < 3; j++) ahead[j] = eye[j] - 100 * m[j * 4 + 2];
  if (!window_of(r.cam, ahead, &cx, &cy)) return;
  r.worst_miss = fmax(r.worst_miss, hypot(wx - cx, wy - cy));
  if (standing_out((int)wx, (int)wy, 6) >= 6) r.seen_frames++;
  const char* pictures = getenv("AV_PICTURES_DIR");
  if (pictures && r.falling_frames == 50) {
    const int W = r.cam.viewport[2], H = r.cam.viewport[3];
    std::vector<unsigned char> px((size_t)W * H * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    if (FILE* f = fopen((fs::path(pictures) / "weapon_camera.ppm").c_str(), "wb")) {
      fprintf(f, "P6 %d %d 255\n", W, H);
      for (int y = H - 1; y >= 0; y--) fwrite(&px[(size_t)y * W * 3], 1, (size_t)W * 3, f);
      fclose(f);
    }
  }
}

}  // namespace

TEST(WeaponCameraProgram, ABombInTheWeaponCameraIsInThePictureForItsWholeFall)
{
  TracedSimRun sim("av_wpn_cam_");
  r = Drop{};
  const int rc = sim.run(kMaxFrames, drop, host_hook);
  ASSERT_EQ(rc, 0) << sim.error_out();
  printf("station %d: %d frames falling, %d tracked, %d with the bomb in the picture; worst %.0f px off the "
         "view's middle; gone at frame %d\n",
         r.station, r.falling_frames, r.tracked_frames, r.seen_frames, r.worst_miss, r.gone_at);
  ASSERT_GE(r.station, 1) << "no bomb was released";
  EXPECT_GT(r.falling_frames, 100) << "the fall from 300 m is several seconds long";
  EXPECT_EQ(r.tracked_frames, r.falling_frames) << "the camera let go of the bomb";
  EXPECT_EQ(r.seen_frames, r.falling_frames) << "frames of the fall without the bomb where it projects";
  // Within the picture's middle third: the eye rides with the bomb, a little
  // behind it, so a faster release (a trimmed start) sets it further off.
  EXPECT_LT(r.worst_miss, 768.0 / 6) << "the bomb strays from the middle of the view";
  EXPECT_GT(r.gone_at, 0) << "the bomb never reached the ground";
  EXPECT_TRUE(r.back_in_cockpit) << "the camera did not come back to the cockpit";
  fs::remove_all(sim.d);
}
