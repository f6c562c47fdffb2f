// The plugin host in the process: the test manager library loaded from a
// program folder and driven through the forwarders, and the callbacks of
// the table handed to it (coordinates, versions, language, menus, texture
// and font ids from plugins, aircraft drawn for a plugin in a GL window).
#include "test_KL_GRAPH_util.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <unistd.h>

#include "INITPLN.h"
#include "KL_DRPLANE.h"
#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "glue.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Gives a test its own filled copy of the callback table, so the callbacks can be called directly,
// with no manager library loaded.
AVLMHooks table()
{
  AVLMHooks h;
  AV_fill_hooks(&h);
  return h;
}

// ---------------------------------------------------------------------------
// Forwarding to a loaded manager
// ---------------------------------------------------------------------------

// A program folder whose plugins folder holds the test manager as "AVLM.so".
// The library stays loaded for the rest of the test program, as it does in
// the simulator.
struct Manager {
  fs::path dir;
  // Sets what the manager replies to the draw, key and click hooks. The first value is the reply
  // to clicks: 0 takes the click, 1 declines it.
  void (*answers)(int32_t, int32_t, int32_t) = nullptr;
  AVLMHooks* (*handed)() = nullptr;
  // Holds the result of AVPInitializePlugins. The test expects 1, so the -1 it starts with can't
  // pass for success.
  int init = -1;

  // The order matters: the library must be in the plugins folder before the host looks for it, and
  // must be loaded by the host before its test symbols are looked up.
  Manager()
  {
    dir = fs::temp_directory_path() / ("glue_" + std::to_string(getpid()));
    fs::create_directories(dir / "Resources" / "plugins");
    fs::copy_file(AV_AVLM_RECORDER, dir / "Resources" / "plugins" / "AVLM.so",
                  fs::copy_options::overwrite_existing);
    init = AVPInitializePlugins((dir.string() + "/").c_str());
    // RTLD_NOLOAD returns a handle only for a library that is already loaded. The symbols
    // therefore belong to the very copy the host initialised, and the answers set through them are
    // the ones the host gets.
    void* self = dlopen((dir / "Resources" / "plugins" / "AVLM.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    answers = reinterpret_cast<void (*)(int32_t, int32_t, int32_t)>(
        dlsym(self, "avlm_recorder_answers"));
    handed = reinterpret_cast<AVLMHooks* (*)()>(dlsym(self, "avlm_recorder_hooks"));
  }
  // Reads the whole log again at each call, so lines added since the last call are seen. A missing
  // file gives an empty list.
  std::vector<std::string> calls() const
  {
    std::vector<std::string> out;
    std::ifstream f(dir / "AVLM calls.txt");
    for (std::string l; std::getline(f, l);) out.push_back(l);
    return out;
  }
  // The log only grows while the tests share one manager. A test notes the line count here before
  // it acts and passes it to since() to get just the lines its own calls added.
  size_t mark() const { return calls().size(); }
  std::vector<std::string> since(size_t m) const
  {
    auto c = calls();
    // The minimum keeps the start iterator within the list if the log holds fewer lines than the
    // mark.
    return std::vector<std::string>(c.begin() + (long)std::min(m, c.size()), c.end());
  }
};

Manager& manager()
{
  // Built on first use and shared by the forwarding tests, so the library is initialised once,
  // whichever test runs first. The log and the answers carry over from test to test.
  static Manager m;
  return m;
}

TEST(GlueForwarding, TheManagerGetsTheTableOnceAndAnswersThroughIt)
{
  Manager& m = manager();
  ASSERT_EQ(m.init, 1);
  ASSERT_TRUE(m.answers && m.handed);
  // Compares addresses, not contents: the manager must hold the host's own table, not a copy of
  // it.
  EXPECT_EQ(m.handed(), &avlmHooks);
  const auto c = m.calls();
  ASSERT_GE(c.size(), 5u);
  EXPECT_EQ(c[0], "init " + m.dir.string() + "/");
  EXPECT_EQ(c[1], "version 1 size " + std::to_string(sizeof(AVLMHooks)) + " expected " +
                      std::to_string(sizeof(AVLMHooks)));
  EXPECT_EQ(c[2], "slot6 null");
  EXPECT_EQ(c[3], "filled 34");
  EXPECT_EQ(c[4], "planes 8");
}

TEST(GlueForwarding, SettingsScreensKeepDrawingClicksAndKeysFromTheManager)
{
  Manager& m = manager();
  // With the manager answering 0 to everything, each 1 expected below can only come from the
  // forwarder itself.
  m.answers(0, 0, 0);
  const int top = mnw.top_win;
  mnw.yoff = 0;
  mnw.menu_up = -1;
  hasMouse = 0;
  // Any settings screen on top would do; a nonzero top_win has the hooks return 1 without calling
  // the manager, which the unchanged log proves.
  mnw.top_win = 5;
  size_t at = m.mark();
  EXPECT_EQ(glue_AVPDoDrawingHook(4), 1);
  EXPECT_EQ(glue_AVPMouseClickHook(100, 200, 1), 1);
  EXPECT_EQ(glue_AVPKeyPressHook(PLAT_MSG_KEYDOWN, 65, 0), 1);
  EXPECT_TRUE(m.since(at).empty());

  mnw.top_win = 0;
  at = m.mark();
  EXPECT_EQ(glue_AVPDoDrawingHook(4), 0);
  EXPECT_EQ(glue_AVPKeyPressHook(PLAT_MSG_KEYDOWN, 65, 7), 0);
  EXPECT_EQ(glue_AVPKeyPressHook(PLAT_MSG_KEYUP, 66, 0), 0);
  EXPECT_EQ(glue_AVPMouseClickHook(100, 200, 0), 0);
  EXPECT_EQ(m.since(at), (std::vector<std::string>{"draw 4", "key 256 65 7", "key 257 66 0",
                                                   "click 100 200 0"}));
  mnw.top_win = top;
  m.answers(1, 1, 1);
}

TEST(GlueForwarding, TheMenuStripReachesThePluginOnlyWhileItHoldsTheMouse)
{
  Manager& m = manager();
  const int top = mnw.top_win;
  mnw.top_win = 0;
  mnw.menu_up = -1;
  mnw.yoff = 20;   // the strip starts at 770
  hasMouse = 0;
  // The manager now takes every click offered to it, so a refusal in the strip is the forwarder's
  // own decision.
  m.answers(0, 1, 1);
  size_t at = m.mark();
  EXPECT_EQ(glue_AVPMouseClickHook(300, 771, 1), 1) << "nobody holds the mouse";
  EXPECT_TRUE(m.since(at).empty());
  EXPECT_EQ(glue_AVPMouseClickHook(300, 769, 1), 0) << "below the strip a plugin window takes it";
  EXPECT_EQ(hasMouse, 1);
  at = m.mark();
  // The press at 769 was taken and set hasMouse, so its release goes through although 780 lies in
  // the strip. The manager is told 770, where the strip starts, and the release clears hasMouse
  // again.
  EXPECT_EQ(glue_AVPMouseClickHook(310, 780, 0), 0) << "the release reaches the holder";
  EXPECT_EQ(m.since(at), (std::vector<std::string>{"click 310 770 0"}));
  EXPECT_EQ(hasMouse, 0);
  at = m.mark();
  // The same point as the release, but now a press with nobody holding the mouse, so it stays with
  // the simulator.
  EXPECT_EQ(glue_AVPMouseClickHook(310, 780, 1), 1);
  EXPECT_TRUE(m.since(at).empty());
  // A press the plugins decline leaves the mouse with the simulator.
  m.answers(1, 1, 1);
  EXPECT_EQ(glue_AVPMouseClickHook(300, 100, 1), 1);
  EXPECT_EQ(hasMouse, 0);
  mnw.yoff = 0;
  mnw.top_win = top;
}

TEST(GlueForwarding, AClickInsideAnOpenMenusItemsStaysTheSimulators)
{
  Manager& m = manager();
  const int top = mnw.top_win;
  mnw.top_win = 0;
  mnw.yoff = 0;
  hasMouse = 0;
  const int k = 3;
  mnw.menu_up = k;
  // An empty name marks an unused item. Clearing them all leaves only the two set below to shape
  // the menu's box.
  for (int i = 0; i < ITEM_MAX; i++) mnw.item_name[k][i][0] = 0;
  // Two items apart, so the box holds a gap with no item under it.
  snprintf(mnw.item_name[k][0], MENU_TXT, "One");
  mnw.itemx1[k][0] = 100, mnw.itemx2[k][0] = 200, mnw.itemy1[k][0] = 700, mnw.itemy2[k][0] = 720;
  snprintf(mnw.item_name[k][5], MENU_TXT, "Two");
  // Together the items span x 100 to 260 and y 600 to 720. The point (240, 710) is right of One
  // and above Two, yet inside that box; x 270 and y 590 are just outside it.
  mnw.itemx1[k][5] = 150, mnw.itemx2[k][5] = 260, mnw.itemy1[k][5] = 600, mnw.itemy2[k][5] = 620;
  m.answers(0, 1, 1);
  size_t at = m.mark();
  EXPECT_EQ(glue_AVPMouseClickHook(240, 710, 1), 1) << "in the box, between the items";
  EXPECT_TRUE(m.since(at).empty());
  EXPECT_EQ(glue_AVPMouseClickHook(270, 710, 1), 0) << "right of the box";
  EXPECT_EQ(glue_AVPMouseClickHook(240, 590, 0), 0) << "below the box";
  mnw.menu_up = -1;
  m.answers(1, 1, 1);
  mnw.top_win = top;
}

TEST(GlueForwarding, EventsAndAircraftBookkeepingPassThrough)
{
  Manager& m = manager();
  size_t at = m.mark();
  EXPECT_EQ(AVPEventHook(3, 2.5f, 0, 4, 0), 1);
  EXPECT_EQ(AVPGetNumberPlanesToHandle(8, 0), 8);
  char name[KL_STR] = "a.acf", path[KL_STR] = "x:a.acf";
  AVPUpdatePlaneNameAndPath(2, name, path);
  // The log has its own order: the event number, then the fourth argument, then the float, so 3,
  // 2.5, 0, 4, 0 reads "3 4 2.500".
  EXPECT_EQ(m.since(at), (std::vector<std::string>{"event 3 4 2.500", "planes-to-handle 8 0",
                                                   "plane-name 2"}));
}

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------

TEST(GlueCallbacks, WorldAndLocalCoordinatesAboutTheRegionsReferencePoint)
{
  KL_init_constants();
  const AVLMHooks h = table();
  mnw.planet = 0;
  // The reference point follows from this corner: 47 + 1 = 48 north and -123 + 1.5 = -121.5, which
  // is why the last row lands at x 0 and z 0.
  env.lat_sou = 47, env.lon_wes = -123;
  // North is negative z and east is positive x. A degree north is about 111314 m, and the curved
  // earth drops away by 111314² / (2 × 6378000), about 971 m, hence the negative y at elevation 0.
  // A degree east at latitude 48 shrinks by its cosine to about 74484 m.
  struct Row {
    double lat, lon, el, x, y, z;
  } rows[] = {
      {49.0, -121.5, 0, 0.0, -971.42, -111313.98},
      {48.0, -120.5, 0, 74483.6, -434.94, -483.05},
      {48.0, -121.5, 1000, 0, 1000, 0},
  };
  for (const Row& r : rows) {
    double x, y, z, lat, lon, el;
    h.AVLMWorldToLocal_f(r.lat, r.lon, r.el, &x, &y, &z);
    EXPECT_NEAR(x, r.x, 0.5) << r.lat << " " << r.lon;
    EXPECT_NEAR(y, r.y, 0.5) << r.lat << " " << r.lon;
    EXPECT_NEAR(z, r.z, 0.5) << r.lat << " " << r.lon;
    // Converts the result back, so the two callbacks must undo each other. A tolerance of 1e-5
    // degrees is about a metre on the ground.
    h.AVLMLocalToWorld_f(x, y, z, &lat, &lon, &el);
    EXPECT_NEAR(lat, r.lat, 1e-5);
    EXPECT_NEAR(lon, r.lon, 1e-5);
    EXPECT_NEAR(el, r.el, 0.5);
  }
}

TEST(GlueCallbacks, VersionsLanguageAndPlaneCount)
{
  const AVLMHooks h = table();
  int32_t v = 0, host = 0;
  h.AVLMGetVersions_f(&v, &host);
  EXPECT_EQ(v, 670);
  EXPECT_EQ(host, 1);
  EXPECT_EQ(h.AVLMCountPlanes_f(), 8);
  const int lang = mnw.lang;
  // Plugins get the language code plus one for codes 0 to 5; codes outside that range, such as 9
  // and -1, give 0.
  for (auto [code, index] : {std::pair{0, 1}, {5, 6}, {9, 0}, {-1, 0}, {2, 3}}) {
    mnw.lang = code;
    EXPECT_EQ(h.AVLMGetLanguage_f(), index) << "language " << code;
  }
  mnw.lang = lang;
}

TEST(GlueCallbacks, PluginMenusTakeTheFreeNumbersFrom320)
{
  const AVLMHooks h = table();
  // An empty name is what marks a menu number as free, so this frees the whole plugin range.
  for (int m = 320; m < MENU_MAX; m++) mnw.menu_name[m][0] = 0;
  char name[] = "Plugins";
  EXPECT_EQ(h.AVLMCreateMenu_f(0, 0, name), 320);
  EXPECT_STREQ(mnw.menu_name[320], "Plugins");
  char item[] = "Item three";
  // The item's code is the menu number times 100 plus the item: 320 × 100 + 3 = 32003.
  EXPECT_EQ(h.AVLMAppendMenu_f(320, 3, item, 1), 32003);
  EXPECT_STREQ(mnw.item_name[320][3], "Item three");
  EXPECT_EQ(mnw.item_code[320][3], 32003);
  char sub[] = "Sub";
  EXPECT_EQ(h.AVLMCreateMenu_f(320, 3, sub), 321);
  EXPECT_EQ(mnw.menu_prnt[321], 320);
  // A name longer than a menu entry is cut, not refused.
  std::string longname(80, 'n');
  EXPECT_EQ(h.AVLMCreateMenu_f(0, 0, longname.data()), 322);
  EXPECT_EQ(strlen(mnw.menu_name[322]), (size_t)MENU_TXT - 1);
  // Out-of-range ids from a plugin are refused.
  EXPECT_EQ(h.AVLMAppendMenu_f(99, 1, item, 1), -1);
  EXPECT_EQ(h.AVLMAppendMenu_f(320, ITEM_MAX, item, 1), -1);
  EXPECT_EQ(h.AVLMCreateMenu_f(320, -4, sub), -1);
  // 322 is still in use, so getting 321 next shows that the lowest free number is taken, not the
  // one after the last.
  h.AVLMDestroyMenu_f(321);
  EXPECT_EQ(h.AVLMCreateMenu_f(0, 0, sub), 321) << "a removed menu's number is free again";
  for (int m = 320; m < MENU_MAX; m++) snprintf(mnw.menu_name[m], MENU_TXT, "taken");
  EXPECT_EQ(h.AVLMCreateMenu_f(0, 0, name), -1);
  for (int m = 320; m < MENU_MAX; m++) mnw.menu_name[m][0] = 0;
}

TEST(GlueCallbacks, PathsAreCutToTheDocumentedBufferAndTerminated)
{
  const AVLMHooks h = table();
  char saved[KL_STR];
  // Copies the whole field instead of a string, so that the bytes after the terminator are put
  // back too.
  memcpy(saved, gen_path, KL_STR);
  memset(gen_path, 'g', KL_STR);   // no terminator inside the field
  // The 16 extra characters are a guard: a write past the documented length would overwrite a '#'.
  std::vector<char> out(AVLM_PATH_CHARS + 16, '#');
  h.AVLMGetPrefsPath_f(out.data());
  EXPECT_EQ(strlen(out.data()), (size_t)AVLM_PATH_CHARS - 1);
  EXPECT_EQ(out[AVLM_PATH_CHARS], '#') << "nothing past the buffer";
  memcpy(gen_path, saved, KL_STR);
  h.AVLMGetSystemPath_f(out.data());
  EXPECT_STREQ(out.data(), app_path);
}

TEST(GlueCallbacks, FontAndTextureIdsOutsideTheirTablesGiveNothing)
{
  const AVLMHooks h = table();
  EXPECT_EQ(h.AVLMGetTexture_f(0), 300);
  EXPECT_EQ(h.AVLMGetTexture_f(2), 251);
  EXPECT_EQ(h.AVLMGetTexture_f(99), 0);
  EXPECT_EQ(h.AVLMGetTexture_f(-1), 0);
  // Starting at -1 tells a written 0 from a value left untouched. For id 99 the values left by
  // font 8 do the same job.
  int32_t w = -1, ht = -1, d = -1;
  h.AVLMGetFontDimensions_f(17, &w, &ht, &d);
  EXPECT_EQ(w, 14);
  EXPECT_EQ(ht, 10);
  EXPECT_EQ(d, 0);
  h.AVLMGetFontDimensions_f(8, &w, &ht, &d);
  EXPECT_EQ(w, 10);
  EXPECT_EQ(d, 1);
  h.AVLMGetFontDimensions_f(99, &w, &ht, &d);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(ht, 0);
  EXPECT_EQ(d, 0);

  // Drawn for real: a bad font id or texture leaves the frame black.
  clear_frame();
  float white[3] = {1, 1, 1};
  char text[] = "WWWWWWWW";
  h.AVLMBindTexture2d_f(99, 7);
  h.AVLMDrawString_f(white, 100, 100, text, nullptr, 99);
  h.AVLMDrawNumber_f(white, 100, 100, 88.0, 4, 0, 0, -3);
  int lit = 0;
  for (int y = 95; y < 115; y++)
    for (int x = 95; x < 160; x++) lit += read_px(x, y).r > 40;
  EXPECT_EQ(lit, 0);
  // The same string with a valid font does draw, in the colour given.
  float green[3] = {0, 1, 0};
  h.AVLMDrawString_f(green, 100, 100, text, nullptr, 0);
  // The caller's colour is placed in entry 113 of the colour table, so each drawn string
  // overwrites that entry.
  EXPECT_FLOAT_EQ(col_rgb[113][1], 1.0f);
  for (int y = 95; y < 115; y++)
    for (int x = 95; x < 160; x++) lit += read_px(x, y).g > 40;
  EXPECT_GT(lit, 0);
}

TEST(GlueCallbacks, TextureNumbersSkipTakenOnesAndRepeatUntilBound)
{
  const AVLMHooks h = table();
  // Binding a number for the first time creates its texture object, and unbinding does not delete
  // it, so 4895 stays taken.
  glBindTexture(GL_TEXTURE_2D, 4895);   // a taken number inside the range
  glBindTexture(GL_TEXTURE_2D, 0);
  int32_t a[3], b[3];
  h.AVLMGenerateTextureIDs_f(a, 3);
  // Handing out a number does not reserve it. Nothing from the first call was bound, so the second
  // returns the same three; a plugin must bind its textures before asking for more.
  h.AVLMGenerateTextureIDs_f(b, 3);
  EXPECT_EQ(a[0], 4894);
  EXPECT_EQ(a[1], 4896);
  EXPECT_EQ(a[2], 4897);
  for (int i = 0; i < 3; i++) EXPECT_EQ(a[i], b[i]);
}

// ---------------------------------------------------------------------------
// An aircraft drawn for a plugin
// ---------------------------------------------------------------------------

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

// What the drawing sees of slot 1, caught while the model is drawn.
struct Seen {
  float gear = -1, thrust = -1, flap = -1, x = -1;
  int calls = 0;
} seen;

// Runs in the middle of the drawing through KL_host.esys_working. The values must be copied here
// because the slot has its own back by the time the draw call returns.
int catch_drawing_values()
{
  seen.gear = pln[1].gear_deploy[52];
  seen.thrust = flt[1].ENGN_thro[7];
  seen.flap = flt[1].flaprat;
  seen.x = flt[1].x;
  seen.calls++;
  return 1;
}

TEST(GlueCallbacks, APlaneDrawnForAPluginUsesItsStateAndLeavesTheSlotAlone)
{
  KL_init_constants();
  std::string path = std::string(AV_DATA_DIR) + kDefault;
  // Aircraft paths in the slot use colons between folders, so each slash is replaced, including
  // those of the data folder.
  for (char& c : path)
    if (c == '/') c = ':';
  snprintf(set.plane_path[1], KL_STR, "%s", path.c_str());
  snprintf(set.plane_name[1], KL_STR, "%s", "Airliner-400.acf");
  const fs::path dir = fs::path(test_folder());
  // Opened only if no earlier test has done so, since the log files are shared globals.
  if (!cyc) cyc = fopen((dir / "Aerovant.out").string().c_str(), "w");
  if (!xer) xer = fopen((dir / "Error.out").string().c_str(), "w");
  load_plane(1);
  ASSERT_GT(pln[1].size_x, 10.0f) << "the default airliner loaded";
  const float reach = std::max(pln[1].size_x, pln[1].size_z);

  // The slot's own values, all different, so that a value put back in the
  // wrong place shows.
  float* own[27];
  int n = 0;
  flit_struct& f = flt[1];
  for (float* p : {&f.x, &f.y, &f.z, &f.the, &f.phi, &f.psi, &f.flaprat, &f.sbrkrat, &f.slatrat,
                   &f.swdi, &f.FC_ptch, &f.FC_hdng, &f.FC_roll, &pln[1].splr_up})
    own[n++] = p;
  for (int g = 52; g < 57; g++) own[n++] = &pln[1].gear_deploy[g];
  for (int e = 0; e < ACF_ENGINES; e++) own[n++] = &f.ENGN_thro[e];
  ASSERT_EQ(n, 27);
  // Gives 0.03 to 0.29 in steps of 0.01. None equals what the drawing should see: the last engine
  // holds 0.29 against 0.3, the flaps 0.09 against 0.
  for (int i = 0; i < n; i++) *own[i] = 0.01f * (i + 3);
  float before[27];
  for (int i = 0; i < n; i++) before[i] = *own[i];

  // An orthographic camera from above, 6.4 pixels a metre over (0, 0, 0).
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  // glClear leaves the depth buffer alone while depth writes are off, so an earlier test's depths
  // could hide the aircraft.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(0, 0, 1024, 768);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-80, 80, -60, 60, -500, 500);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(90, 1, 0, 0);
  // The program's own view record is set to agree with the matrices: 100 up, looking straight
  // down, no zoom.
  con.zoom_act = 1;
  con.view_xyz[0] = 0, con.view_xyz[1] = 100, con.view_xyz[2] = 0;
  con.view_the = -90, con.view_psi = 0;

  AVLMPlaneDrawState_t state;
  memset(&state, 0x7f, sizeof state);   // beyond the size: must not be read
  // Eight bytes cover just this field and gearPosition. The later fields hold huge floats from the
  // fill, so the thrust of 0.3 and flaps of 0 seen below must be defaults.
  state.structSize = 8;
  state.gearPosition = 1.0f;
  seen = Seen{};
  KL_host.esys_working = catch_drawing_values;
  const AVLMHooks h = table();
  h.AVLMDrawPlane_f(1, 0, 0, 0, 0, 0, 0, 1, &state);
  // Removed at once, so that later drawing does not reach the catcher.
  KL_host.esys_working = nullptr;

  std::vector<unsigned char> px(1024 * 768 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  int lit = 0, outside = 0;
  // The aircraft's larger dimension in pixels at 6.4 a metre, plus 3 pixels of slack, taken as a
  // radius about the window's centre, where (0, 0, 0) falls.
  const float r_px = reach * 6.4f + 3;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      const unsigned char* q = &px[((size_t)y * 1024 + x) * 4];
      if (q[0] + q[1] + q[2] <= 12) continue;
      lit++;
      if (hypotf(x - 512.0f, y - 384.0f) > r_px) outside++;
    }
  EXPECT_GT(lit, 500) << "the airliner shows";
  EXPECT_EQ(outside, 0) << "nothing beyond its reach";
  EXPECT_GE(seen.calls, 1);
  EXPECT_FLOAT_EQ(seen.gear, 1.0f);
  EXPECT_FLOAT_EQ(seen.thrust, 0.3f);
  EXPECT_FLOAT_EQ(seen.flap, 0.0f);
  EXPECT_FLOAT_EQ(seen.x, 0.0f);
  // Compared exactly, because the values must be saved and put back, not worked out again.
  for (int i = 0; i < n; i++) EXPECT_EQ(*own[i], before[i]) << "saved value " << i;

  // A plane number outside the slots is ignored.
  h.AVLMDrawPlane_f(8, 0, 0, 0, 0, 0, 0, 1, &state);
  // Slots run from 0 to 7, so 8 and -1 are the nearest numbers outside on either side. Returning
  // normally is the whole check.
  h.AVLMDrawPlane_f(-1, 0, 0, 0, 0, 0, 0, 1, nullptr);
}

}  // namespace
