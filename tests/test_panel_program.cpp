// The panel of a whole run of the simulator: the default airliner at the
// default start, `--frames 300 --fixed-dt 0.02`, in the forward cockpit
// view where every flight starts.  The saved last frame shows the scene
// through the windscreen above the coaming and every face of the
// airliner's own panel picture at its slot, read back pixel by pixel from the window; standing still, the
// airspeed needle rests at its dial's zero and the HSI card turns to the
// runway's magnetic heading.  A damaged face and a panel picture that is no
// bitmap are named once, and the run goes on.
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
#include "INTEG.h"
#include "P_DIAL_laws.h"
#include "P_UPDATE.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";
const char* kDefaultPicture = "Aircraft/Heavy Metal/Airliner 400/Airliner-400_panel.BMP";
const char* kDefaultLitPicture = "Aircraft/Heavy Metal/Airliner 400/Airliner-400_panel_LIT.BMP";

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

// One run of the default start, read once for the tests of its last frame:
// the saved frame, the airliner's layout in pln[0] as the build wrote it,
// and the colour the panel's light gives the picture's texels.
struct DefaultRun {
  std::string failed;   // what went wrong, or empty
  Bmp shot;
  Bmp picture;          // the airliner's own panel picture the run shows, by day or lit
  double light[3] = {1, 1, 1};
  Px shown(Px c) const
  {
    return Px{(int)lround(c.r * light[0]), (int)lround(c.g * light[1]), (int)lround(c.b * light[2])};
  }
};

const DefaultRun& default_run()
{
  static const DefaultRun run = [] {
    DefaultRun r;
    const fs::path d = fs::temp_directory_path() / ("panel_program_" + std::to_string(getpid()));
    fs::remove_all(d);
    make_data_folder(d / "data");
    keep_only_aircraft(d / "data", kDefault);
    // The airliner's folder whole: its own panel pictures beside it.
    for (const auto& e : fs::directory_iterator((fs::path(AV_DATA_DIR) / kDefault).parent_path()))
      if (!fs::exists(fs::symlink_status(d / "data" / fs::path(kDefault).parent_path() / e.path().filename())))
        fs::create_symlink(e.path(), d / "data" / fs::path(kDefault).parent_path() / e.path().filename());
    fs::create_directories(d / "prefs");
    const std::string cmd = "AV_LAST_FRAME_SHOT=1 '" AV_AEROVANT_EXE "' --data '" + (d / "data").string() +
                            "' --prefs '" + (d / "prefs").string() +
                            "' --frames 300 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
      r.failed = "the run ended with status " + std::to_string(rc) + ": " + slurp(d / "data/Error.out");
      return r;
    }
    if (!r.shot.load(d / "data/screenshot_0.BMP")) {
      r.failed = "no screenshot of the last frame";
      return r;
    }
    if (r.shot.w != 1024 || r.shot.h != 768) {
      r.failed = "the screenshot is " + std::to_string(r.shot.w) + " x " + std::to_string(r.shot.h);
      return r;
    }
    fs::remove_all(d);

    KL_init_constants();
    std::string p = std::string(AV_DATA_DIR) + kDefault;
    std::replace(p.begin(), p.end(), '/', ':');
    char path[KL_STR];
    snprintf(path, sizeof path, "%s", p.c_str());
    if (!read_acf_struct(0, path)) {
      r.failed = "the default aircraft cannot be read";
      return r;
    }

    // The panel is lit: the picture's texels reach the screen scaled by one
    // light colour.  Taken from a patch of the airliner's own panel picture
    // that no face or bezel covers (between the left-hand dials), averaged
    // over its grain.  The picture is the day one or, with the panel
    // lights on, the lit one: the one the patch follows best.
    double best = 1e30;
    for (const char* name : {kDefaultPicture, kDefaultLitPicture}) {
      Bmp own;
      if (!own.load(fs::path(AV_DATA_DIR) / name)) {
        r.failed = std::string("no panel picture ") + name;
        return r;
      }
      double lit[3] = {0, 0, 0}, bare[3] = {0, 0, 0}, k[3], err = 0;
      for (int y = 212; y < 228; y++)
        for (int x = 20; x < 120; x++) {
          const Px a = r.shot.at(x, y), b = own.at(x, y);
          lit[0] += a.r, lit[1] += a.g, lit[2] += a.b;
          bare[0] += b.r, bare[1] += b.g, bare[2] += b.b;
        }
      for (int c = 0; c < 3; c++) k[c] = lit[c] / bare[c];
      for (int y = 212; y < 228; y++)
        for (int x = 20; x < 120; x++) {
          const Px a = r.shot.at(x, y), b = own.at(x, y);
          err += fabs(a.r - k[0] * b.r) + fabs(a.g - k[1] * b.g) + fabs(a.b - k[2] * b.b);
        }
      if (err >= best) continue;
      best = err;
      r.picture = own;
      for (int c = 0; c < 3; c++) r.light[c] = k[c];
    }
    return r;
  }();
  return run;
}

// The slot of the default layout that holds `code` at scale 1, or -1.
int slot_of(int code)
{
  for (int s = 0; s < ACF_PANEL_SLOTS; s++)
    if (pln[0].ins_type[s] == code && pln[0].ins_size[s] == 1) return s;
  return -1;
}

float angle_diff(float a, float b)
{
  float d = fmodf(a - b, 360);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The needles drawn over the face of slot `s`: the pixels between radii r0
// and r1 of the slot's centre that differ from the panel picture's lit texels,
// gathered by whole degrees (clockwise from up).  Each peak with its
// neighbours within 6 degrees is one needle, at the mean direction of its
// pixels; peaks of fewer than `least` pixels are left as noise.
struct needle_seen {
  float angle;
  int pixels;
};
std::vector<needle_seen> needles_over_face(const DefaultRun& run, int s, float r0, float r1, int least)
{
  const acft_struct& a = pln[0];
  Bmp f;
  if (!f.load(face_file(a.ins_type[s]))) return {};
  const float cx = a.ins_x[s], cy = a.ins_y[s];
  const int x0 = (int)(cx - a.ins_delx[s] * 0.5f), y0 = (int)(cy - a.ins_dely[s] * 0.5f);
  std::vector<int> count(360, 0);
  std::vector<double> sx(360, 0), sy(360, 0);
  for (int v = 0; v < f.h; v++)
    for (int u = 0; u < f.w; u++) {
      const float dx = x0 + u + 0.5f - cx, dy = y0 + v + 0.5f - cy, r = hypotf(dx, dy);
      if (r < r0 || r > r1 || near(run.shot.at(x0 + u, y0 + v), run.shown(run.picture.at(x0 + u, y0 + v)), 30)) continue;
      float deg = atan2f(dx, dy) * 180 / (float)M_PI;
      if (deg < 0) deg += 360;
      const int b = (int)deg % 360;
      count[b]++;
      sx[b] += dx / r, sy[b] += dy / r;
    }
  std::vector<needle_seen> out;
  for (;;) {
    const int peak = (int)(std::max_element(count.begin(), count.end()) - count.begin());
    int n = 0;
    double ex = 0, ey = 0;
    for (int k = -6; k <= 6; k++) {
      const int b = (peak + k + 360) % 360;
      n += count[b], ex += sx[b], ey += sy[b];
      count[b] = 0;
    }
    if (n < least) break;
    float deg = (float)(atan2(ex, ey) * 180 / M_PI);
    out.push_back({deg < 0 ? deg + 360 : deg, n});
  }
  return out;
}

// The heading a round card of the linear sheet is drawn at, about the
// centre of slot `s` with `radius` pixels: the turn of the sheet's card
// (texels `cs`, `ct` +- 58.5, north at t up) whose bright texels best
// cover the card's bright pixels between radii r0 and r1, tried every
// tenth of a degree.  A card drawn at heading h shows its mark h at the top.
// `ratio` is the best cover over the best one more than 3 degrees from it.
struct card_seen {
  float heading = NAN, cover = 0, ratio = 0;
  int pixels = 0;
};
card_seen card_heading(const DefaultRun& run, const Bmp& sheet, int s, float cs, float ct, float radius, float r0,
                       float r1)
{
  // The card's ticks and figures on the lit sheet are warm white: bright,
  // green near red and blue well under it, unlike the face's red marks and
  // the white pointers drawn over the card.
  auto card_pixel = [](Px c) { return c.r > 110 && c.g > 0.8 * c.r && c.b < 0.85 * c.r; };
  auto card_texel = [](Px c) { return c.r > 110 && c.g > 0.8 * c.r; };
  const acft_struct& a = pln[0];
  const float cx = a.ins_x[s], cy = a.ins_y[s], k = 58.5f / radius;
  struct ring_px {
    float rho, phi;
    bool card;
  };
  std::vector<ring_px> ring;
  int seen = 0;
  for (int y = (int)(cy - r1) - 1; y <= (int)(cy + r1) + 1; y++)
    for (int x = (int)(cx - r1) - 1; x <= (int)(cx + r1) + 1; x++) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, rho = hypotf(dx, dy);
      if (rho < r0 || rho > r1) continue;
      const bool c = card_pixel(run.shot.at(x, y));
      ring.push_back({rho, atan2f(dx, dy), c});
      seen += c;
    }
  std::vector<float> cover(3600, 0);
  for (int i = 0; i < 3600; i++) {
    const float h = i * 0.1f * (float)M_PI / 180;
    int both = 0, either = 0;
    for (const ring_px& p : ring) {
      const float th = p.phi + h;
      const int u = (int)floorf(cs + k * p.rho * sinf(th)), v = (int)floorf(ct + k * p.rho * cosf(th));
      const bool t = card_texel(sheet.at(u, v));
      both += t && p.card;
      either += t || p.card;
    }
    cover[i] = either ? (float)both / either : 0;
  }
  card_seen out;
  out.pixels = seen;
  const int best = (int)(std::max_element(cover.begin(), cover.end()) - cover.begin());
  float other = 0;
  for (int i = 0; i < 3600; i++)
    if (fabsf(angle_diff(i * 0.1f, best * 0.1f)) > 3) other = std::max(other, cover[i]);
  out.heading = best * 0.1f;
  out.cover = cover[best];
  out.ratio = other > 0 ? cover[best] / other : 0;
  return out;
}

// The true heading and position of the default start's runway, from the
// first runway record of the home field in the world file the run reads.
bool home_runway(float* heading, float* lat, float* lon)
{
  const std::string db = slurp(fs::path(AV_DATA_DIR) / "Resources/Earth nav data/apt.dat");
  const size_t at = db.find(" KSBD ");
  if (at == std::string::npos) return false;
  const size_t line = db.find("\n10 ", at);
  if (line == std::string::npos) return false;
  char number[8];
  return sscanf(db.c_str() + line + 1, "10 %f %f %7s %f", lat, lon, number, heading) == 4;
}

}  // namespace

TEST(PanelProgram, TheForwardViewShowsTheSceneAboveTheCoamingAndEachFaceAtItsSlot)
{
  const DefaultRun& run = default_run();
  ASSERT_EQ(run.failed, "");
  const Bmp& shot = run.shot;
  const acft_struct& a = pln[0];
  auto shown = [&](Px c) { return run.shown(c); };
  const Bmp& own = run.picture;

  // Above the coaming the windscreen lets the scene through: no texel
  // there is the panel picture's, lit or not.
  int opaque = 0, keyed = 0;
  for (int y = 430; y < 740; y += 10)
    for (int x = 5; x < 1024; x += 20) {
      const Px c = shot.at(x, y);
      opaque += near(c, shown(own.at(x, y)), 3) && near(c, shown({120, 160, 210}), 3);
      keyed += c.r == 255 && c.g == 0 && c.b == 255;
    }
  EXPECT_EQ(opaque, 0) << "the windscreen hides the scene";
  EXPECT_EQ(keyed, 0) << "the key colour reached the screen";
  // The scene is a picture, not one flat colour: the runway and ground
  // below the horizon differ from the sky above it.
  EXPECT_FALSE(near(shot.at(512, 440), shot.at(512, 700), 20)) << "ground and sky alike";

  // Every face of scale 1: points round its frame (the outermost ring of
  // texels, where no moving part is drawn) show the picture's texels of
  // the face, lit, where the slot puts it.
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
      off += !near(shot.at(x0 + u, y0 + v), shown(own.at(x0 + u, y0 + v)), 6);
    }
    EXPECT_EQ(off, 0) << "slot " << s << " code " << t << ": " << off << " of 16 frame texels differ from the face";
    faces++;
  }
  EXPECT_GE(faces, 20);
}

TEST(PanelProgram, AtRestTheAirspeedNeedleIsAtItsZeroAngleAndTheHsiCardAtTheRunwaysMagneticHeading)
{
  const DefaultRun& run = default_run();
  ASSERT_EQ(run.failed, "");

  // The airspeed dial: its needle and the maximum-speed needle, found
  // outside the speed drum's window.  Standing still, the needle is where
  // the dial's law puts no speed at all; the maximum speed at this low
  // field is the never-exceed speed, since the Mach limit is far faster.
  const int asi = slot_of(79);
  ASSERT_GE(asi, 0) << "the airliner has its airspeed dial";
  const dial::asi_law* law = dial::asi_law_of(79);
  ASSERT_NE(law, nullptr);
  const float zero = dial::asi_angle(*law, 0), vne = dial::asi_angle(*law, pln[0].Vne);
  const std::vector<needle_seen> seen = needles_over_face(run, asi, 34, 56, 40);
  ASSERT_EQ(seen.size(), 2u) << "two needles on the airspeed dial";
  const bool first = fabsf(angle_diff(seen[0].angle, zero)) < fabsf(angle_diff(seen[1].angle, zero));
  const needle_seen& speed = seen[first ? 0 : 1];
  const needle_seen& limit = seen[first ? 1 : 0];
  EXPECT_NEAR(angle_diff(speed.angle, zero), 0, 1.0)
      << "the airspeed needle at " << speed.angle << " (" << speed.pixels << " pixels), its zero at " << zero;
  EXPECT_NEAR(angle_diff(limit.angle, vne), 0, 1.5)
      << "the maximum-speed needle at " << limit.angle << " (" << limit.pixels << " pixels), "
      << pln[0].Vne << " kt at " << vne;

  // The glass HSI's card, drawn from the lit sheet at dusk, against the
  // runway's magnetic heading: true plus the variation where it lies, as
  // the variation table is signed.
  const int hsi = slot_of(121);
  ASSERT_GE(hsi, 0) << "the airliner has its HSI";
  float runway = NAN, lat = NAN, lon = NAN;
  ASSERT_TRUE(home_runway(&runway, &lat, &lon));
  const float variation = mag_var_at(lat, lon);
  float want = fmodf(runway + variation + 360, 360);
  Bmp sheet;
  ASSERT_TRUE(sheet.load(fs::path(AV_DATA_DIR) / "Resources/bitmaps/panel_test_linear_LIT.BMP"));
  const card_seen card = card_heading(run, sheet, hsi, 180.5f, 316.5f, 52, 28, 51);
  ASSERT_GT(card.pixels, 300) << "the card's warm marks are drawn";
  EXPECT_GT(card.ratio, 1.1) << "one turn of the card stands out (cover " << card.cover << ")";
  EXPECT_NEAR(angle_diff(card.heading, want), 0, 1.0)
      << "the card at " << card.heading << " (cover " << card.cover << ", " << card.pixels << " pixels), runway "
      << runway << " true, variation " << variation;
  EXPECT_GT(fabsf(variation), 1) << "a start where true and magnetic differ tells them apart";
  RecordProperty("airspeed_needle", std::to_string(speed.angle));
  RecordProperty("limit_needle", std::to_string(limit.angle));
  RecordProperty("card_heading", std::to_string(card.heading));
  RecordProperty("card_wanted", std::to_string(want));
  RecordProperty("card_cover", std::to_string(card.cover) + " over " + std::to_string(card.ratio));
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
      // The note is a file of its own, never written through a link into
      // the shipped picture.
      for (const auto& e : fs::directory_iterator(fs::path(AV_DATA_DIR) / "Aircraft/Heavy Metal/Airliner 400"))
        if (e.path().filename() != "Airliner-400_panel.BMP") fs::create_symlink(e.path(), plane / e.path().filename());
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
