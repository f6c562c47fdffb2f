// The aircraft editor's instrument panel in a real window: the built-in
// default panels (choice, content, fit on their panel pictures), the panel
// editor's pick, drag, delete, preview and palette, its bitmap browser, the
// panel import from another aircraft file, and the range and read-out
// windows of round instruments and digital read-outs.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <vector>
#include <sys/wait.h>

#include "KL_BIG_FUN.h"
#include "KL_BTN.h"
#include "KL_EDIT.h"
#include "KL_GRAPH.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "P_UPDATE.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

std::string g_root;

class PanelEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    char tmpl[] = "/tmp/av_airwright_panel_XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    g_root = made;
    make_data_folder(g_root + "/data");
    plat_opt.data_dir = g_root + "/data";
    plat_opt.prefs_dir = g_root;
    plat_opt.frames = 1L << 40;   // unattended: no question waits for a person
    MACIBM_program = PROG_AIRWRIGHT;
    MACIBM_init();
    pln_load_instruments();
  }
  void TearDown() override
  {
    MACIBM_finishup();
    fs::remove_all(g_root);
  }
};

::testing::Environment* const panel_environment = ::testing::AddGlobalTestEnvironment(new PanelEnvironment);

uint32_t le(const std::string& s, size_t at, int n)
{
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; i--) v = v << 8 | (unsigned char)s[at + i];
  return v;
}

// A 24-bit picture of the built tree, bottom row first.
struct Picture {
  int w = 0, h = 0;
  std::string s;
  bool load(const std::string& rel)
  {
    s = slurp(std::string(AV_DATA_DIR) + "Resources/bitmaps/" + rel + ".BMP");
    if (s.size() < 54 || le(s, 28, 2) != 24) return false;
    w = (int)le(s, 18, 4), h = (int)le(s, 22, 4);
    return s.size() >= 54 + (size_t)(3 * w + 3) / 4 * 4 * h;
  }
  // Channel k (0 red, 1 green, 2 blue) of the texel at (x, y).
  int at(int x, int y, int k) const
  {
    const size_t row = (size_t)(3 * w + 3) / 4 * 4;
    return (unsigned char)s[54 + (size_t)y * row + 3 * (size_t)x + (2 - k)];
  }
  bool key(int x, int y) const { return at(x, y, 0) == 255 && at(x, y, 1) == 0 && at(x, y, 2) == 255; }
};

std::string face_name(int t)
{
  std::string n = ins_path[t];
  std::replace(n.begin(), n.end(), ':', '/');
  return n;
}

// Numbers the widgets showed in the last frame, with their format.
struct shown_number { float x, y, value; int digits, decimals; };
std::vector<shown_number> g_numbers;
void rec_number(int, float x, float y, float value, int digits, int decimals, int, int)
{
  g_numbers.push_back({x, y, value, digits, decimals});
}

class AirwrightPanel : public ::testing::Test {
 protected:
  void SetUp() override
  {
    BTN_trace = {};
    BTN_trace.number = rec_number;
    setup_base_acf();
    pset.acf_mod = pset.wpn_mod = 0;
    pset.show_panel = 1;
    pset.interface_x = 512, pset.interface_y = 384;
    pset.ins_sel = 0;
    pwin.sel_dragging = pwin.int_dragging = 0;
    pwin.ins_ind_glo = pwin.ins_ind_loc = 0;
    pwin.ins_ref_path[0] = pwin.ins_wrk_path[0] = 0;
    release();
    mnw.prd = 0.05f;
  }
  void TearDown() override
  {
    BTN_trace = {};
    release();
    MACIBM_startwind(0, "test over");
  }
  static void release()
  {
    mnw.mouse_clicked = mnw.now_dragging = mnw.delay_dragging = 0;
    mnw.mx = mnw.my = -1000;
  }
  // One frame of the open window with the mouse at (x, y): pressed this
  // frame (click), held (held), or held past the drag delay (late).
  static void frame(float x, float y, bool click, bool held, bool late)
  {
    g_numbers.clear();
    mnw.mx = x, mnw.my = y;
    mnw.mouse_clicked = click ? 1 : 0;
    mnw.now_dragging = held ? 1 : 0;
    mnw.delay_dragging = late ? 1 : 0;
    OGL_plot_background();
    pln_update();
  }
  static void idle() { frame(-1000, -1000, false, false, false); }
  static void press(float x, float y) { frame(x, y, true, true, false); }
  static void hold(float x, float y) { frame(x, y, false, true, false); }
  static void drag_to(float x, float y) { frame(x, y, false, true, true); }
  static void let_go(float x, float y) { frame(x, y, false, false, false); }
  static void click(float x, float y)
  {
    press(x, y);
    let_go(x, y);
  }
  static void empty_panel()
  {
    for (int i = 0; i < ACF_PANEL_SLOTS; i++) pln[0].ins_type[i] = -1;
  }
  static void put(int slot, int type, float x, float y)
  {
    pln[0].ins_type[slot] = type, pln[0].ins_x[slot] = x, pln[0].ins_y[slot] = y, pln[0].ins_size[slot] = 1;
  }
  static int used()
  {
    int n = 0;
    for (int i = 0; i < ACF_PANEL_SLOTS; i++) n += pln[0].ins_type[i] != -1;
    return n;
  }
};

std::vector<unsigned char> pixels(int x, int y, int w, int h)
{
  std::vector<unsigned char> px((size_t)w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// (cockpit type, engine type) giving each built-in panel.
struct choice { int cockpit, engine; char layout; };
const choice kChoices[] = {
    {2, 4, 'A'}, {2, 0, 'A'}, {2, 6, 'B'}, {4, 6, 'C'}, {4, 2, 'C'}, {1, 2, 'D'}, {1, 6, 'D'},
    {0, 2, 'E'}, {3, 2, 'E'}, {7, 2, 'E'}, {3, 0, 'F'}, {0, 4, 'F'}, {6, 6, 'F'}, {5, 1, 'F'},
};

// Per panel: its size and its first instrument.
struct panel_head { int count, type; float x, y; };
const std::map<char, panel_head> kHeads = {
    {'A', {63, 0, 512, 440}}, {'B', {68, 206, 192, 329}}, {'C', {23, 0, 47, 437}},
    {'D', {82, 165, 186, 155}}, {'E', {66, 0, 512, 417}}, {'F', {39, 0, 290, 364}},
};

}  // namespace

// ---------------------------------------------------------------------------
// Default panels
// ---------------------------------------------------------------------------

TEST_F(AirwrightPanel, TheCockpitAndFirstEngineChooseThePanel)
{
  for (const choice& c : kChoices) {
    SCOPED_TRACE(std::string("cockpit ") + std::to_string(c.cockpit) + ", engine " + std::to_string(c.engine));
    EXPECT_EQ(pln_default_layout(c.cockpit, c.engine), c.layout - 'A');
    acft_struct& a = pln[0];
    a.cockpit_type = c.cockpit;
    a.en_type[0] = c.engine;
    a.en_type[1] = c.engine == 6 ? 0 : 6;   // only the first engine counts
    set_default_instruments();
    const panel_head& h = kHeads.at(c.layout);
    EXPECT_EQ(used(), h.count);
    EXPECT_EQ(a.ins_type[0], h.type);
    EXPECT_EQ(a.ins_x[0], h.x);
    EXPECT_EQ(a.ins_y[0], h.y);
    for (int i = h.count; i < ACF_PANEL_SLOTS; i++) ASSERT_EQ(a.ins_type[i], -1) << "slot " << i;
  }
}

TEST_F(AirwrightPanel, TheDefaultPanelReplacesAFullerOneAndComesOutTheSameTwice)
{
  acft_struct& a = pln[0];
  a.cockpit_type = 4, a.en_type[0] = 2;   // panel C, the smallest
  for (int i = 0; i < ACF_PANEL_SLOTS; i++) put(i, 94, 100 + i, 200), a.ins_size[i] = 2.5f;
  set_default_instruments();
  const acft_struct first = a;
  EXPECT_EQ(used(), 23);
  for (int i = 23; i < ACF_PANEL_SLOTS; i++) {
    EXPECT_EQ(a.ins_type[i], -1) << i;
    EXPECT_EQ(a.ins_size[i], 1.0f) << i;
  }
  // Panel C's own rows, in order.
  EXPECT_EQ(a.ins_type[1], 80);
  EXPECT_EQ(a.ins_x[1], 240);
  EXPECT_EQ(a.ins_type[2], 29);
  EXPECT_EQ(a.ins_x[3], 181);
  EXPECT_EQ(a.ins_y[3], 26);
  // The panel the editor shows is ignored: a second call lays out the same.
  for (int i = 0; i < 40; i++) put(i, 101, 600, 100);
  set_default_instruments();
  EXPECT_EQ(memcmp(a.ins_type, first.ins_type, sizeof a.ins_type), 0);
  EXPECT_EQ(memcmp(a.ins_size, first.ins_size, sizeof a.ins_size), 0);
  for (int i = 0; i < 23; i++) {
    EXPECT_EQ(a.ins_x[i], first.ins_x[i]) << i;
    EXPECT_EQ(a.ins_y[i], first.ins_y[i]) << i;
  }
}

TEST_F(AirwrightPanel, EveryPanelFitsItsPictureWithoutOverlapAndHoldsTheBasics)
{
  // The faces' bitmaps as the build ships them give each instrument its
  // size; the stock picture of the cockpit type is what it stands on.
  static const char* const kStock[8] = {"General", "Airliner", "Fighter", "Glider",
                                        "Helo",    "Autogyro", "General_IFR", "Autogyro_Twin"};
  // The tail-number placards that three panels put on the glare shield
  // above the coaming.
  const std::map<char, std::vector<int>> kOffFace = {{'A', {0}}, {'C', {0}}, {'E', {0}}};
  auto in = [](int t, int lo, int hi) { return t >= lo && t <= hi; };
  for (const choice& c : kChoices) {
    SCOPED_TRACE(std::string("panel ") + c.layout + " on cockpit " + std::to_string(c.cockpit));
    acft_struct& a = pln[0];
    a.cockpit_type = c.cockpit, a.en_type[0] = c.engine;
    set_default_instruments();
    Picture stock;
    ASSERT_TRUE(stock.load(std::string("panels/Panel_") + kStock[c.cockpit]));
    ASSERT_EQ(stock.w, 1024);
    ASSERT_EQ(stock.h, 750);
    struct Rect { int slot; float x0, y0, x1, y1; };
    std::vector<Rect> rects;
    bool airspeed = false, attitude = false, altimeter = false, engine = false;
    for (int s = 0; s < ACF_PANEL_SLOTS; s++) {
      const int t = a.ins_type[s];
      if (t == -1) continue;
      ASSERT_TRUE(in(t, 0, INS_TYPES - 1)) << "slot " << s;
      Picture face;
      ASSERT_TRUE(face.load(face_name(t))) << "slot " << s << " code " << t;
      ASSERT_GE(a.ins_size[s], 0.25f);
      ASSERT_LE(a.ins_size[s], 4.0f);
      const float hw = face.w * a.ins_size[s] / 2, hh = face.h * a.ins_size[s] / 2;
      const Rect r = {s, a.ins_x[s] - hw, a.ins_y[s] - hh, a.ins_x[s] + hw, a.ins_y[s] + hh};
      rects.push_back(r);
      // The centre is on the panel, where the editor keeps it.
      EXPECT_TRUE(a.ins_x[s] >= 1 && a.ins_x[s] <= 1023 && a.ins_y[s] >= 1 && a.ins_y[s] <= 749) << "slot " << s;
      const auto& off = kOffFace.count(c.layout) ? kOffFace.at(c.layout) : std::vector<int>{};
      if (std::find(off.begin(), off.end(), s) == off.end()) {
        // Wholly on the picture and on its panel face, none of it over the
        // see-through windscreen.
        EXPECT_TRUE(r.x0 >= 0 && r.x1 <= 1024 && r.y0 >= 0 && r.y1 <= 750) << "slot " << s << " code " << t;
        int over = 0;
        for (int y = (int)std::max(0.f, r.y0); y < (int)std::min(750.f, r.y1); y += 2)
          for (int x = (int)std::max(0.f, r.x0); x < (int)std::min(1024.f, r.x1); x += 2) over += stock.key(x, y);
        EXPECT_EQ(over, 0) << "slot " << s << " code " << t << " stands over the windscreen";
      }
      airspeed |= in(t, 74, 88) || in(t, 163, 165);
      attitude |= in(t, 90, 93) || t == 448 || in(t, 163, 165);
      altimeter |= in(t, 94, 100) || in(t, 163, 165);
      engine |= in(t, 294, 328) || in(t, 193, 205);
    }
    EXPECT_TRUE(airspeed && attitude && altimeter && engine);
    for (size_t i = 0; i < rects.size(); i++)
      for (size_t j = i + 1; j < rects.size(); j++) {
        const Rect &p = rects[i], &q = rects[j];
        EXPECT_FALSE(p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1)
            << "slots " << p.slot << " and " << q.slot << " overlap";
      }
  }
}

TEST_F(AirwrightPanel, TheDefaultPanelsKeepTheirTellingRows)
{
  struct row { int cockpit, engine, slot, type; float x, y; };
  const row rows[] = {
      {2, 0, 1, 339, 100, 319}, {2, 0, 2, 29, 624, 53},  {2, 0, 3, 30, 657, 53},   {2, 0, 4, 90, 512, 320},
      {2, 6, 1, 339, 348, 364}, {2, 6, 2, 29, 223, 44},  {1, 0, 1, 187, 411, 155}, {1, 0, 2, 192, 413, 385},
      {1, 0, 3, 28, 319, 377},  {1, 0, 6, 0, 193, 371},  {0, 2, 1, 339, 221, 351}, {0, 2, 2, 95, 477, 281},
      {0, 2, 3, 30, 58, 40},    {0, 0, 1, 339, 189, 345}, {0, 0, 2, 29, 364, 25},  {0, 0, 3, 30, 397, 25},
  };
  for (const row& r : rows) {
    pln[0].cockpit_type = r.cockpit, pln[0].en_type[0] = r.engine;
    set_default_instruments();
    EXPECT_EQ(pln[0].ins_type[r.slot], r.type) << r.cockpit << "/" << r.engine << " slot " << r.slot;
    EXPECT_EQ(pln[0].ins_x[r.slot], r.x) << r.cockpit << "/" << r.engine << " slot " << r.slot;
    EXPECT_EQ(pln[0].ins_y[r.slot], r.y) << r.cockpit << "/" << r.engine << " slot " << r.slot;
  }
  // Panel A's annunciator column, top to bottom at x 929.
  pln[0].cockpit_type = 2, pln[0].en_type[0] = 4;
  set_default_instruments();
  const int column[10] = {355, 358, 359, 360, 361, 362, 363, 364, 365, 366};
  for (int k = 0; k < 10; k++) {
    EXPECT_EQ(pln[0].ins_type[5 + k], column[k]);
    EXPECT_EQ(pln[0].ins_x[5 + k], 929);
    EXPECT_EQ(pln[0].ins_y[5 + k], 328 - 16 * k);
  }
  // Panel D's half-size mixture levers.
  pln[0].cockpit_type = 1;
  set_default_instruments();
  EXPECT_EQ(pln[0].ins_type[4], 52);
  EXPECT_EQ(pln[0].ins_type[5], 52);
  EXPECT_EQ(pln[0].ins_x[4], 904);
  EXPECT_EQ(pln[0].ins_x[5], 939);
  EXPECT_EQ(pln[0].ins_size[4], 0.5f);
  EXPECT_EQ(pln[0].ins_y[5], 30) << "their foot on the panel's lower edge";
}

// ---------------------------------------------------------------------------
// The panel editor: pick, drag, delete, preview
// ---------------------------------------------------------------------------

TEST_F(AirwrightPanel, AClickPicksTheNearestInstrumentTheLowerSlotOnATie)
{
  pln_handlemenu(201);
  empty_panel();
  // Slots 7 and 3 at the same distance from the click, slot 12 further.
  put(7, 94, 100, 500);
  put(3, 101, 140, 460);
  put(12, 109, 900, 700);
  click(100, 460);
  EXPECT_EQ(pset.ins_sel, 3);
  EXPECT_EQ(pwin.ins_ind_glo, 101);
  // A click on empty panel far from all of them picks the nearest and
  // grabs it where it was clicked, truncated to whole pixels.
  press(800.7f, 80.4f);
  EXPECT_EQ(pset.ins_sel, 12);
  EXPECT_EQ(pwin.sel_osx, -99);
  EXPECT_EQ(pwin.sel_osy, -619);
  EXPECT_EQ(pwin.sel_dragging, 1);
  EXPECT_EQ(pwin.ins_ind_glo, 109);
  let_go(800.7f, 80.4f);
  EXPECT_EQ(pwin.sel_dragging, 0);
  // Inside the palette's zone a click picks nothing.
  press(pset.interface_x + 100, pset.interface_y - 150);
  EXPECT_EQ(pset.ins_sel, 12);
  EXPECT_EQ(pwin.sel_dragging, 0);
}

TEST_F(AirwrightPanel, AnInstrumentDraggedOffThePanelGoesWhenReleased)
{
  pln_handlemenu(201);
  empty_panel();
  put(0, 74, 120, 300);
  put(1, 90, 900, 600);
  // Grabbed 10 left of its centre: the centre runs 10 ahead of the mouse.
  press(110, 300);
  ASSERT_EQ(pset.ins_sel, 0);
  hold(60, 250);   // before the drag delay nothing moves
  EXPECT_EQ(pln[0].ins_x[0], 120);
  drag_to(200, 250);
  EXPECT_EQ(pln[0].ins_x[0], 210);
  EXPECT_EQ(pln[0].ins_y[0], 250);
  // Across the edge and back while held: kept.
  drag_to(1020, 250);
  EXPECT_EQ(pln[0].ins_x[0], 1030);
  EXPECT_EQ(pln[0].ins_type[0], 74);
  drag_to(700, 100);
  let_go(700, 100);
  EXPECT_EQ(pln[0].ins_type[0], 74);
  EXPECT_EQ(pln[0].ins_x[0], 710);
  EXPECT_EQ(pln[0].ins_y[0], 100);
  // Released with its centre beyond the edge: the slot is emptied.
  struct { float x, y; } edges[] = {{1030, 250}, {0.5f, 250}, {300, 0.5f}, {300, 760}, {1023.5f, 749.5f}};
  for (const auto& e : edges) {
    put(0, 74, 120, 300);
    press(120, 300);
    ASSERT_EQ(pset.ins_sel, 0);
    drag_to(700, 100);
    drag_to(e.x, e.y);
    let_go(e.x, e.y);
    EXPECT_EQ(pln[0].ins_type[0], -1) << e.x << "," << e.y;
    EXPECT_EQ(pln[0].ins_type[1], 90) << "the other instrument stays";
  }
}

TEST_F(AirwrightPanel, ThePreviewGivesANewInstrumentOrReplacesTheSelectedOne)
{
  pln_handlemenu(201);
  empty_panel();
  put(0, 74, 120, 300);
  put(2, 90, 900, 600);
  const float px = pset.interface_x + pwin.sel_ins_x, py = pset.interface_y + pwin.sel_ins_y;
  pwin.ins_ind_glo = 109;
  pwin.ins_wrk_path[0] = 0;
  idle();
  // The highlighted entry of the list decides the type shown: a folder
  // keeps the last one.
  ASSERT_TRUE(g_is_folder[pwin.ins_ind_loc]);
  pwin.ins_ind_glo = 109;
  press(px, py);
  EXPECT_EQ(pset.ins_sel, 1) << "the lowest empty slot";
  EXPECT_EQ(pln[0].ins_type[1], 109);
  EXPECT_EQ(pln[0].ins_x[1], px);
  EXPECT_EQ(pln[0].ins_size[1], 1);
  EXPECT_EQ(pwin.sel_dragging, 1);
  drag_to(400, 150);
  let_go(400, 150);
  EXPECT_EQ(pln[0].ins_x[1], 400);
  EXPECT_EQ(pln[0].ins_y[1], 150);

  // All 200 in use: the new instrument takes the selected slot's place.
  for (int i = 0; i < ACF_PANEL_SLOTS; i++) put(i, 94, 20 + (i % 20) * 10, 20 + (i / 20) * 10);
  pset.ins_sel = 57;
  pwin.ins_ind_glo = 122;
  press(px, py);
  let_go(px, py);
  EXPECT_EQ(used(), 200);
  EXPECT_EQ(pset.ins_sel, 57);
  EXPECT_EQ(pln[0].ins_type[57], 122);
  EXPECT_EQ(pln[0].ins_x[57], px);
  EXPECT_EQ(pln[0].ins_type[56], 94);
}

TEST_F(AirwrightPanel, ThePaletteStaysWithinItsLimits)
{
  pln_handlemenu(201);
  empty_panel();
  put(0, 74, 120, 300);
  struct { float x, y, ix, iy; } rows[] = {{0, 0, 165, 196}, {1023, 767, 857, 654}, {300, 500, 365, 654}, {600, 300, 665, 482}};
  for (const auto& r : rows) {
    const float ix = pset.interface_x, iy = pset.interface_y;
    press(ix - 66, iy - 181);   // the palette's drag button
    ASSERT_EQ(pwin.int_dragging, 1);
    EXPECT_EQ(pwin.sel_dragging, 0) << "the palette's click picks no instrument";
    drag_to(r.x, r.y);
    let_go(r.x, r.y);
    EXPECT_EQ(pset.interface_x, r.ix) << r.x << "," << r.y;
    EXPECT_EQ(pset.interface_y, r.iy) << r.x << "," << r.y;
    EXPECT_EQ(pwin.int_dragging, 0);
  }
  EXPECT_EQ(pln[0].ins_x[0], 120) << "the instrument did not move with it";
}

TEST_F(AirwrightPanel, TheBrowserStaysBelowTheCockpitRootAndNamesTypesByBitmap)
{
  pln_handlemenu(201);
  empty_panel();
  idle();
  const std::string root = pwin.ins_ref_path;
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.back(), '/');
  EXPECT_NE(root.find("resources/bitmaps/cockpit/"), std::string::npos);
  EXPECT_EQ(std::string(pwin.ins_wrk_path), root);
  pln_panel_folder_up();
  EXPECT_EQ(std::string(pwin.ins_wrk_path), root) << "up at the root stays there";

  // Into "buttons", the battery switch highlighted: its type is chosen.
  snprintf(pwin.ins_wrk_path, KL_STR, "%sbuttons/", root.c_str());
  pwin.ins_ind_loc = 0;
  idle();
  int battery = -1;
  for (int i = 0; i < DIALOG_ENTRIES && g_path[i][0]; i++)
    if (!strcmp(g_file[i], "but_battery")) battery = i;
  ASSERT_GE(battery, 0) << "listed without its extension";
  pwin.ins_ind_loc = battery;
  idle();
  EXPECT_EQ(pwin.ins_ind_glo, 29);
  pln_panel_folder_up();
  EXPECT_EQ(std::string(pwin.ins_wrk_path), root);
  snprintf(pwin.ins_wrk_path, KL_STR, "%sbuttons/deeper/", root.c_str());
  pln_panel_folder_up();
  EXPECT_EQ(std::string(pwin.ins_wrk_path), root + "buttons/");

  // A bitmap that is no instrument's previews type 0.
  const fs::path stray = fs::path(g_root) / "stray";
  fs::create_directories(stray);
  spit(stray / "aaa_not_an_instrument.BMP", slurp(std::string(AV_DATA_DIR) + "Resources/bitmaps/cockpit/buttons/but_battery.BMP"));
  snprintf(pwin.ins_wrk_path, KL_STR, "%s/", stray.c_str());
  pwin.ins_ind_loc = 0;
  pwin.ins_ind_glo = 29;
  idle();
  EXPECT_STREQ(g_file[0], "aaa_not_an_instrument");
  EXPECT_EQ(pwin.ins_ind_glo, 0);

  // A pick shows the picked instrument's folder with its bitmap highlighted.
  put(0, 90, 150, 150);
  click(150, 150);
  EXPECT_EQ(strcasecmp(pwin.ins_wrk_path, (root + "standard/").c_str()), 0) << pwin.ins_wrk_path;
  EXPECT_STREQ(g_file[pwin.ins_ind_loc], "Arthorizon_GA_vacuum");
  EXPECT_EQ(pwin.ins_ind_glo, 90);
}

TEST_F(AirwrightPanel, ThePaletteButtonsLayOutToggleAndClose)
{
  pln_handlemenu(201);
  empty_panel();
  pln[0].cockpit_type = 3, pln[0].en_type[0] = 0;
  const float ix = pset.interface_x, iy = pset.interface_y;
  click(ix - 110, iy + 53);
  EXPECT_EQ(used(), 39) << "panel F";
  click(ix + 95, iy + 53);
  EXPECT_EQ(pset.show_panel, 0);
  click(ix + 95, iy + 53);
  EXPECT_EQ(pset.show_panel, 1);
  click(ix + 15, iy + 53);
  EXPECT_EQ(mnw.top_win, 0);
}

TEST_F(AirwrightPanel, ThePanelAndItsInstrumentsAreDrawnWhereTheRecordSays)
{
  ASSERT_EQ(mnw.xres, 1024);
  pln[0].cockpit_type = 0;
  pset.plane_path[0][0] = 0;   // no picture of its own: the stock one
  pln_handlemenu(201);
  empty_panel();
  pset.interface_x = 857, pset.interface_y = 654;   // the palette out of the way, upper right
  idle();
  glFinish();
  // The stock panel's instrument holes and its windscreen, read back.
  Picture stock;
  ASSERT_TRUE(stock.load("panels/Panel_General"));
  const auto px_at = [](int x, int y) {
    const std::vector<unsigned char> p = pixels(x, y, 1, 1);
    return (int)p[0] + p[1] + p[2];
  };
  // A hole of the picture (dark, for a face) and a patch of its bare face,
  // found in the picture itself below the palette.
  const auto sum = [&](int x, int y) { return stock.at(x, y, 0) + stock.at(x, y, 1) + stock.at(x, y, 2); };
  int hx = -1, hy = -1, fx = -1, fy = -1;
  for (int y = 20; y < 400; y += 7)
    for (int x = 20; x < 500; x += 7) {
      if (hx < 0 && sum(x, y) < 3 * 20) hx = x, hy = y;
      if (fx < 0 && sum(x, y) > 3 * 45 && sum(x - 4, y) > 3 * 45 && sum(x + 4, y) > 3 * 45) fx = x, fy = y;
    }
  ASSERT_GE(hx, 0);
  ASSERT_GE(fx, 0);
  EXPECT_LT(px_at(hx, hy), 3 * 30) << "a hole of the stock panel";
  EXPECT_GT(px_at(fx, fy), 3 * 40) << "its face";
  EXPECT_EQ(px_at(300, 600), px_at(200, 500)) << "the windscreen, one colour in the editor";
  EXPECT_NE(px_at(300, 600), px_at(fx, fy));
  EXPECT_NEAR(px_at(fx, fy), sum(fx, fy), 6);

  // One instrument where the record puts it, its face's texels read back
  // there, and nothing else changed.
  const std::vector<unsigned char> before = pixels(0, 0, 500, 400);
  Picture face;
  ASSERT_TRUE(face.load(face_name(122)));   // a round dial of 132 x 132
  const auto shows_face = [&](int x0, int y0) {
    const std::vector<unsigned char> p = pixels(x0, y0, face.w, face.h);
    int same = 0, n = 0;
    for (int v = 2; v < face.h - 2; v += 3)
      for (int u = 2; u < face.w - 2; u += 3, n++) {
        const unsigned char* q = &p[4 * ((size_t)v * face.w + u)];
        same += abs(q[0] - face.at(u, v, 0)) <= 8 && abs(q[1] - face.at(u, v, 1)) <= 8 && abs(q[2] - face.at(u, v, 2)) <= 8;
      }
    return same >= n * 9 / 10;
  };
  put(0, 122, 300, 150);
  pset.ins_sel = 1;
  idle();
  glFinish();
  EXPECT_TRUE(shows_face(300 - 66, 150 - 66));
  const std::vector<unsigned char> after = pixels(0, 0, 500, 400);
  int outside = 0;
  for (int y = 0; y < 400; y++)
    for (int x = 0; x < 500; x++) {
      const size_t i = 4 * ((size_t)y * 500 + x);
      const bool changed = before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2];
      const bool in_quad = x >= 300 - 66 && x < 300 + 66 && y >= 150 - 66 && y < 150 + 66;
      outside += changed && !in_quad;
    }
  EXPECT_EQ(outside, 0);
  // Moved in the record, it is drawn at the new place, and at twice the
  // size it covers twice the width.
  pln[0].ins_x[0] = 120, pln[0].ins_y[0] = 240;
  idle();
  glFinish();
  EXPECT_TRUE(shows_face(120 - 66, 240 - 66));
  EXPECT_FALSE(shows_face(300 - 66, 150 - 66));
  pln[0].ins_size[0] = 2;
  idle();
  glFinish();
  EXPECT_FALSE(shows_face(120 - 66, 240 - 66));
  {
    const std::vector<unsigned char> wide = pixels(0, 0, 500, 400);
    int changed_far = 0;
    for (int x = 120 + 70; x < 120 + 130; x++) {
      const size_t i = 4 * ((size_t)240 * 500 + x);
      changed_far += before[i] != wide[i] || before[i + 1] != wide[i + 1] || before[i + 2] != wide[i + 2];
    }
    EXPECT_GT(changed_far, 0) << "the doubled dial reaches past its size-1 edge";
  }

  // Without the background the panel is one plain colour.
  pset.show_panel = 0;
  empty_panel();
  idle();
  glFinish();
  EXPECT_EQ(px_at(137, 300), px_at(62, 220));
  EXPECT_EQ(px_at(300, 600), px_at(62, 220));
}

TEST_F(AirwrightPanel, AnAircraftWithItsOwnPanelPictureIsEditedOnIt)
{
  // The twin of the default fleet ships "Turboprop_panel"; the stock panel
  // of its cockpit type stands in only for aircraft without one.
  const std::string stem = std::string(app_path) + "Aircraft/General Aviation/Twin Turboprop/Turboprop";
  Picture own, stock;
  ASSERT_TRUE(own.load("../../Aircraft/General Aviation/Twin Turboprop/Turboprop_panel"));
  ASSERT_TRUE(stock.load("panels/Panel_General"));
  pln[0].cockpit_type = 0;
  pset.interface_x = 857, pset.interface_y = 654;
  struct spot { int x, y; };
  std::vector<spot> spots;   // where the two pictures differ clearly
  for (int y = 10; y < 400 && spots.size() < 12; y += 37)
    for (int x = 10; x < 500 && spots.size() < 12; x += 41) {
      int d = 0;
      for (int k = 0; k < 3; k++) d += abs(own.at(x, y, k) - stock.at(x, y, k));
      if (d > 60 && !own.key(x, y)) spots.push_back({x, y});
    }
  ASSERT_GE(spots.size(), 6u);
  for (bool with_own : {true, false}) {
    snprintf(pset.plane_path[0], KL_STR, "%s", (with_own ? stem + ".acf" : g_root + "/none.acf").c_str());
    pln_handlemenu(201);
    empty_panel();
    idle();
    glFinish();
    const Picture& want = with_own ? own : stock;
    for (const spot& p : spots) {
      const std::vector<unsigned char> px = pixels(p.x, p.y, 1, 1);
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(px[k], want.at(p.x, p.y, k), 6) << (with_own ? "own" : "stock") << " at " << p.x << "," << p.y;
    }
  }
}

// An aircraft's own picture that is not a whole 1024 x 750 bitmap is named
// when the window opens and the stock panel stands in; the editor goes on.
TEST_F(AirwrightPanel, AnOwnPanelPictureThatDoesNotFitIsNamedAndTheStockOneShown)
{
  Picture stock;
  ASSERT_TRUE(stock.load("panels/Panel_General"));
  pln[0].cockpit_type = 0;
  pset.interface_x = 857, pset.interface_y = 654;
  // A 24-bit picture header of w x h; rows of one grey, cut at `bytes`.
  auto picture = [](int w, int h, size_t bytes) {
    const size_t row = (size_t)(3 * w + 3) / 4 * 4, size = 54 + row * h;
    std::string b(size, (char)0x80);
    auto put = [&](int off, uint32_t v, int n) {
      for (int k = 0; k < n; k++) b[off + k] = (char)((v >> (8 * k)) & 0xff);
    };
    std::fill(b.begin(), b.begin() + 54, '\0');
    b[0] = 'B', b[1] = 'M';
    put(2, (uint32_t)size, 4), put(10, 54, 4), put(14, 40, 4), put(18, (uint32_t)w, 4), put(22, (uint32_t)h, 4);
    put(26, 1, 2), put(28, 24, 2);
    return b.substr(0, std::min(bytes, size));
  };
  const std::string error_out = std::string(app_path) + "Error.out";
  struct row { const char* what; std::string bmp; };
  const row rows[] = {
      {"an older panel's size", picture(640, 480, 1u << 30)},
      {"cut short", picture(1024, 750, 54 + 3 * 1024 * 100)},
  };
  for (const row& r : rows) {
    // Beside an aircraft in the program folder, where bitmaps are looked for.
    const std::string stem = std::string(app_path) + "odd";
    spit(stem + "_panel.bmp", r.bmp);
    snprintf(pset.plane_path[0], KL_STR, "%s.acf", stem.c_str());
    const size_t before = slurp(error_out).size();
    pln_handlemenu(201);
    EXPECT_EQ(mnw.top_win, 201) << r.what;
    const std::string said = slurp(error_out).substr(before);
    EXPECT_NE(said.find("panel picture is not a 1024 x 750 pixel"), std::string::npos) << r.what << ": " << said;
    EXPECT_NE(said.find(stem + "_panel"), std::string::npos) << said;
    empty_panel();
    idle();
    glFinish();
    int compared = 0;
    for (int y = 10; y < 400; y += 37)
      for (int x = 10; x < 500; x += 41) {
        if (stock.key(x, y)) continue;
        const std::vector<unsigned char> px = pixels(x, y, 1, 1);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(px[k], stock.at(x, y, k), 6) << r.what << " at " << x << "," << y;
        compared++;
      }
    EXPECT_GT(compared, 20);
    // Reopened by a repaint or an alert's close, it shows the stock panel
    // again without a second alert.
    const size_t once = slurp(error_out).size();
    MACIBM_startwind(201, "from update event");
    EXPECT_EQ(slurp(error_out).size(), once);
  }
}

// ---------------------------------------------------------------------------
// Panel import
// ---------------------------------------------------------------------------

TEST_F(AirwrightPanel, AnImportThatDoesNotReadLeavesTheAircraftAsItWas)
{
  pln[0].cockpit_type = 1, pln[0].en_type[0] = 4;
  set_default_instruments();
  pln[0].Vne = 321;
  snprintf(pset.plane_name[0], KL_STR, "kept.acf");
  snprintf(pset.plane_path[0], KL_STR, "%s/kept.acf", g_root.c_str());
  const acft_struct before = pln[0];
  const std::string name = pset.plane_name[0], path = pset.plane_path[0];
  const fs::path bad = fs::path(g_root) / "bad.acf";
  std::string short626 = std::string("i\x72\x02\x00\x00", 5) + std::string(1000, '\x07');
  const std::string files[] = {"", "not an aircraft at all", short626, std::string(5, '\0')};
  for (const std::string& f : files) {
    spit(bad, f);
    EXPECT_EQ(pln_panel_import(bad.c_str()), 0);
    EXPECT_EQ(memcmp(&pln[0], &before, sizeof before), 0) << "file of " << f.size() << " bytes";
    EXPECT_EQ(pset.plane_name[0], name);
    EXPECT_EQ(pset.plane_path[0], path);
  }
  EXPECT_EQ(pln_panel_import((fs::path(g_root) / "missing.acf").c_str()), 0);
  EXPECT_EQ(memcmp(&pln[0], &before, sizeof before), 0);
  // Saved afterwards, the file is the aircraft as it was.
  ASSERT_EQ(write_acf(0), 1);
  const std::string saved = slurp(path);
  ASSERT_EQ(saved.size(), 5 + sizeof before);
  EXPECT_EQ(memcmp(saved.data() + 5, &before, sizeof before), 0);
}

TEST_F(AirwrightPanel, AnImportCopiesTheHeadUpDisplayAndThePanelOnly)
{
  // The source: another aircraft with its own panel and display settings.
  acft_struct& a = pln[0];
  a.cockpit_type = 2, a.en_type[0] = 6;
  set_default_instruments();
  a.HUD_type = 2, a.asi_kts = 0, a.yawstringx = 500, a.yawstringy = 430;
  a.HUD_cntrx = 520, a.HUD_cntry = 560, a.HUD_delx = 250, a.HUD_dely = 120;
  a.ins_delx[3] = 40, a.ins_dely[3] = 40;
  a.Vne = 555, a.cgZ = 3;
  snprintf(a.tailnum, sizeof a.tailnum, "SRC01");
  snprintf(pset.plane_name[0], KL_STR, "source.acf");
  snprintf(pset.plane_path[0], KL_STR, "%s/source.acf", g_root.c_str());
  ASSERT_EQ(write_acf(0), 1);
  const acft_struct source = a;

  // The aircraft being edited.
  setup_base_acf();
  a.cockpit_type = 0, a.en_type[0] = 0;
  set_default_instruments();
  a.Vne = 180, a.cgZ = -1;
  snprintf(a.tailnum, sizeof a.tailnum, "DST02");
  acft_struct want = a;
  want.HUD_type = source.HUD_type, want.asi_kts = source.asi_kts, want.cockpit_type = source.cockpit_type;
  want.yawstringx = source.yawstringx, want.yawstringy = source.yawstringy;
  want.HUD_cntrx = source.HUD_cntrx, want.HUD_cntry = source.HUD_cntry;
  want.HUD_delx = source.HUD_delx, want.HUD_dely = source.HUD_dely;
  memcpy(want.ins_type, source.ins_type, sizeof want.ins_type);
  memcpy(want.ins_size, source.ins_size, sizeof want.ins_size);
  memcpy(want.ins_x, source.ins_x, sizeof want.ins_x);
  memcpy(want.ins_y, source.ins_y, sizeof want.ins_y);
  memcpy(want.ins_delx, source.ins_delx, sizeof want.ins_delx);
  memcpy(want.ins_dely, source.ins_dely, sizeof want.ins_dely);
  ASSERT_NE(memcmp(&want, &a, sizeof a), 0);
  ASSERT_EQ(pln_panel_import((g_root + "/source.acf").c_str()), 1);
  EXPECT_EQ(memcmp(&want, &a, sizeof a), 0);
  EXPECT_STREQ(a.tailnum, "DST02");
  EXPECT_EQ(a.Vne, 180);
  EXPECT_EQ(a.ins_type[0], 206);
}

// ---------------------------------------------------------------------------
// Windows 203 and 204
// ---------------------------------------------------------------------------

namespace {

// The number the field at (fx, fy) showed, with its format; none when the
// field was not drawn.
const shown_number* field(float fx, float fy)
{
  for (const shown_number& n : g_numbers)
    if (n.x == fx + 3 && n.y == fy) return &n;
  return nullptr;
}

float row_x(int r) { return 70.0f + 500 * (r / 12); }
float row_y(int r) { return 645.0f - 50 * (r % 12); }

}  // namespace

TEST_F(AirwrightPanel, TheRangeWindowShowsEachRowsDecimals)
{
  const int want[PLN_CUSTOM_ROWS] = {0, 3, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
  acft_struct& a = pln[0];
  for (int r = 0; r < PLN_CUSTOM_ROWS; r++) {
    a.cus_rnd_use[r] = 1;
    a.cus_rnd_lo_val[r] = 0.125f * r, a.cus_rnd_hi_val[r] = 10 + r;
    a.cus_rnd_lo_ang[r] = -90, a.cus_rnd_hi_ang[r] = 500;
  }
  pln_handlemenu(203);
  idle();
  for (int r = 0; r < PLN_CUSTOM_ROWS; r++) {
    SCOPED_TRACE(r);
    EXPECT_EQ(pln_range_decimals(r), want[r]);
    const float x = row_x(r), y = row_y(r);
    const shown_number *lo = field(x + 55, y), *hi = field(x + 135, y), *la = field(x + 250, y), *ha = field(x + 310, y);
    ASSERT_TRUE(lo && hi && la && ha);
    EXPECT_EQ(lo->decimals, want[r]);
    EXPECT_EQ(hi->decimals, want[r]);
    EXPECT_EQ(lo->digits, 6);
    EXPECT_EQ(la->decimals, 0);
    EXPECT_EQ(ha->decimals, 0);
    EXPECT_EQ(la->value, -90) << "angles below zero";
    EXPECT_EQ(ha->value, 500) << "and beyond a turn";
  }
  EXPECT_EQ(a.cus_rnd_lo_val[1], 0.125f) << "three decimals keep it";
}

TEST_F(AirwrightPanel, AnUntickedRowShowsOnlyItsBoxAndKeepsItsValues)
{
  acft_struct& a = pln[0];
  struct { int win, row; } rows[] = {{203, 4}, {203, 17}, {204, 9}, {204, 23}};
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.win) + " row " + std::to_string(r.row));
    int32_t* use = r.win == 203 ? a.cus_rnd_use : a.cus_dig_use;
    float* value = r.win == 203 ? a.cus_rnd_hi_val : a.cus_dig_scale;
    const float fx = row_x(r.row) + (r.win == 203 ? 135 : 190), fy = row_y(r.row);
    use[r.row] = 1;
    value[r.row] = 42;
    a.cus_dig_dig[r.row] = 3;
    pln_handlemenu(r.win);
    idle();
    ASSERT_TRUE(field(fx, fy));
    click(row_x(r.row), row_y(r.row) + 4);   // untick
    EXPECT_EQ(use[r.row], 0);
    idle();
    EXPECT_FALSE(field(fx, fy));
    EXPECT_EQ(value[r.row], 42);
    // Saved while unticked, the file keeps the values.
    snprintf(pset.plane_name[0], KL_STR, "rows.acf");
    snprintf(pset.plane_path[0], KL_STR, "%s/rows.acf", g_root.c_str());
    ASSERT_EQ(write_acf(0), 1);
    const std::string saved = slurp(g_root + "/rows.acf");
    const size_t off = r.win == 203 ? offsetof(acft_struct, cus_rnd_hi_val) : offsetof(acft_struct, cus_dig_scale);
    EXPECT_EQ(at_offset<float>(saved, 5 + off + 4 * r.row), 42);
    EXPECT_EQ(at_offset<int32_t>(saved, 5 + (r.win == 203 ? offsetof(acft_struct, cus_rnd_use)
                                                            : offsetof(acft_struct, cus_dig_use)) + 4 * r.row), 0);
    click(row_x(r.row), row_y(r.row) + 4);   // ticked again: back as it was
    idle();
    ASSERT_TRUE(field(fx, fy));
    EXPECT_EQ(field(fx, fy)->value, 42);
  }
}

TEST_F(AirwrightPanel, TheReadOutFormatStaysWithinItsLimits)
{
  acft_struct& a = pln[0];
  struct { int dig, dec, want_dig, want_dec; } rows[] = {{0, 0, 1, 0}, {9, 9, 6, 6}, {-3, -1, 1, 0}, {4, 2, 4, 2}};
  pln_handlemenu(204);
  for (int k = 0; k < 4; k++) {
    const int r = 5 + 7 * k;
    a.cus_dig_use[r] = 1;
    a.cus_dig_dig[r] = rows[k].dig, a.cus_dig_dec[r] = rows[k].dec;
  }
  idle();
  for (int k = 0; k < 4; k++) {
    const int r = 5 + 7 * k;
    EXPECT_EQ(a.cus_dig_dig[r], rows[k].want_dig) << r;
    EXPECT_EQ(a.cus_dig_dec[r], rows[k].want_dec) << r;
  }
  // Stepped by their boxes: never below 1 digit nor above 6 decimals.
  const int r = 5;   // 1 digit, 0 decimals now
  click(row_x(r) + 320 + 5, row_y(r) - 5);
  EXPECT_EQ(a.cus_dig_dig[r], 1);
  for (int k = 0; k < 8; k++) click(row_x(r) + 320 + 5, row_y(r) + 10);
  EXPECT_EQ(a.cus_dig_dig[r], 6);
  click(row_x(r) + 345 + 5, row_y(r) - 5);
  EXPECT_EQ(a.cus_dig_dec[r], 0);
  for (int k = 0; k < 8; k++) click(row_x(r) + 345 + 5, row_y(r) + 10);
  EXPECT_EQ(a.cus_dig_dec[r], 6);
}

// ---------------------------------------------------------------------------
// The default panels in the simulator
// ---------------------------------------------------------------------------

TEST_F(AirwrightPanel, EachAircraftOfTheFleetFliesOnItsDefaultPanel)
{
  std::vector<fs::path> fleet;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(AV_DATA_DIR) / "Aircraft"))
    if (e.is_regular_file() && e.path().extension() == ".acf") fleet.push_back(e.path());
  std::sort(fleet.begin(), fleet.end());
  ASSERT_GE(fleet.size(), 8u);
  const fs::path d = fs::path(g_root) / "fleet";
  make_data_folder(d / "data");
  fs::create_directories(d / "prefs");
  fs::remove(d / "data" / "Aircraft");
  // Each aircraft in turn, as the editor's default panel leaves it, saved
  // where the simulator finds its default aircraft.
  const fs::path as = d / "data" / "Aircraft" / "Heavy Metal" / "Airliner 400" / "Airliner-400.acf";
  fs::create_directories(as.parent_path());
  std::set<int> layouts;
  for (const fs::path& f : fleet) {
    SCOPED_TRACE(f.string());
    char path[KL_STR];
    snprintf(path, sizeof path, "%s", f.c_str());
    ASSERT_EQ(read_acf_struct(0, path), 1);
    layouts.insert(pln_default_layout(pln[0].cockpit_type, pln[0].en_type[0]));
    set_default_instruments();
    pln_handlemenu(201);
    idle();   // the window gives each slot its face's size
    for (int i = 0; i < ACF_PANEL_SLOTS; i++) {
      if (pln[0].ins_type[i] == -1) continue;
      Picture face;
      ASSERT_TRUE(face.load(face_name(pln[0].ins_type[i])));
      ASSERT_EQ(pln[0].ins_delx[i], face.w) << "slot " << i;
      ASSERT_EQ(pln[0].ins_dely[i], face.h) << "slot " << i;
    }
    snprintf(pset.plane_name[0], KL_STR, "Airliner-400.acf");
    snprintf(pset.plane_path[0], KL_STR, "%s", as.c_str());
    ASSERT_EQ(write_acf(0), 1);
    fs::remove(d / "data" / "Error.out");
    fs::remove_all(d / "prefs");
    fs::create_directories(d / "prefs");
    const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + (d / "data").string() + "' --prefs '" +
                            (d / "prefs").string() + "' --frames 40 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    const std::string errors = slurp(d / "data" / "Error.out");
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0) << errors;
    // Past the graphics report nothing: any alert would leave its lines.
    const size_t report_end = errors.find("num_tex_units");
    ASSERT_NE(report_end, std::string::npos) << errors;
    const size_t after = errors.find('\n', report_end);
    const std::string rest = after == std::string::npos ? "" : errors.substr(after);
    EXPECT_EQ(rest.find_first_not_of('\n'), std::string::npos) << rest;
  }
  EXPECT_GE(layouts.size(), 4u) << "the fleet covers most of the panels";
}
