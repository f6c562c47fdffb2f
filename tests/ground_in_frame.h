// ground_in_frame.h -- for simulator program tests that check what a frame
// drew on the ground.  The frame's camera, sun light and fog are caught at
// drawing hook 2 (just before the terrain); from them a screen pixel's ray
// meets the region's grid in a cell, and the colour a surface of a given
// texture colour shows there is worked out with the fixed-function light
// and linear fog laws.  The land-use textures of the run can be made flat,
// each at the mean colour of its shipped picture.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "KL_GRAPH.h"
#include "KL_MAP_PLOT.h"
#include "KL_MAP_TEX.h"
#include "KL_TYPES.h"
#include "KL_TYPES_region.h"
#include "Kl_MNW.h"
#include "SIM_MAIN.h"
#include "platform.h"
#include "test_support.h"

using rgb = std::array<double, 3>;

// What the frame drew with, caught at the hook before the terrain.
struct frame_light {
  float projection[16], modelview[16];
  int viewport[4];
  float light_amb[4], light_dif[4], light_spec[4], light_pos[4], model_amb[4];
  float mat_spec[4], shininess;
  float fog_col[4], fog_start, fog_end;
  bool fog_on = false, other_lights = false;
};

inline void catch_frame_light(frame_light& f)
{
  glGetFloatv(GL_PROJECTION_MATRIX, f.projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, f.modelview);
  glGetIntegerv(GL_VIEWPORT, f.viewport);
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, f.light_amb);
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, f.light_dif);
  glGetLightfv(GL_LIGHT0, GL_SPECULAR, f.light_spec);
  glGetLightfv(GL_LIGHT0, GL_POSITION, f.light_pos);   // eye coordinates
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, f.model_amb);
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, f.mat_spec);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &f.shininess);
  glGetFloatv(GL_FOG_COLOR, f.fog_col);
  glGetFloatv(GL_FOG_START, &f.fog_start);
  glGetFloatv(GL_FOG_END, &f.fog_end);
  GLint mode = 0;
  glGetIntegerv(GL_FOG_MODE, &mode);
  f.fog_on = mode == GL_LINEAR;
  f.other_lights = false;
  for (int l = 1; l < 8; l++) f.other_lights = f.other_lights || glIsEnabled(GL_LIGHT0 + l);
}

// Window position of local point p; false behind the eye.
inline bool window_of(const frame_light& f, const double p[3], double* wx, double* wy)
{
  double e[4], c[4];
  for (int r = 0; r < 4; r++)
    e[r] = f.modelview[r] * p[0] + f.modelview[4 + r] * p[1] + f.modelview[8 + r] * p[2] + f.modelview[12 + r];
  for (int r = 0; r < 4; r++)
    c[r] = f.projection[r] * e[0] + f.projection[4 + r] * e[1] + f.projection[8 + r] * e[2] +
           f.projection[12 + r] * e[3];
  if (c[3] <= 0) return false;
  *wx = f.viewport[0] + (c[0] / c[3] + 1) / 2 * f.viewport[2];
  *wy = f.viewport[1] + (c[1] / c[3] + 1) / 2 * f.viewport[3];
  return true;
}

// The eye's distance along its view axis to local point p.
inline double eye_depth(const frame_light& f, const double p[3])
{
  return -(f.modelview[2] * p[0] + f.modelview[6] * p[1] + f.modelview[10] * p[2] + f.modelview[14]);
}

// The eye in local metres and the local direction of window point (x, y).
inline void ray_of(const frame_light& f, double x, double y, double eye[3], double dir[3])
{
  const float* m = f.modelview;
  // The modelview is a turn R and a shift t: the eye is -R^T t.
  for (int j = 0; j < 3; j++) eye[j] = -(m[j * 4] * m[12] + m[j * 4 + 1] * m[13] + m[j * 4 + 2] * m[14]);
  const double nx = 2 * (x - f.viewport[0]) / f.viewport[2] - 1, ny = 2 * (y - f.viewport[1]) / f.viewport[3] - 1;
  const double ex = (nx + f.projection[8]) / f.projection[0], ey = (ny + f.projection[9]) / f.projection[5];
  for (int j = 0; j < 3; j++) dir[j] = m[j * 4] * ex + m[j * 4 + 1] * ey - m[j * 4 + 2];
}

// Where a pixel's ray first meets the terrain mesh as drawn (each cell the
// triangles B D A and B C D): the cell, the three nodes of the triangle and
// their weights at the point.
struct ground_hit {
  int i = -1, j = -1;
  int node[3][2];
  double w[3];
  double p[3];
};

// The cells the terrain pass drew last frame, with their window boxes.
class drawn_cells {
 public:
  explicit drawn_cells(const frame_light& f) : f_(f)
  {
    for (int i = mnw.i1_plot; i < mnw.i2_plot - 1; i++)
      for (int j = mnw.j1_plot; j < mnw.j2_plot - 1; j++) {
        if (!ter_inrange[i][j]) continue;
        box b{i, j, 1e9, -1e9, 1e9, -1e9};
        bool front = true;
        for (int k = 0; k < 4 && front; k++) {
          const int ci = i + (k >= 2), cj = j + (k == 1 || k == 2);
          const double p[3] = {planexyz[ci][cj][0], planexyz[ci][cj][1], planexyz[ci][cj][2]};
          double x = 0, y = 0;
          front = window_of(f, p, &x, &y) && eye_depth(f, p) > 0.5;
          b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        }
        // A cell partly behind the eye is kept with no box: tested always.
        if (!front) b.x0 = -1e9, b.x1 = 1e9, b.y0 = -1e9, b.y1 = 1e9;
        if (b.x1 < 0 || b.x0 > f.viewport[2] || b.y1 < 0 || b.y0 > f.viewport[3]) continue;
        boxes_.push_back(b);
      }
  }
  size_t size() const { return boxes_.size(); }

  // The first meeting of window point (x, y)'s ray with a drawn cell.
  bool hit(double x, double y, ground_hit* h) const
  {
    double eye[3], dir[3];
    ray_of(f_, x, y, eye, dir);
    double best = 1e30;
    for (const box& b : boxes_) {
      if (x < b.x0 - 1 || x > b.x1 + 1 || y < b.y0 - 1 || y > b.y1 + 1) continue;
      // Corners A B C D of the cell.
      const int ni[4] = {b.i, b.i, b.i + 1, b.i + 1}, nj[4] = {b.j, b.j + 1, b.j + 1, b.j};
      static const int tri[2][3] = {{1, 3, 0}, {1, 2, 3}};
      for (const auto& t : tri) {
        const float* p0 = planexyz[ni[t[0]]][nj[t[0]]];
        const float* p1 = planexyz[ni[t[1]]][nj[t[1]]];
        const float* p2 = planexyz[ni[t[2]]][nj[t[2]]];
        double e1[3], e2[3], s[3], q[3], pv[3];
        for (int k = 0; k < 3; k++) e1[k] = p1[k] - p0[k], e2[k] = p2[k] - p0[k], s[k] = eye[k] - p0[k];
        pv[0] = dir[1] * e2[2] - dir[2] * e2[1], pv[1] = dir[2] * e2[0] - dir[0] * e2[2],
        pv[2] = dir[0] * e2[1] - dir[1] * e2[0];
        const double det = e1[0] * pv[0] + e1[1] * pv[1] + e1[2] * pv[2];
        if (fabs(det) < 1e-12) continue;
        const double u = (s[0] * pv[0] + s[1] * pv[1] + s[2] * pv[2]) / det;
        if (u < 0 || u > 1) continue;
        q[0] = s[1] * e1[2] - s[2] * e1[1], q[1] = s[2] * e1[0] - s[0] * e1[2], q[2] = s[0] * e1[1] - s[1] * e1[0];
        const double v = (dir[0] * q[0] + dir[1] * q[1] + dir[2] * q[2]) / det;
        if (v < 0 || u + v > 1) continue;
        const double d = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        if (d <= 0 || d >= best) continue;
        best = d;
        h->i = b.i, h->j = b.j;
        for (int k = 0; k < 3; k++) h->node[k][0] = ni[t[k]], h->node[k][1] = nj[t[k]];
        h->w[0] = 1 - u - v, h->w[1] = u, h->w[2] = v;
        for (int k = 0; k < 3; k++) h->p[k] = eye[k] + d * dir[k];
      }
    }
    return best < 1e30;
  }

 private:
  struct box {
    int i, j;
    double x0, x1, y0, y1;
  };
  const frame_light& f_;
  std::vector<box> boxes_;
};

// The colour a lit, fogged surface of texture colour c shows at the hit:
// the light law at the triangle's three nodes with their node normals
// (colour material white times the g-load dimming), interpolated to the
// point, times c, then the linear fog of the point's eye depth.
inline rgb shown_colour(const frame_light& f, const ground_hit& h, const rgb& c, float gload)
{
  const float* m = f.modelview;
  double L[3] = {f.light_pos[0], f.light_pos[1], f.light_pos[2]};
  const double ll = sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
  for (double& v : L) v /= ll;
  double H[3] = {L[0], L[1], L[2] + 1};
  const double hl = sqrt(H[0] * H[0] + H[1] * H[1] + H[2] * H[2]);
  for (double& v : H) v /= hl;
  rgb lit = {0, 0, 0};
  for (int k = 0; k < 3; k++) {
    const float* nw = planenrml[h.node[k][0]][h.node[k][1]];
    double n[3];
    for (int r = 0; r < 3; r++) n[r] = m[r] * nw[0] + m[4 + r] * nw[1] + m[8 + r] * nw[2];
    const double nl = std::max(0.0, n[0] * L[0] + n[1] * L[1] + n[2] * L[2]);
    const double nh = std::max(0.0, n[0] * H[0] + n[1] * H[1] + n[2] * H[2]);
    const double sp = nl > 0 && nh > 0 ? pow(nh, f.shininess) : 0;
    for (int ch = 0; ch < 3; ch++) {
      const double v = gload * (f.model_amb[ch] + f.light_amb[ch]) + gload * f.light_dif[ch] * nl +
                       sp * f.light_spec[ch] * f.mat_spec[ch];
      lit[ch] += h.w[k] * std::clamp(v, 0.0, 1.0);
    }
  }
  double fog = 1;
  if (f.fog_on && f.fog_end > f.fog_start)
    fog = std::clamp((f.fog_end - fabs(eye_depth(f, h.p))) / (f.fog_end - f.fog_start), 0.0, 1.0);
  rgb out;
  for (int ch = 0; ch < 3; ch++) out[ch] = fog * lit[ch] * c[ch] + (1 - fog) * f.fog_col[ch];
  return out;
}

// The land-use slots cell (i, j) shows: its own, or a border cell's base
// and overlays.  Empty for water and custom-textured cells.
inline std::vector<int> cell_land_uses(int i, int j)
{
  std::vector<int> uses;
  const int t = PLOT_planetex[i][j];
  if (t >= CELL_BORDER) {
    for (int n = 0; n < 4 && BORD_planetex[i][j][n] < NO_LAYER; n++) uses.push_back(BORD_planetex[i][j][n]);
  } else if (t >= 0 && t < LAND_TEXES) {
    uses.push_back(t);
  }
  for (int k : uses)
    if (k < 0 || k >= LAND_TEXES || con.tex_is_water[k]) return {};
  return uses;
}

// The mean colour of a 24-bit picture and the picture painted all in it.
inline rgb flatten_to_mean(std::string& bmp)
{
  rgb mean = {0, 0, 0};
  const unsigned at = (unsigned char)bmp[10] | (unsigned char)bmp[11] << 8;
  const int w = (unsigned char)bmp[18] | (unsigned char)bmp[19] << 8;
  const int h = (unsigned char)bmp[22] | (unsigned char)bmp[23] << 8;
  const size_t stride = ((size_t)w * 3 + 3) / 4 * 4;
  if (bmp.size() < at + stride * h || w <= 0 || h <= 0) return mean;
  double sum[3] = {0, 0, 0};
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      for (int k = 0; k < 3; k++) sum[k] += (unsigned char)bmp[at + y * stride + x * 3 + (2 - k)];
  unsigned char v[3];
  for (int k = 0; k < 3; k++) v[k] = (unsigned char)lround(sum[k] / ((double)w * h));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      for (int k = 0; k < 3; k++) bmp[at + y * stride + x * 3 + (2 - k)] = (char)v[k];
  for (int k = 0; k < 3; k++) mean[k] = v[k] / 255.0;
  return mean;
}

// Copies the land-use pictures below `from` (names ending in "0_000.BMP")
// to `to` flattened to their mean colour, links the rest (the masks and
// spec files), and notes each mean by its path below the bitmaps folder
// ("terrain:<set>:<name>0_000", as the program names it).
inline void flat_land_textures(const std::filesystem::path& from, const std::filesystem::path& to,
                               const std::string& name, std::map<std::string, rgb>* means)
{
  namespace fs = std::filesystem;
  fs::create_directories(to);
  const std::string ending = "0_000.BMP";
  for (const auto& e : fs::directory_iterator(from)) {
    const std::string leaf = e.path().filename().string();
    const fs::path out = to / leaf;
    if (e.is_directory()) {
      flat_land_textures(e.path(), out, name + ":" + leaf, means);
      continue;
    }
    if (leaf.size() < ending.size() || leaf.compare(leaf.size() - ending.size(), ending.size(), ending) != 0) {
      fs::create_symlink(e.path(), out);
      continue;
    }
    std::string bmp = slurp(e.path());
    ASSERT_GT(bmp.size(), 54u) << leaf;
    ASSERT_EQ((unsigned char)bmp[28], 24) << leaf << " is not a 24-bit picture";
    (*means)[name + ":" + leaf.substr(0, leaf.size() - 4)] = flatten_to_mean(bmp);
    spit(out, bmp);
  }
}

// A pixel of a saved 1024 x 768 screenshot, 0..1, red first.
inline rgb shot_pixel(const std::string& shot, int x, int y)
{
  const unsigned char* p = reinterpret_cast<const unsigned char*>(shot.data()) + 54 + ((size_t)y * 1024 + x) * 3;
  return {p[2] / 255.0, p[1] / 255.0, p[0] / 255.0};
}

// Whether colour v lies within tol of the per-channel span of the colours.
inline bool within_span(const rgb& v, const std::vector<rgb>& colours, double tol)
{
  for (int k = 0; k < 3; k++) {
    double lo = 1e9, hi = -1e9;
    for (const rgb& c : colours) lo = std::min(lo, c[k]), hi = std::max(hi, c[k]);
    if (v[k] < lo - tol || v[k] > hi + tol) return false;
  }
  return true;
}

// A program folder on the default data with the default airliner only and
// its land-use pictures flat at their means (`means`, by the program's
// path), and a preference folder of its own.
inline std::filesystem::path flat_terrain_program_folder(const std::string& prefix, std::map<std::string, rgb>* means)
{
  namespace fs = std::filesystem;
  const fs::path d = fs::temp_directory_path() / (prefix + "_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data";
  make_data_folder(data);
  keep_only_aircraft(data, "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf");
  const fs::path res = data / "Resources", built = fs::path(AV_DATA_DIR) / "Resources";
  fs::remove(res);
  fs::create_directories(res / "bitmaps");
  for (const auto& e : fs::directory_iterator(built))
    if (e.path().filename() != "bitmaps") fs::create_symlink(e.path(), res / e.path().filename());
  for (const auto& e : fs::directory_iterator(built / "bitmaps"))
    if (e.path().filename() == "terrain") flat_land_textures(e.path(), res / "bitmaps" / "terrain", "terrain", means);
    else fs::create_symlink(e.path(), res / "bitmaps" / e.path().filename());
  fs::create_directories(d / "prefs");
  return d;
}

// The mean colour noted for land-use slot k by the path it was loaded from.
inline const rgb* slot_mean(const std::map<std::string, rgb>& means, int k)
{
  for (const char* p : {con.tex_path_INRAM[k], con.tex_path[k]}) {
    auto it = means.find(p);
    if (it != means.end()) return &it->second;
  }
  return nullptr;
}

// Runs the real simulator in this process on the program folder `d` (made
// by flat_terrain_program_folder) for 40 fixed-step frames with `trace`
// called at each frame's stages, saving the last frame as
// "data/screenshot_0.BMP".  The trace keeps the program's drawing hook in
// `hook`, which is put back afterwards.  Returns the program's status, or
// -1 when its options were refused.
inline int run_with_last_frame_shot(const std::filesystem::path& d, void (*trace)(const char*), int (*const& hook)(int))
{
  setenv("AV_LAST_FRAME_SHOT", "1", 1);
  std::string sd = (d / "data").string(), sp = (d / "prefs").string();
  std::vector<std::string> args = {"aerovant", "--data", sd, "--prefs", sp, "--frames", "40", "--fixed-dt", "0.02"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  int status = -1;
  if (plat_parse_options((int)argv.size(), argv.data(), "aerovant") < 0) {
    KL_frame_trace = trace;
    status = sim_winmain();
    KL_frame_trace = nullptr;
    KL_host.AVPDoDrawingHook = hook;
  }
  unsetenv("AV_LAST_FRAME_SHOT");
  return status;
}
