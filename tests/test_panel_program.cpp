// The panel of a whole run of the simulator: the default airliner at the
// default start, `--frames 300 --fixed-dt 0.02`, in the forward cockpit
// view where every flight starts.  The saved last frame shows the scene
// through the windscreen above the coaming and every composed face at its
// slot, read back pixel by pixel from the window.  A damaged face and a
// panel picture that is no bitmap are named once, and the run goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "P_UPDATE.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

uint32_t le(const std::string& s, size_t at, int n)
{
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; i--) v = v << 8 | (unsigned char)s[at + i];
  return v;
}

struct Px { int r, g, b; };

// A 24-bit BMP, rows bottom first as stored.
struct Bmp {
  int w = 0, h = 0;
  std::string s;
  bool load(const fs::path& p)
  {
    s = slurp(p);
    if (s.size() < 54 || s[0] != 'B' || s[1] != 'M') return false;
    w = (int)le(s, 18, 4);
    h = (int)le(s, 22, 4);
    return s.size() >= 54 + (size_t)((3 * w + 3) / 4 * 4) * h;
  }
  Px at(int x, int y) const
  {
    const size_t o = 54 + (size_t)y * ((3 * w + 3) / 4 * 4) + 3 * (size_t)x;
    return {(unsigned char)s[o + 2], (unsigned char)s[o + 1], (unsigned char)s[o]};
  }
};

bool near(Px a, Px b, int tol) { return abs(a.r - b.r) <= tol && abs(a.g - b.g) <= tol && abs(a.b - b.b) <= tol; }

fs::path face_file(int code)
{
  std::string rel = ins_path[code];
  std::replace(rel.begin(), rel.end(), ':', '/');
  return fs::path(AV_DATA_DIR) / "Resources/bitmaps" / (rel + ".BMP");
}

}  // namespace

TEST(PanelProgram, TheForwardViewShowsTheSceneAboveTheCoamingAndEachFaceAtItsSlot)
{
  const fs::path d = fs::temp_directory_path() / ("panel_program_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  keep_only_aircraft(d / "data", kDefault);
  fs::create_directories(d / "prefs");
  const std::string cmd = "AV_LAST_FRAME_SHOT=1 '" AV_AEROVANT_EXE "' --data '" + (d / "data").string() +
                          "' --prefs '" + (d / "prefs").string() +
                          "' --frames 300 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  ASSERT_EQ(WEXITSTATUS(rc), 0) << slurp(d / "data/Error.out");
  Bmp shot;
  ASSERT_TRUE(shot.load(d / "data/screenshot_0.BMP")) << "no screenshot of the last frame";
  ASSERT_EQ(shot.w, 1024);
  ASSERT_EQ(shot.h, 768);

  // The layout as the build wrote it.
  KL_init_constants();
  std::string p = std::string(AV_DATA_DIR) + kDefault;
  std::replace(p.begin(), p.end(), '/', ':');
  char path[KL_STR];
  snprintf(path, sizeof path, "%s", p.c_str());
  ASSERT_TRUE(read_acf_struct(0, path));
  const acft_struct& a = pln[0];

  // The panel is lit: the picture's texels reach the screen scaled by one
  // light colour.  Taken from a patch of the stock panel that no face
  // covers (between the lower left dials), averaged over its grain.
  Bmp stock;
  ASSERT_TRUE(stock.load(fs::path(AV_DATA_DIR) / "Resources/bitmaps/panels/Panel_Airliner.BMP"));
  double lit[3] = {0, 0, 0}, bare[3] = {0, 0, 0};
  for (int y = 212; y < 228; y++)
    for (int x = 20; x < 120; x++) {
      const Px a = shot.at(x, y), b = stock.at(x, y);
      lit[0] += a.r, lit[1] += a.g, lit[2] += a.b;
      bare[0] += b.r, bare[1] += b.g, bare[2] += b.b;
    }
  double light[3];
  for (int k = 0; k < 3; k++) light[k] = lit[k] / bare[k];
  auto shown = [&](Px c) {
    return Px{(int)lround(c.r * light[0]), (int)lround(c.g * light[1]), (int)lround(c.b * light[2])};
  };

  // Above the coaming the windscreen lets the scene through: no texel
  // there is the panel picture's, lit or not.
  int opaque = 0, keyed = 0;
  for (int y = 430; y < 740; y += 10)
    for (int x = 5; x < 1024; x += 20) {
      const Px c = shot.at(x, y);
      opaque += near(c, shown(stock.at(x, y)), 3) && near(c, shown({120, 160, 210}), 3);
      keyed += c.r == 255 && c.g == 0 && c.b == 255;
    }
  EXPECT_EQ(opaque, 0) << "the windscreen hides the scene";
  EXPECT_EQ(keyed, 0) << "the key colour reached the screen";
  // The scene is a picture, not one flat colour: the runway and ground
  // below the horizon differ from the sky above it.
  EXPECT_FALSE(near(shot.at(512, 440), shot.at(512, 700), 20)) << "ground and sky alike";

  // Every face of scale 1: points round its frame (the outermost ring of
  // texels, where no moving part is drawn) show the face's own texels,
  // lit, where the loader put it.
  int faces = 0;
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
    const int t = a.ins_type[s];
    if (t < 0 || a.ins_size[s] != 1) continue;
    Bmp f;
    ASSERT_TRUE(f.load(face_file(t))) << t;
    const int x0 = (int)(a.ins_x[s] - a.ins_delx[s] * 0.5f), y0 = (int)(a.ins_y[s] - a.ins_dely[s] * 0.5f);
    int off = 0;
    for (int k = 0; k < 16; k++) {
      const int u = k < 8 ? (k % 4 + 1) * f.w / 5 : (k % 2 ? f.w - 1 : 0);
      const int v = k < 8 ? (k < 4 ? 0 : f.h - 1) : (k % 8 / 2 + 1) * f.h / 5;
      off += !near(shot.at(x0 + u, y0 + v), shown(f.at(u, v)), 6);
    }
    EXPECT_EQ(off, 0) << "slot " << s << " code " << t << ": " << off << " of 16 frame texels differ from the face";
    faces++;
  }
  EXPECT_GE(faces, 20);
  fs::remove_all(d);
}

namespace {

int count_of(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// Replaces the link `dir` of a program folder by a folder of links to what
// it pointed at, except `keep`, which is left for the caller to fill.
void unlink_one_level(const fs::path& dir, const std::string& keep)
{
  const fs::path target = fs::read_symlink(dir);
  fs::remove(dir);
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(target))
    if (e.path().filename() != keep) fs::create_symlink(e.path(), dir / e.path().filename());
}

}  // namespace

TEST(PanelProgram, ADamagedFaceOrPanelPictureIsNamedOnceAndTheRunEndsWell)
{
  for (int picture = 0; picture < 2; picture++) {
    SCOPED_TRACE(picture ? "panel picture" : "face");
    const fs::path d = fs::temp_directory_path() / ("panel_broken_" + std::to_string(getpid()));
    fs::remove_all(d);
    const fs::path data = d / "data";
    make_data_folder(data);
    fs::create_directories(d / "prefs");
    const fs::path plane = data / "Aircraft/Heavy Metal/Airliner 400";
    std::string named;
    if (picture) {
      // The airliner's folder of links, with a note under the name of its
      // own panel picture.
      keep_only_aircraft(data, kDefault);
      fs::remove(plane / "Airliner-400.acf");
      for (const auto& e : fs::directory_iterator(fs::path(AV_DATA_DIR) / "Aircraft/Heavy Metal/Airliner 400"))
        fs::create_symlink(e.path(), plane / e.path().filename());
      spit(plane / "Airliner-400_panel.BMP", "A note, not a picture.\n");
      named = "Airliner-400_panel";
    } else {
      // A copy of the faces with the airliner's vertical speed face cut short.
      keep_only_aircraft(data, kDefault);
      unlink_one_level(data / "Resources", "bitmaps");
      fs::create_directories(data / "Resources/bitmaps");
      for (const auto& e : fs::directory_iterator(fs::path(AV_DATA_DIR) / "Resources/bitmaps"))
        if (e.path().filename() != "cockpit") fs::create_symlink(e.path(), data / "Resources/bitmaps" / e.path().filename());
      fs::copy(fs::path(AV_DATA_DIR) / "Resources/bitmaps/cockpit", data / "Resources/bitmaps/cockpit",
               fs::copy_options::recursive);
      const fs::path cut = face_file(129).string().replace(0, std::string(AV_DATA_DIR).size(), data.string() + "/");
      ASSERT_TRUE(fs::exists(cut)) << cut;
      fs::resize_file(cut, 200);
      named = ins_path[129];
    }
    const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                            (d / "prefs").string() + "' --frames 30 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    const std::string e = slurp(data / "Error.out");
    EXPECT_EQ(WEXITSTATUS(rc), 0) << e;
    EXPECT_EQ(count_of(e, named), 1) << e;
    EXPECT_EQ(count_of(e, "damaged"), 1) << e;
    if (!HasFailure()) fs::remove_all(d);
  }
}
