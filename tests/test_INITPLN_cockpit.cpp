// The user's cockpit images, panel equipment and sounds: an aircraft's own
// panel image, the stock panel with the instruments composed onto it, the
// switch flags and lever centres from the layout, the kept frame origin, the
// engine sounds by craft and engine kind, the aircraft's own sounds and a
// missing sound file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "INITPLN.h"
#include "KL_BITMAP.h"
#include "KL_GRAPH.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "P_UPDATE.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

struct fatal_alert : std::runtime_error {
  fatal_alert() : std::runtime_error("fatal alert") {}
};
void throw_fatal() { throw fatal_alert(); }

struct RGB {
  unsigned char r, g, b;
};
const RGB kMagenta = {255, 0, 255};

// A 24-bit bottom-up BMP of w x h whose texel (x, y) (y up) is paint(x, y).
void write_bmp(const fs::path& p, int w, int h, const std::function<RGB(int, int)>& paint)
{
  const int row = (w * 3 + 3) / 4 * 4;
  std::string b(54 + (size_t)row * h, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; k++) b[at + k] = (char)((v >> (8 * k)) & 0xff);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, (uint32_t)b.size());
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)w);
  put32(22, (uint32_t)h);
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const RGB c = paint(x, y);
      char* q = &b[54 + (size_t)y * row + (size_t)x * 3];
      q[0] = (char)c.b;
      q[1] = (char)c.g;
      q[2] = (char)c.r;
    }
  spit(p, b);
}

// Texel (x, y) of a 24-bit bottom-up BMP file, read straight from its bytes.
RGB bmp_texel(const fs::path& p, int x, int y)
{
  const std::string b = slurp(p);
  const int w = at_offset<int32_t>(b, 18);
  const int off = at_offset<int32_t>(b, 10);
  const int row = (w * 3 + 3) / 4 * 4;
  const unsigned char* q = (const unsigned char*)b.data() + off + (size_t)y * row + (size_t)x * 3;
  return {q[2], q[1], q[0]};
}

// Texel (x, y) of cockpit image v: rows of 1024 texels of r, g, b, a, y up.
RGB image_texel(int v, int x, int y)
{
  const unsigned char* q = cockpit_array[v] + ((size_t)y * 1024 + x) * 4;
  return {q[0], q[1], q[2]};
}

void expect_texel(int v, int x, int y, RGB want, const char* what)
{
  const RGB got = image_texel(v, x, y);
  EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
      << what << " at (" << x << ", " << y << "): " << (int)got.r << "," << (int)got.g << "," << (int)got.b
      << " want " << (int)want.r << "," << (int)want.g << "," << (int)want.b;
}

class Cockpit : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() /
          ("cockpit_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    make_data_folder(dir);
    KL_init_constants();
    memset(pln, 0, sizeof pln);
    memset(&set, 0, sizeof set);
    memset(ins_path, 0, sizeof ins_path);
    snprintf(app_path, sizeof app_path, "%s/", dir.c_str());
    MACIBM_set_folder_paths();
    snprintf(set.plane_name[0], KL_STR, "Plane.acf");
    snprintf(set.plane_path[0], KL_STR, "%s", (dir / "Own" / "Plane.acf").c_str());
    fs::create_directories(dir / "Own");
    for (int i = 0; i < ACF_PANEL_SLOTS; i++) pln[0].ins_type[i] = -1;
    pln[0].num_engines = 2;
    MACIBM_fatal_trap = throw_fatal;
    xer = fopen((dir / "Error.out").c_str(), "w");
    ASSERT_NE(xer, nullptr);
  }
  void TearDown() override
  {
    MACIBM_fatal_trap = nullptr;
    to_array = 0;   // a fatal alert unwound out of a drawing
    memset(ins_path, 0, sizeof ins_path);
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  std::string error_out()
  {
    fflush(xer);
    return slurp(dir / "Error.out");
  }
  void slot(int i, int type, float x, float y, float w = 40, float h = 20, float size = 1)
  {
    acft_struct& a = pln[0];
    a.ins_type[i] = type;
    a.ins_x[i] = x;
    a.ins_y[i] = y;
    a.ins_delx[i] = w;
    a.ins_dely[i] = h;
    a.ins_size[i] = size;
  }
  // An instrument face below the bitmaps folder, named in the bitmap table.
  void face(int type, const char* name, int w, int h, const std::function<RGB(int, int)>& paint)
  {
    write_bmp(fs::path(dir) / "Resources" / "bitmaps" / "cockpit" / "test" / (std::string(name) + ".BMP"), w, h,
              paint);
    snprintf(ins_path[type], KL_STR, "cockpit:test:%s", name);
  }
};

// The bitmaps folder is the shared data tree's: faces go into a folder of
// this test's own that shadows it.
class CockpitFaces : public Cockpit {
 protected:
  void SetUp() override
  {
    Cockpit::SetUp();
    // A private bitmaps folder: the stock panels linked from the data tree,
    // the test faces written beside them.
    fs::path res = dir / "Resources";
    fs::remove(res);
    fs::create_directories(res / "bitmaps");
    fs::create_directory_symlink(fs::path(AV_DATA_DIR) / "Resources" / "bitmaps" / "panels",
                                 res / "bitmaps" / "panels");
  }
};

TEST_F(Cockpit, AnOwnPanelImageIsTheForwardViewAndTheLayoutStillCounts)
{
  const RGB own = {30, 60, 90};
  write_bmp(dir / "Own" / "Plane_panel.BMP", 1024, 750, [&](int x, int y) {
    return (x == 700 && y == 400) ? RGB{250, 251, 252} : own;
  });
  slot(3, 29, 300, 50);
  slot(7, 47, 100, 40);
  slot(8, 47, 140, 40);
  slot(9, 166, 512, 300);
  // A face that would be drawn onto a stock panel, but not onto this one.
  snprintf(ins_path[11], KL_STR, "cockpit:none:not there");
  slot(12, 11, 500, 200);
  initpln_cockpit(0);
  EXPECT_EQ(set.view_bmp_avail[0], 1);
  for (int v = 1; v < COCKPIT_IMAGES; v++) EXPECT_EQ(set.view_bmp_avail[v], 0) << v;
  expect_texel(0, 500, 200, own, "under the instrument slot");
  expect_texel(0, 700, 400, {250, 251, 252}, "the marked texel");
  expect_texel(0, 10, 749, own, "top row");
  expect_texel(0, 10, 760, {0, 0, 0}, "beyond the 750 rows");
  EXPECT_EQ(set.battery_EQ, 1);
  EXPECT_FLOAT_EQ(con.thro_x_ctr, 120);
  EXPECT_EQ(error_out(), "");
}

TEST_F(Cockpit, EveryViewTakesItsOwnImageWhenThereIsOne)
{
  const char* const suffix[COCKPIT_IMAGES] = {"_panel",    "_panel_RF", "_panel_R", "_panel_RB", "_panel_B",
                                              "_panel_LB", "_panel_L",  "_panel_LF", "_panel_LIT"};
  for (int v : {2, 5, 8})
    write_bmp(dir / "Own" / (std::string("Plane") + suffix[v] + ".BMP"), 1024, 750,
              [&](int, int) { return RGB{(unsigned char)(20 * v), 7, (unsigned char)(200 - v)}; });
  pln[0].cockpit_type = 1;
  initpln_cockpit(0);
  for (int v = 0; v < COCKPIT_IMAGES; v++) {
    const int own = v == 2 || v == 5 || v == 8;
    EXPECT_EQ(set.view_bmp_avail[v], own) << v;
    if (own) expect_texel(v, 333, 444, {(unsigned char)(20 * v), 7, (unsigned char)(200 - v)}, suffix[v]);
  }
  // The forward view fell back to the stock airliner panel.
  const RGB stock = bmp_texel(fs::path(AV_DATA_DIR) / "Resources/bitmaps/panels/Panel_Airliner.BMP", 900, 100);
  expect_texel(0, 900, 100, stock, "stock panel");
}

// Views without an image of their own are the same for every aircraft;
// the next aircraft's images replace them, and an aircraft without them
// again gets exactly the empty views back.
TEST_F(Cockpit, ViewImagesFollowEachAircraftInTurn)
{
  pln[0].cockpit_type = 1;
  initpln_cockpit(0);
  ASSERT_EQ(set.view_bmp_avail[3], 0);
  std::vector<unsigned char> empty(cockpit_array[3], cockpit_array[3] + COCKPIT_BYTES);
  for (int v = 1; v < COCKPIT_IMAGES; v++)
    EXPECT_EQ(memcmp(cockpit_array[v], empty.data(), COCKPIT_BYTES), 0) << v;

  // Another aircraft (same folder, other name) with an image for view 3.
  snprintf(set.plane_path[0], KL_STR, "%s", (dir / "Own" / "Other.acf").c_str());
  write_bmp(dir / "Own" / "Other_panel_RB.BMP", 1024, 750, [](int, int) { return RGB{11, 22, 33}; });
  initpln_cockpit(0);
  EXPECT_EQ(set.view_bmp_avail[3], 1);
  expect_texel(3, 333, 444, {11, 22, 33}, "the other aircraft's view");

  // Back to the first: view 3 is empty again, the others stay so.
  snprintf(set.plane_path[0], KL_STR, "%s", (dir / "Own" / "Plane.acf").c_str());
  initpln_cockpit(0);
  for (int v = 1; v < COCKPIT_IMAGES; v++) {
    EXPECT_EQ(set.view_bmp_avail[v], 0) << v;
    EXPECT_EQ(memcmp(cockpit_array[v], empty.data(), COCKPIT_BYTES), 0) << v;
  }
}

TEST_F(CockpitFaces, TheStockPanelGetsTheFacesInSlotOrder)
{
  pln[0].cockpit_type = 4;
  const RGB red = {200, 10, 10}, green = {10, 190, 20};
  face(7, "red", 40, 20, [&](int, int) { return red; });
  // Its left half is the key colour, which leaves what lies below visible.
  face(8, "green", 40, 20, [&](int x, int) { return x < 20 ? kMagenta : green; });
  face(166, "display", 40, 20, [&](int, int) { return RGB{1, 2, 3}; });
  face(9, "big", 10, 10, [&](int, int) { return RGB{90, 90, 250}; });
  slot(2, 7, 200, 150);            // x 180..219, y 140..159
  slot(5, 8, 210, 150);            // x 190..229, its face from x 210
  slot(6, 166, 600, 150);          // an electronic display: never composed
  slot(9, 9, 400, 300, 10, 10, 2); // twice its size: x 390..409, y 290..309
  mnw.win_x = 12.7f;
  mnw.win_y = 30.2f;
  initpln_cockpit(0);
  EXPECT_EQ(set.view_bmp_avail[0], 0);
  const fs::path helo = fs::path(AV_DATA_DIR) / "Resources/bitmaps/panels/Panel_Helo.BMP";
  expect_texel(0, 185, 145, red, "first face alone");
  expect_texel(0, 205, 145, red, "first face under the second's key");
  expect_texel(0, 215, 155, green, "second face over the first");
  expect_texel(0, 228, 141, green, "second face alone");
  expect_texel(0, 179, 150, bmp_texel(helo, 179, 150), "left of the faces");
  expect_texel(0, 231, 150, bmp_texel(helo, 231, 150), "right of the faces");
  expect_texel(0, 200, 139, bmp_texel(helo, 200, 139), "below the faces");
  expect_texel(0, 600, 150, bmp_texel(helo, 600, 150), "the display slot");
  expect_texel(0, 391, 291, {90, 90, 250}, "scaled face, low corner");
  expect_texel(0, 408, 308, {90, 90, 250}, "scaled face, high corner");
  expect_texel(0, 411, 300, bmp_texel(helo, 411, 300), "beyond the scaled face");
  // The frame origin comes back in whole units, and the faces were placed
  // from 0, not from it.
  EXPECT_EQ(mnw.win_x, 12.0f);
  EXPECT_EQ(mnw.win_y, 30.0f);
  EXPECT_EQ(error_out(), "");
}

TEST_F(CockpitFaces, AMissingFaceEndsTheProgram)
{
  pln[0].cockpit_type = 0;
  snprintf(ins_path[20], KL_STR, "cockpit:test:gone");
  slot(4, 20, 300, 300);
  EXPECT_THROW(initpln_cockpit(0), fatal_alert);
  EXPECT_EQ(error_out().substr(0, 19), "Can't open bitmap!\n");
}

// How often `what` occurs in `text`.
int count_of(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

TEST_F(CockpitFaces, ADamagedFaceIsNamedOnceAndTheStockPanelShowsInItsPlace)
{
  pln[0].cockpit_type = 4;
  const RGB red = {200, 10, 10};
  face(7, "red", 40, 20, [&](int, int) { return red; });
  face(8, "cut", 40, 20, [&](int, int) { return RGB{10, 190, 20}; });
  // Cut short inside its pixel rows, as an interrupted copy leaves it.
  const fs::path cut = dir / "Resources/bitmaps/cockpit/test/cut.BMP";
  fs::resize_file(cut, 54 + 40 * 3 * 7 + 5);
  slot(2, 7, 200, 150);
  slot(3, 8, 400, 150);
  ASSERT_NO_THROW(initpln_cockpit(0));
  const fs::path helo = fs::path(AV_DATA_DIR) / "Resources/bitmaps/panels/Panel_Helo.BMP";
  expect_texel(0, 185, 145, red, "the sound face");
  expect_texel(0, 400, 150, bmp_texel(helo, 400, 150), "the stock panel where the damaged face would be");
  expect_texel(0, 385, 145, bmp_texel(helo, 385, 145), "the stock panel where the damaged face would be");
  const std::string e = error_out();
  EXPECT_EQ(count_of(e, "cockpit:test:cut"), 1) << e;
  EXPECT_EQ(count_of(e, "cockpit:test:red"), 0) << e;
}

TEST_F(CockpitFaces, AnOwnPanelPictureThatIsNoBitmapIsNamedAndTheStockPanelTakesItsFaces)
{
  pln[0].cockpit_type = 4;
  const RGB red = {200, 10, 10};
  face(7, "red", 40, 20, [&](int, int) { return red; });
  slot(2, 7, 200, 150);
  spit(dir / "Own" / "Plane_panel.BMP", "This is a note, not a picture.\n");
  ASSERT_NO_THROW(initpln_cockpit(0));
  EXPECT_EQ(set.view_bmp_avail[0], 0);
  const fs::path helo = fs::path(AV_DATA_DIR) / "Resources/bitmaps/panels/Panel_Helo.BMP";
  expect_texel(0, 185, 145, red, "the face on the stock panel");
  expect_texel(0, 600, 150, bmp_texel(helo, 600, 150), "the stock panel");
  const std::string e = error_out();
  EXPECT_EQ(count_of(e, "Plane_panel"), 1) << e;
  EXPECT_NE(e.find("stock panel"), std::string::npos) << e;
}

TEST_F(Cockpit, PanelSlotsSetTheSwitchesAndCentreTheLevers)
{
  struct Slot {
    int type;
    float x;
  };
  struct Case {
    const char* what;
    int engines;
    std::vector<Slot> slots;
    int flags[6];   // auto-feather, battery, avionics, generator, inverter, fuel pump
    float levers[5];   // throttle, propeller, mixture, heat, cowl
  };
  const std::vector<Case> cases = {
      {"twin throttles", 2, {{47, 100}, {47, 140}}, {0, 0, 0, 0, 0, 0}, {120, 0, 0, 0, 0}},
      {"one throttle slot on a twin", 2, {{48, 140}}, {0, 0, 0, 0, 0, 0}, {70, 0, 0, 0, 0}},
      {"every lever of a single", 1,
       {{49, 310}, {51, 330}, {53, 350}, {55, 370}},
       {0, 0, 0, 0, 0, 0}, {0, 310, 330, 350, 370}},
      {"the second codes of each group", 4,
       {{50, 400}, {50, 440}, {52, 520}, {54, 600}, {48, 20}},
       {0, 0, 0, 0, 0, 0}, {5, 210, 130, 150, 0}},
      {"every switch", 3, {{6, 1}, {29, 2}, {30, 3}, {31, 4}, {32, 5}, {33, 6}}, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}},
      {"an electronic display looks like nothing", 2, {{168, 500}, {178, 10}}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {"levers without engines stay put", 0, {{47, 300}, {31, 9}}, {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < ACF_PANEL_SLOTS; i++) pln[0].ins_type[i] = -1;
    // What the aircraft before left behind is cleared first.
    set.auto_fea_EQ = set.battery_EQ = set.avionics_EQ = set.generator_EQ = set.inverter_EQ = set.fuelpump_EQ = 1;
    con.thro_x_ctr = con.prop_x_ctr = con.mixt_x_ctr = con.heat_x_ctr = con.cowl_x_ctr = 33;
    pln[0].num_engines = c.engines;
    pln[0].cockpit_type = 0;
    for (size_t k = 0; k < c.slots.size(); k++) slot(20 + 3 * (int)k, c.slots[k].type, c.slots[k].x, 100);
    initpln_cockpit(0);
    const int flags[6] = {set.auto_fea_EQ, set.battery_EQ, set.avionics_EQ, set.generator_EQ, set.inverter_EQ,
                          set.fuelpump_EQ};
    const float levers[5] = {con.thro_x_ctr, con.prop_x_ctr, con.mixt_x_ctr, con.heat_x_ctr, con.cowl_x_ctr};
    for (int k = 0; k < 6; k++) EXPECT_EQ(flags[k], c.flags[k]) << c.what << " flag " << k;
    for (int k = 0; k < 5; k++) EXPECT_FLOAT_EQ(levers[k], c.levers[k]) << c.what << " lever " << k;
  }
}

TEST_F(Cockpit, AnotherSlotLeavesImagesFlagsAndOriginAlone)
{
  memset(cockpit_array[0], 77, 4096);
  set.battery_EQ = 1;
  con.thro_x_ctr = 55;
  mnw.win_x = 12.7f;
  pln[3] = pln[0];
  pln[3].ins_type[0] = 47;
  initpln_cockpit(3);
  initpln_sounds(3);
  EXPECT_EQ(cockpit_array[0][100], 77);
  EXPECT_EQ(set.battery_EQ, 1);
  EXPECT_EQ(con.thro_x_ctr, 55);
  EXPECT_EQ(mnw.win_x, 12.7f);
}

// ---------------------------------------------------------------------------
// Sounds, on the silent device
// ---------------------------------------------------------------------------

class Sounds : public Cockpit {
 protected:
  void SetUp() override
  {
    Cockpit::SetUp();
    mnw.sound_avail = init_sound();
    mnw.sound_on = 1;
    con.view_is_external = 0;
    ASSERT_EQ(mnw.sound_avail, 1) << "the null sound driver opens as a device";
  }
  void TearDown() override
  {
    dispose_sound();
    Cockpit::TearDown();
  }
  std::string name_in(int slot)
  {
    const std::string f = sound_file_of(slot);
    const size_t cut = f.find_last_of("/:");
    return cut == std::string::npos ? f : f.substr(cut + 1);
  }
};

TEST_F(Sounds, EngineSoundsFollowTheCraftAndEngineKinds)
{
  struct Case {
    const char* what;
    int ac_type, engines;
    std::vector<int> kinds;
    std::vector<const char*> names;   // slots 0.., "" for a slot left unfilled
  };
  const std::vector<Case> cases = {
      {"helicopter with two turbines", 1, 2, {2, 2}, {"eng_HTRB.wav", ""}},
      {"helicopter piston", 1, 1, {1}, {"eng_HRCP.wav", ""}},
      {"helicopter with a jet", 1, 1, {5}, {"eng_HTRB.wav"}},
      {"gyrocopter with two pistons", 2, 2, {0, 0}, {"eng_RCP.wav", "eng_GYR.wav", ""}},
      {"gyrocopter of kind 8", 2, 1, {3, 8}, {"eng_TRB.wav", "eng_JET.wav", ""}},
      {"four jets", 0, 4, {4, 4, 5, 4}, {"eng_JET.wav", "eng_JET.wav", "eng_JET.wav", "eng_JET.wav", ""}},
      {"mixed aeroplane", 0, 3, {1, 3, 7}, {"eng_RCP.wav", "eng_TRB.wav", "eng_ROC.wav", ""}},
      {"rocket and kind 8", 0, 2, {6, 8}, {"eng_ROC.wav", "eng_JET.wav", ""}},
      {"glider", 0, 0, {}, {"", ""}},
  };
  const char* const fixed[8] = {"revt.wav", "rumb.wav", "wind.wav", "rain.wav", "thun.wav", "stal.wav",
                                "eng_STRT.wav", "flap.wav"};
  for (const Case& c : cases) {
    init_sound();   // every slot empty again
    pln[0].ac_type = c.ac_type;
    pln[0].num_engines = c.engines;
    for (int e = 0; e < 8; e++) pln[0].en_type[e] = e < (int)c.kinds.size() ? c.kinds[e] : 0;
    initpln_sounds(0);
    for (size_t s = 0; s < c.names.size(); s++) EXPECT_EQ(name_in((int)s), c.names[s]) << c.what << " slot " << s;
    for (int b = 8; b < 16; b++) EXPECT_EQ(name_in(b), fixed[b - 8]) << c.what;
    EXPECT_EQ(name_in(31), "1000ft.wav");
    EXPECT_EQ(name_in(41), "10ft.wav");
    EXPECT_EQ(name_in(44), "tcas.wav");
    EXPECT_EQ(name_in(45), "");
    // The engines, rumble and wind loop again; rain waits for rain.
    for (int s = 0; s < 8; s++) EXPECT_EQ(buffer_playing[s], s < (int)c.names.size() && c.names[s][0] ? 1 : 0) << c.what;
  }
  EXPECT_EQ(error_out(), "");
}

TEST_F(Sounds, TheAircraftsOwnSoundsComeFirst)
{
  const fs::path defaults = fs::path(AV_DATA_DIR) / "Resources" / "sounds";
  fs::create_directories(dir / "Own" / "sounds");
  fs::copy_file(defaults / "eng_JET.wav", dir / "Own" / "sounds" / "Plane engn2.wav");
  fs::copy_file(defaults / "thun.wav", dir / "Own" / "sounds" / "Plane wind.wav");
  // Named after the engine kind, not the slot: not an own sound.
  fs::copy_file(defaults / "thun.wav", dir / "Own" / "sounds" / "Plane eng_RCP.wav");
  pln[0].ac_type = 0;
  pln[0].num_engines = 2;
  pln[0].en_type[0] = pln[0].en_type[1] = 1;
  initpln_sounds(0);
  const std::string own = (dir / "Own" / "sounds").string() + "/Plane ";
  EXPECT_EQ(sound_file_of(1), own + "engn2.wav");
  EXPECT_EQ(sound_file_of(10), own + "wind.wav");
  EXPECT_EQ(sound_file_of(0), (dir / "Resources" / "sounds" / "eng_RCP.wav").string());
  EXPECT_EQ(name_in(9), "rumb.wav");
}

TEST_F(Sounds, AMissingSoundFileEndsTheProgramNamingIt)
{
  // A program folder whose sounds lack the gear sound.
  const fs::path built = fs::path(AV_DATA_DIR) / "Resources" / "sounds";
  const fs::path mine = dir / "sounds" / "";
  fs::create_directories(mine);
  for (const auto& e : fs::directory_iterator(built))
    if (e.path().filename() != "gear.wav") fs::create_symlink(e.path(), mine / e.path().filename());
  snprintf(wav_path, KL_STR, "%s", mine.c_str());
  pln[0].num_engines = 1;
  EXPECT_THROW(initpln_sounds(0), fatal_alert);
  EXPECT_EQ(error_out(), "Cannot open a certain sound file!\n" + mine.string() + "gear.wav\n\n\n");
  EXPECT_EQ(name_in(17), "clim.wav");   // everything before it loaded
}

}  // namespace
