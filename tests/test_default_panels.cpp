// The panels of the default data: every instrument type code has its face
// bitmap under the exact name of the panel's table, and each aircraft of
// the default fleet carries a layout of its own whose slots name faces of
// the stored size, sit below the coaming without covering each other, give
// the aircraft the instruments of its class and list per-engine
// instruments in engine order.  Every aircraft ships its own forward panel
// picture with a lit one, a hole in a bezel at each slot and its face
// painted in, and the aircraft build-up takes them; the stock pictures hold
// the holes of the editor's built-in layouts.  The dials print their marks
// where their needles point for each value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "INITPLN.h"
#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "P_GAUGES.h"
#include "P_INSTR.h"
#include "P_UPDATE.h"
#include "PLN_PROCS_panel.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

const std::string BMP = std::string(AV_DATA_DIR) + "Resources/bitmaps/";

// The last row of the panel below the coaming and the bezel round each hole.
const int kPanelTop = 404, kPanelBezel = 3;

uint32_t le(const std::string& s, size_t at, int n)
{
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; i--) v = v << 8 | (unsigned char)s[at + i];
  return v;
}

// The file of a face, in the exact case of the table (no case-blind
// fallback here: the writer must use the table's case).
fs::path face_file(int code)
{
  std::string rel = ins_path[code];
  std::replace(rel.begin(), rel.end(), ':', '/');
  return BMP + rel + ".BMP";
}

struct Face {
  int w = 0, h = 0, keys = 0;
  bool ok = false;
};

Face read_face(int code)
{
  Face f;
  const std::string s = slurp(face_file(code));
  if (s.size() < 54 || s[0] != 'B' || s[1] != 'M' || le(s, 28, 2) != 24) return f;
  f.w = (int)le(s, 18, 4);
  f.h = (int)le(s, 22, 4);
  const size_t row = (size_t)(3 * f.w + 3) / 4 * 4;
  if (f.w < 1 || f.h < 1 || s.size() != 54 + row * f.h) return f;
  for (int y = 0; y < f.h; y++)
    for (int x = 0; x < f.w; x++) {
      const size_t o = 54 + y * row + 3 * (size_t)x;
      f.keys += (unsigned char)s[o] == 255 && (unsigned char)s[o + 1] == 0 && (unsigned char)s[o + 2] == 255;
    }
  f.ok = true;
  return f;
}

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Codes whose slots take their engine from the slot order.
bool per_engine(int t) { return in(t, 47, 55) || in(t, 294, 321) || in(t, 324, 328) || in(t, 404, 410); }

struct Member {
  const char* path;
  std::vector<std::pair<int, int>> needs;   // a code of each range must be on the panel
  std::vector<std::pair<int, int>> never;   // no code of these ranges
};

const std::pair<int, int> kAirspeed{74, 88}, kAttitude{90, 93}, kAltimeter{94, 100}, kTurn{101, 102},
    kHeading{109, 121}, kClimb{122, 130}, kNavCom{215, 231}, kTransponder{239, 241}, kEngine{294, 328},
    kEngineLevers{47, 55}, kEcam{193, 205}, kAutopilot{242, 293}, kGlass{91, 93}, kVario{337, 337},
    kVarioTE{397, 397}, kHud{2, 2}, kWeapons{422, 433}, kTv{435, 435}, kRotor{322, 322},
    kThrusters{380, 385}, kRadioAlt{334, 336}, kNumbers{404, 410};

const Member kFleet[] = {
    {"Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf",
     {kAirspeed, kGlass, kAltimeter, {119, 121}, kEcam, {390, 390}, kAutopilot, kNavCom, kTransponder, kEngine,
      kEngineLevers},
     {}},
    {"Aircraft/Heavy Metal/Tanker/Tanker.acf", {kEcam, kAutopilot, kNavCom, kEngine}, {}},
    {"Aircraft/General Aviation/Trainer 152/Trainer.acf",
     {kAirspeed, kAttitude, kAltimeter, kTurn, kHeading, kClimb, kNavCom, kTransponder, kEngine, kEngineLevers},
     {kEcam}},
    {"Aircraft/General Aviation/Floatplane/Floatplane.acf",
     {kAirspeed, kAttitude, kAltimeter, kTurn, kHeading, kClimb, kNavCom, kTransponder, kEngine},
     {kEcam}},
    {"Aircraft/General Aviation/Twin Turboprop/Turboprop.acf",
     {kAirspeed, kAttitude, kAltimeter, kTurn, kHeading, kClimb, kNavCom, kTransponder, kEngine, kEngineLevers},
     {}},
    {"Aircraft/Gliders/Sailplane 15m/Sailplane.acf", {kAirspeed, kAltimeter, kVario, kVarioTE},
     {kEngine, kEngineLevers, kNumbers}},
    {"Aircraft/Fighters/Light Fighter/Fighter.acf", {kAirspeed, kHud, {40, 40}, kWeapons, kTv, kEngine}, {}},
    {"Aircraft/Mars/Mars Survey Plane/Mars Plane.acf", {kAirspeed, kAltimeter, kRadioAlt, kThrusters}, {}},
    {"Aircraft/Helicopters/Light Turbine/Helicopter.acf", {kRotor, kEcam, kAirspeed, kAltimeter, kEngine}, {}},
};

bool load(const Member& m, acft_struct& a)
{
  std::string p = std::string(AV_DATA_DIR) + m.path;
  std::replace(p.begin(), p.end(), '/', ':');
  char path[KL_STR];
  snprintf(path, sizeof path, "%s", p.c_str());
  if (!read_acf_struct(0, path)) return false;
  a = pln[0];
  return true;
}

}  // namespace

TEST(FleetPanels, EveryTypeCodeHasItsOwnFaceUnderTheTablesName)
{
  std::set<std::string> names;
  for (int t = 0; t < INS_TYPES; t++) {
    ASSERT_EQ(std::string(ins_path[t]).rfind("cockpit:", 0), 0u) << t;
    EXPECT_TRUE(names.insert(ins_path[t]).second) << t << " shares its name";
    const Face f = read_face(t);
    ASSERT_TRUE(f.ok) << t << ": " << face_file(t);
    EXPECT_EQ(f.keys, 0) << t << " is composed into the panel picture, which skips key texels";
  }
  // Nothing else is painted below "cockpit": a face under a name the
  // table does not hold would never be shown.
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(BMP + "cockpit"))
    if (e.is_regular_file() && e.path().extension() == ".BMP") files++;
  EXPECT_EQ(files, INS_TYPES);
}

TEST(FleetPanels, EachAircraftsLayoutNamesFacesOfItsSizeInPlaceAndInEngineOrder)
{
  KL_init_constants();
  for (const Member& m : kFleet) {
    SCOPED_TRACE(m.path);
    acft_struct a;
    ASSERT_TRUE(load(m, a));
    struct Rect { int slot; float x0, y0, x1, y1; };
    std::vector<Rect> rects;
    std::set<int> codes;
    for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
      const int t = a.ins_type[s];
      if (t == -1) continue;
      ASSERT_TRUE(in(t, 0, INS_TYPES - 1)) << "slot " << s;
      codes.insert(t);
      const Face f = read_face(t);
      ASSERT_TRUE(f.ok) << "slot " << s << " code " << t;
      EXPECT_EQ(a.ins_delx[s], (float)f.w) << "slot " << s << " code " << t;
      EXPECT_EQ(a.ins_dely[s], (float)f.h) << "slot " << s << " code " << t;
      ASSERT_GT(a.ins_size[s], 0) << "slot " << s;
      const float hw = a.ins_delx[s] * a.ins_size[s] / 2, hh = a.ins_dely[s] * a.ins_size[s] / 2;
      rects.push_back({s, a.ins_x[s] - hw, a.ins_y[s] - hh, a.ins_x[s] + hw, a.ins_y[s] + hh});
      // On the panel, its bezel below the coaming: above it the scene
      // shows through.
      EXPECT_GE(rects.back().x0, 0) << "slot " << s;
      EXPECT_LE(rects.back().x1, 1024) << "slot " << s;
      EXPECT_GE(rects.back().y0, 0) << "slot " << s;
      EXPECT_LE(rects.back().y1 + kPanelBezel, kPanelTop) << "slot " << s;
    }
    EXPECT_GE(rects.size(), 8u);
    for (size_t i = 0; i < rects.size(); i++)
      for (size_t j = i + 1; j < rects.size(); j++) {
        const Rect &p = rects[i], &q = rects[j];
        EXPECT_FALSE(p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1)
            << "slots " << p.slot << " and " << q.slot << " overlap";
      }
    for (auto [lo, hi] : m.needs) {
      bool found = false;
      for (int c : codes) found |= in(c, lo, hi);
      EXPECT_TRUE(found) << "no instrument of codes " << lo << ".." << hi;
    }
    for (auto [lo, hi] : m.never)
      for (int c : codes) EXPECT_FALSE(in(c, lo, hi)) << "code " << c << " on this panel";

    // Per-engine instruments: one slot per engine, listed in engine order,
    // which runs left to right as the engines sit on the aircraft, so each
    // gauge stands where its engine does.
    for (int e = 1; e < a.num_engines; e++) EXPECT_LT(a.Xarm[e - 1], a.Xarm[e]) << "engine " << e;
    for (int c : codes) {
      if (!per_engine(c)) continue;
      std::vector<float> xs;
      for (int s = 0; s < ACF_PANEL_SLOTS; s++)
        if (a.ins_type[s] == c) xs.push_back(a.ins_x[s]);
      EXPECT_EQ((int)xs.size(), a.num_engines) << "code " << c;
      for (size_t k = 1; k < xs.size(); k++) EXPECT_LT(xs[k - 1], xs[k]) << "code " << c << ", engine " << k;
    }
  }
}

namespace {

// A 24-bit picture of 1024 x 750, rows bottom first.
struct Pic {
  int w = 0, h = 0;
  std::string s;
  bool load(const std::string& path)
  {
    s = slurp(path);
    if (s.size() < 54) return false;
    w = (int)le(s, 18, 4);
    h = (int)le(s, 22, 4);
    return w == 1024 && h == 750 && s.size() == 54u + 1024u * 750u * 3u;   // rows of 1024 need no padding
  }
  int at(int x, int y, int k) const { return (unsigned char)s[54 + ((size_t)y * w + x) * 3 + (2 - k)]; }
  bool is(int x, int y, int r, int g, int b) const { return at(x, y, 0) == r && at(x, y, 1) == g && at(x, y, 2) == b; }
  bool key(int x, int y) const { return is(x, y, 255, 0, 255); }
};

// The dark ring of each hole's bezel, by day.
const int kBezel = kPanelBezel;
const int kRing[3] = {24, 25, 27};

struct SlotBox {
  int slot, x0, y0, x1, y1;   // x1, y1 one past the box
  bool holds(int x, int y, int grow = 0) const { return x >= x0 - grow && x < x1 + grow && y >= y0 - grow && y < y1 + grow; }
};

// Each occupied slot's box as the face covers it, display elements left
// out (they draw on the display they sit on and have no hole of their own).
std::vector<SlotBox> slot_boxes(const acft_struct& a)
{
  std::vector<SlotBox> out;
  for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
    const int t = a.ins_type[s];
    if (t < 0 || t == 166 || t == 168 || t == 169 || t == 173 || t == 174 || t == 176 || t == 177 || t == 178) continue;
    const int w = (int)(a.ins_delx[s] * a.ins_size[s]), h = (int)(a.ins_dely[s] * a.ins_size[s]);
    const int x0 = (int)(a.ins_x[s] - w * 0.5f), y0 = (int)(a.ins_y[s] - h * 0.5f);
    out.push_back({s, x0, y0, x0 + w, y0 + h});
  }
  return out;
}

// Every box lies over a hole of the picture: the bezel's dark ring runs
// round it wherever no neighbour's box covers it.  And no hole is left
// uncovered: every texel of a ring on the panel frames some box.
void expect_holes(const Pic& p, const std::vector<SlotBox>& boxes)
{
  auto in_a_box = [&](int x, int y) {
    for (const SlotBox& b : boxes)
      if (b.holds(x, y)) return true;
    return false;
  };
  auto ring = [&](int x, int y) { return p.is(x, y, kRing[0], kRing[1], kRing[2]); };
  for (const SlotBox& b : boxes) {
    int open = 0;
    for (int d = 1; d < kBezel; d++)
      for (int x = b.x0 - d; x < b.x1 + d; x++)
        for (int y = b.y0 - d; y < b.y1 + d; y++) {
          if (b.holds(x, y, d - 1) || x < 0 || x >= 1024 || y < 0 || y > kPanelTop || in_a_box(x, y)) continue;
          open += !ring(x, y);
        }
    EXPECT_EQ(open, 0) << "slot " << b.slot << ": no bezel round it";
  }
  int stray = 0;
  for (int y = 0; y <= kPanelTop; y++)
    for (int x = 0; x < 1024; x++) {
      if (!ring(x, y)) continue;
      bool framed = false;
      for (const SlotBox& b : boxes) framed |= b.holds(x, y, kBezel) && !b.holds(x, y);
      stray += !framed;
    }
  EXPECT_EQ(stray, 0) << "bezel texels with no instrument in them";
}

}  // namespace

TEST(FleetPanels, EveryAircraftShipsItsOwnPanelPictureWithAHoleAtEachSlotAndALitOne)
{
  KL_init_constants();
  for (const Member& m : kFleet) {
    SCOPED_TRACE(m.path);
    acft_struct a;
    ASSERT_TRUE(load(m, a));
    const std::string stem = std::string(AV_DATA_DIR) + std::string(m.path).substr(0, strlen(m.path) - 4);
    Pic day, night;
    ASSERT_TRUE(day.load(stem + "_panel.BMP"));
    ASSERT_TRUE(night.load(stem + "_panel_LIT.BMP"));
    // The windscreen lets the scene through in both; the panel below is lit
    // brighter in the night picture.
    int shut = 0, darker = 0;
    for (int y = 0; y < 750; y += 9)
      for (int x = 0; x < 1024; x += 13) {
        if (y > 420) {
          shut += !day.key(x, y) || !night.key(x, y);
          continue;
        }
        darker += day.at(x, y, 0) + day.at(x, y, 1) + day.at(x, y, 2) >=
                  night.at(x, y, 0) + night.at(x, y, 1) + night.at(x, y, 2);
      }
    EXPECT_EQ(shut, 0);
    EXPECT_EQ(darker, 0);

    const std::vector<SlotBox> boxes = slot_boxes(a);
    expect_holes(day, boxes);
    // Each face is painted into its hole: the face's top and bottom rows
    // are the picture's at scale 1.
    for (const SlotBox& b : boxes) {
      if (a.ins_size[b.slot] != 1) continue;
      const std::string f = slurp(face_file(a.ins_type[b.slot]));
      const int fw = (int)le(f, 18, 4), fh = (int)le(f, 22, 4), row = (3 * fw + 3) / 4 * 4;
      int off = 0;
      for (int u = 0; u < fw; u += 3)
        for (int v : {0, fh - 1})
          for (int k = 0; k < 3; k++)
            off += day.at(b.x0 + u, b.y0 + v, k) != (unsigned char)f[54 + (size_t)v * row + 3 * (size_t)u + (2 - k)];
      EXPECT_EQ(off, 0) << "slot " << b.slot << " code " << a.ins_type[b.slot];
    }
  }
}

TEST(FleetPanels, TheStockPicturesHoldAHoleAtEachSlotOfTheEditorsLayoutForTheirKind)
{
  // The editor's built-in layout of each cockpit kind, A to F in its order.
  const char* kinds[] = {"General", "Airliner", "Fighter", "Glider", "Helo", "Autogyro", "General_IFR", "Autogyro_Twin"};
  const int layout_of_kind[8] = {5, 3, 0, 5, 2, 5, 4, 5};
  for (int k = 0; k < 8; k++) {
    SCOPED_TRACE(kinds[k]);
    Pic p;
    ASSERT_TRUE(p.load(BMP + "panels/Panel_" + kinds[k] + ".BMP"));
    acft_struct a;
    memset(&a, 0, sizeof a);
    for (int s = 0; s < ACF_PANEL_SLOTS; s++) a.ins_type[s] = -1;
    const panel_layout& l = kPanelLayouts[layout_of_kind[k]];
    for (int i = 0; i < l.count; i++) {
      const Face f = read_face(l.entries[i].type);
      ASSERT_TRUE(f.ok);
      a.ins_type[i] = l.entries[i].type;
      a.ins_x[i] = l.entries[i].x, a.ins_y[i] = l.entries[i].y, a.ins_size[i] = l.entries[i].size;
      a.ins_delx[i] = (float)f.w, a.ins_dely[i] = (float)f.h;
    }
    std::vector<SlotBox> boxes = slot_boxes(a);
    // Slots on the glare shield above the coaming have no hole.
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const SlotBox& b) { return b.y0 > kPanelTop; }),
                boxes.end());
    expect_holes(p, boxes);
    // The holes are dark for the faces the loader composes into them.
    for (const SlotBox& b : boxes)
      EXPECT_TRUE(p.is((b.x0 + b.x1) / 2, std::min((b.y0 + b.y1) / 2, kPanelTop), 12, 12, 14)) << "slot " << b.slot;
  }
}

TEST(FleetPanels, TheBuildUpTakesAnOwnPictureAndItsLitOneComposingNothingOverThem)
{
  KL_init_constants();
  const Member& twin = kFleet[4];
  ASSERT_NE(std::string(twin.path).find("Turboprop"), std::string::npos);
  acft_struct a;
  ASSERT_TRUE(load(twin, a));
  const std::string stem = std::string(AV_DATA_DIR) + std::string(twin.path).substr(0, strlen(twin.path) - 4);
  Pic day, night;
  ASSERT_TRUE(day.load(stem + "_panel.BMP"));
  ASSERT_TRUE(night.load(stem + "_panel_LIT.BMP"));
  use_default_data_paths();
  pln[0] = a;
  std::string path = stem + ".acf";
  std::replace(path.begin(), path.end(), '/', ':');
  snprintf(set.plane_path[0], KL_STR, "%s", path.c_str());
  initpln_cockpit(0);
  EXPECT_EQ(set.view_bmp_avail[0], 1);
  EXPECT_EQ(set.view_bmp_avail[8], 1);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 100}, {290, 140}, {980, 370}, {512, 600}})
    for (int k = 0; k < 3; k++) {
      if (day.key(x, y)) {
        EXPECT_EQ(cockpit_array[0][((size_t)y * 1024 + x) * 4 + 3], 0) << x << "," << y;
        break;
      }
      EXPECT_EQ(cockpit_array[0][((size_t)y * 1024 + x) * 4 + k], day.at(x, y, k)) << x << "," << y;
      EXPECT_EQ(cockpit_array[8][((size_t)y * 1024 + x) * 4 + k], night.at(x, y, k)) << x << "," << y;
    }
}

namespace {

// The texel of a face at polar (deg clockwise from up, radius) about its
// centre, rows bottom first as the face is stored and the panel is drawn.
struct FacePixels {
  int w = 0, h = 0;
  std::string s;
  bool load(int code)
  {
    s = slurp(face_file(code));
    if (s.size() < 54) return false;
    w = (int)le(s, 18, 4);
    h = (int)le(s, 22, 4);
    return s.size() >= 54 + (size_t)((3 * w + 3) / 4 * 4) * h;
  }
  bool mark_at(int x, int y) const
  {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const size_t o = 54 + (size_t)y * ((3 * w + 3) / 4 * 4) + 3 * (size_t)x;
    // The marks are the brightest ink on a face, brighter than the legends.
    return (unsigned char)s[o] >= 220 && (unsigned char)s[o + 1] >= 220 && (unsigned char)s[o + 2] >= 220;
  }
  // A mark crosses the ring just inside the bezel at this angle.
  bool marked(float deg) const
  {
    const float cx = w / 2.0f, cy = h / 2.0f, r = w / 2.0f - 3, a = deg * (float)M_PI / 180;
    for (float rr = r - 4.5f; rr <= r - 2.5f; rr += 0.5f)
      for (float d : {0.0f, 0.5f}) {
        const float X = cx + sinf(a) * rr, Y = cy + cosf(a) * rr;
        if (mark_at((int)(X + d), (int)Y) || mark_at((int)X, (int)(Y + d))) return true;
      }
    return false;
  }
  int marks() const
  {
    int n = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) n += mark_at(x, y);
    return n;
  }
};

}  // namespace

TEST(FleetPanels, DialFacesPrintTheirMarksWhereTheirNeedlesPoint)
{
  KL_init_constants();
  struct Case {
    int code;
    float on, off;   // a value the face marks and one halfway between two marks
  };
  // Preset airspeed dials by the needle law the airspeed handler follows.
  for (const Case& c : {Case{74, 100, 105}, Case{76, 100, 105}, Case{76, 250, 255}, Case{79, 200, 205}}) {
    SCOPED_TRACE(c.code);
    FacePixels f;
    ASSERT_TRUE(f.load(c.code));
    ins_type = c.code;
    EXPECT_TRUE(f.marked(a_of_v(c.on))) << c.on << " kt at " << a_of_v(c.on);
    EXPECT_FALSE(f.marked(a_of_v(c.off))) << c.off << " kt at " << a_of_v(c.off);
  }
  // Vertical-speed dials by the vertical-speed needle's law, from its rest
  // at 9 o'clock: the linear one marks every 100 ft/min, the wide one with
  // its compressed top every 500.
  for (const Case& c : {Case{122, 500, 550}, Case{122, -1500, -1450}, Case{126, 2000, 1750}, Case{126, -4000, -4250}}) {
    SCOPED_TRACE(c.code);
    FacePixels f;
    ASSERT_TRUE(f.load(c.code));
    EXPECT_TRUE(f.marked(vvi_needle_angle(c.code, c.on) - 90)) << c.on << " ft/min";
    EXPECT_FALSE(f.marked(vvi_needle_angle(c.code, c.off) - 90)) << c.off << " ft/min";
  }
  // The altimeter's long needle turns once in 1000 ft: 500 ft straight
  // down, a mark every 20 ft.
  FacePixels alt;
  ASSERT_TRUE(alt.load(97));
  for (float ft : {0.0f, 200.0f, 500.0f, 860.0f}) EXPECT_TRUE(alt.marked(ft * 0.36f)) << ft << " ft";
  for (float ft : {510.0f, 870.0f}) EXPECT_FALSE(alt.marked(ft * 0.36f)) << ft << " ft";
  // The turn needle deflects 8.696 x 0.6333 degrees per degree a second
  // of yaw: the rate-one turn of 3 degrees a second at 16.5 degrees each
  // side of level; the turn coordinator's wings rest at 3 and 9 o'clock.
  FacePixels turn, coord;
  ASSERT_TRUE(turn.load(102));
  ASSERT_TRUE(coord.load(101));
  for (float a : {-16.52f, 0.0f, 16.52f}) {
    EXPECT_TRUE(turn.marked(a)) << a;
    EXPECT_TRUE(coord.marked(90 + a)) << a;
    EXPECT_TRUE(coord.marked(270 + a)) << a;
  }
  EXPECT_FALSE(turn.marked(8));
  EXPECT_FALSE(turn.marked(30));
  // Dials whose scale the panel draws live print no marks of their own.
  for (int code : {80, 294, 298, 440}) {
    FacePixels f;
    ASSERT_TRUE(f.load(code));
    EXPECT_EQ(f.marks(), 0) << code;
  }
}
