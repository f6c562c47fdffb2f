// The file dialog: which entries a kind lists and in what order, and the open
// and save screens driven by keys and clicks posted from the frame trace:
// the middle entry selected, folders down and up (never above a kind's own
// folder), the limits on a typed save name and on the entries listed, and
// what the dialog draws, read back from the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "INLINE.h"
#include "KL_GRAPH.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "coded_interface.h"
#include "test_support.h"

namespace fs = std::filesystem;

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

static fs::path scratch()
{
  static fs::path d = fs::temp_directory_path() / ("kl_dialog_" + std::to_string(getpid()));
  return d;
}

static void touch(const fs::path& p)
{
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

static std::vector<std::string> listed(int kind)
{
  std::vector<std::string> names;
  int n = GetDirItems(kind);
  for (int i = 0; i < n; i++) names.push_back(g_file[i]);
  return names;
}

// ---------------------------------------------------------------------------
// Listings (no window)
// ---------------------------------------------------------------------------

TEST(DialogListing, WhichEntriesEachKindTakes)
{
  struct Case { const char* name; int kind, folder, taken; };
  const Case cases[] = {
    {"x.acf", 3, 0, 1},   {"x.ACF", 3, 0, 1},   {"x.AcF", 3, 0, 1},   {"x.txt", 3, 0, 0},
    {"ac", 3, 0, 0},      {"sub", 3, 1, 1},     {".git", 3, 1, 0},    {".hidden.acf", 3, 0, 0},
    {"notes.txt", 0, 0, 1}, {"notes.txt", 4, 0, 1}, {"x.wpn", 2, 0, 1}, {"x.afl", 2, 0, 0},
    {"boom.wav", 15, 0, 1}, {"boom.wav", 17, 0, 0}, {"dir", 17, 1, 1},  {"dir", 18, 1, 1},
    {"pic.bmp", 14, 0, 1}, {"obj.obj", 13, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(takeit(c.name, c.kind, c.folder), c.taken) << c.name << " kind " << c.kind;
}

TEST(DialogListing, SortedFilteredFoldersAndFilesTogether)
{
  const fs::path d = scratch() / "acf";
  fs::remove_all(d);
  for (const char* f : {"b.acf", "A.ACF", "a.Acf", ".hidden.acf", "notes.txt"}) touch(d / f);
  fs::create_directories(d / "sub");
  fs::create_directories(d / ".git");
  snprintf(wrk_path, KL_STR, "%s/", d.c_str());
  EXPECT_EQ(listed(3), (std::vector<std::string>{"A.ACF", "a.Acf", "b.acf", "sub"}));
  GetDirItems(3);
  EXPECT_STREQ(g_id[0], "file");
  EXPECT_FALSE(g_is_folder[0]);
  EXPECT_EQ(std::string(g_path[0]), std::string(wrk_path) + "A.ACF");
  EXPECT_STREQ(g_id[3], "fold");
  EXPECT_TRUE(g_is_folder[3]);
  const std::string sub = g_path[3];
  EXPECT_EQ(sub.substr(0, strlen(wrk_path) + 3), std::string(wrk_path) + "sub");
  EXPECT_TRUE(sub.back() == ':' || sub.back() == '\\' || sub.back() == '/') << sub;
  // Every file of kind 0, still sorted byte-wise.
  EXPECT_EQ(listed(0), (std::vector<std::string>{"A.ACF", "a.Acf", "b.acf", "notes.txt", "sub"}));
  // Folders only.
  EXPECT_EQ(listed(17), (std::vector<std::string>{"sub"}));

  const fs::path e = scratch() / "plain";
  fs::remove_all(e);
  for (const char* f : {"b", "A", "a"}) touch(e / f);
  snprintf(wrk_path, KL_STR, "%s/", e.c_str());
  EXPECT_EQ(listed(0), (std::vector<std::string>{"A", "a", "b"}));
}

TEST(DialogListing, LongNamesAreCutForShowingButKeptInThePath)
{
  const fs::path d = scratch() / "long";
  fs::remove_all(d);
  const std::string name = std::string(60, 'n') + ".acf";
  touch(d / name);
  snprintf(wrk_path, KL_STR, "%s/", d.c_str());
  ASSERT_EQ(GetDirItems(3), 1);
  EXPECT_EQ(strlen(g_file[0]), 39u);
  EXPECT_EQ(std::string(g_path[0]), std::string(wrk_path) + name);
}

TEST(DialogListing, AFolderOfMoreEntriesThanTheTablesHoldListsTheFirstThousand)
{
  const fs::path d = scratch() / "crowded";
  fs::remove_all(d);
  fs::create_directories(d);
  char n[32];
  for (int i = 0; i < 1003; i++) {
    snprintf(n, sizeof n, "f%04d.acf", i);
    std::ofstream(d / n) << "x";
  }
  std::ofstream(d / "a.txt") << "x";   // not taken, so it holds no slot
  snprintf(wrk_path, KL_STR, "%s/", d.c_str());
  ASSERT_EQ(GetDirItems(3), DIALOG_ENTRIES);
  EXPECT_STREQ(g_file[0], "f0000.acf");
  EXPECT_STREQ(g_file[DIALOG_ENTRIES - 1], "f0999.acf");
  EXPECT_EQ(std::string(g_path[DIALOG_ENTRIES - 1]), std::string(wrk_path) + "f0999.acf");
  fs::remove_all(d);
}

TEST(DialogListing, WorkingPathMustBeAFolder)
{
  snprintf(wrk_path, KL_STR, "%s", "/no/separator/at/the/end");
  plat_opt.frames = 1L << 40;
  EXPECT_EXIT(GetDirItems(0), ::testing::ExitedWithCode(1),
              "Working path does not appear to be a directory!");
}

// ---------------------------------------------------------------------------
// The dialog screens, in the window
// ---------------------------------------------------------------------------

static void start_framework()
{
  static bool started;
  if (started) return;
  started = true;
  fs::path d = scratch() / "program";
  fs::remove_all(d);
  make_data_folder(d);
  plat_opt.data_dir = d.string();
  plat_opt.prefs_dir = (scratch() / "prefs").string();
  plat_opt.frames = 1L << 40;   // the first-start language chooser must not wait
  MACIBM_init();
  MACIBM_startwind(0, "ready to go");
}

// What the frame trace does on the dialog's n-th frame.
static std::map<int, std::function<void()>> script;
static int dialog_frames;

static void run_script(const char* stage)
{
  if (strcmp(stage, "messages") || (mnw.top_win != 998 && mnw.top_win != 999)) return;
  dialog_frames++;
  auto it = script.find(dialog_frames);
  if (it != script.end()) it->second();
  if (dialog_frames > 200) MACIBM_startwind(0, "test gave up");   // never hang
}

static int run_dialog(int mode, int kind, char* name, char* path)
{
  dialog_frames = 0;
  KL_frame_trace = run_script;
  plat_opt.frames = -1;
  int r = MACIBM_opensave(mode, kind, name, path);
  KL_frame_trace = nullptr;
  plat_opt.frames = 1L << 40;
  script.clear();
  return r;
}

static void key(unsigned vk)
{
  plat_msg m;
  m.type = PLAT_MSG_KEYDOWN;
  m.wparam = (int)vk;
  plat_post_message(m);
}

static void type(const std::vector<unsigned>& keys)
{
  for (unsigned k : keys) key(k);
}

// A click at program position (x, y) of the current screen.
static void click(float x, float y)
{
  plat_msg m;
  m.x = (int)((x + mnw.win_x) * mnw.xy_scale + mnw.xoff);
  m.y = (int)(mnw.yres - (y + mnw.win_y) * mnw.xy_scale);
  m.type = PLAT_MSG_MOUSEMOVE;
  plat_post_message(m);
  m.type = PLAT_MSG_LBUTTONDOWN;
  plat_post_message(m);
}

class DialogScreen : public ::testing::Test {
protected:
  char name[KL_STR] = "", path[KL_STR] = "";
  void SetUp() override
  {
    start_framework();
    ASSERT_TRUE(ogl_ready);
    MACIBM_startwind(0, "test");
  }
};

TEST_F(DialogScreen, OpenStartsOnTheMiddleEntry)
{
  const fs::path d = scratch() / "aircraft";
  fs::remove_all(d);
  for (const char* f : {"b.acf", "A.ACF", "a.Acf"}) touch(d / f);
  fs::create_directories(d / "sub");
  snprintf(acf_path, KL_STR, "%s/", d.c_str());
  script[2] = [] { key(0x0d); };
  EXPECT_EQ(run_dialog(998, 3, name, path), 1);
  EXPECT_STREQ(name, "b.acf");   // entry 4 / 2 of A.ACF a.Acf b.acf sub
  EXPECT_EQ(std::string(path), (d / "b.acf").string());
  EXPECT_EQ(mnw.top_win, 0);
}

TEST_F(DialogScreen, FoldersDownAndUpButNeverAboveTheKindsFolder)
{
  const fs::path d = scratch() / "weapons";
  fs::remove_all(d);
  for (const char* f : {"a.wpn", "z.wpn", "sub/x.wpn"}) touch(d / f);
  snprintf(wpn_path, KL_STR, "%s/", d.c_str());
  static std::vector<std::string> seen;
  seen.clear();
  auto note = [] { seen.push_back(wrk_path); };
  script[2] = [] { key(0x0d); };             // the middle entry is the folder "sub"
  script[4] = [=] { note(); click(163, 287); };   // up
  script[6] = [=] { note(); click(163, 287); };   // no up button in the kind's own folder
  script[8] = [=] { note(); key(0x0d); };     // into "sub" again
  script[10] = [=] { note(); key(0x0d); };    // its only file
  ASSERT_EQ(run_dialog(998, 2, name, path), 1);
  ASSERT_EQ(seen.size(), 4u);
  const std::string top = std::string(d.c_str()) + "/";
  EXPECT_EQ(seen[0].substr(0, top.size() + 3), top + "sub");
  EXPECT_EQ(seen[1], top);
  EXPECT_EQ(seen[2], top);
  EXPECT_EQ(seen[3].substr(0, top.size() + 3), top + "sub");
  EXPECT_STREQ(name, "x.wpn");
  EXPECT_EQ(std::string(path).substr(0, top.size() + 3), top + "sub");
  EXPECT_EQ(fs::path(plat_native_path(path)), d / "sub" / "x.wpn");
}

TEST_F(DialogScreen, SaveKeepsThirtyTypedCharactersInTheFolderShown)
{
  const fs::path d = scratch() / "logs";
  fs::remove_all(d);
  fs::create_directories(d);
  snprintf(log_path, KL_STR, "%s/", d.c_str());
  script[2] = [] { type(std::vector<unsigned>(40, 0x41)); };
  script[4] = [] { key(0x0d); };
  ASSERT_EQ(run_dialog(999, 6, name, path), 1);
  EXPECT_EQ(std::string(name), std::string(30, 'a'));
  EXPECT_EQ(std::string(path), (d / std::string(30, 'a')).string());
  EXPECT_EQ(mnw.top_win, 0);
}

TEST_F(DialogScreen, SaveSuggestsTheCallersNameSelectedSoTypingReplacesIt)
{
  const fs::path d = scratch() / "logs2";
  fs::remove_all(d);
  fs::create_directories(d);
  snprintf(log_path, KL_STR, "%s/", d.c_str());
  snprintf(name, KL_STR, "%s", "my log");
  // A paint of the dialog (the window uncovered) keeps the text.
  script[2] = [] {
    plat_msg paint;
    paint.type = PLAT_MSG_PAINT;
    plat_post_message(paint);
    type({0x32});   // "2"
  };
  script[4] = [] { key(0x0d); };
  ASSERT_EQ(run_dialog(999, 6, name, path), 1);
  EXPECT_STREQ(name, "2");
  EXPECT_EQ(std::string(path), (d / "2").string());

  // A click in the name field puts the caret after the name: typing adds.
  snprintf(name, KL_STR, "%s", "my log");
  script[2] = [] { click(40, 17); };
  script[4] = [] { type({0x32}); };
  script[6] = [] { key(0x0d); };
  ASSERT_EQ(run_dialog(999, 6, name, path), 1);
  EXPECT_STREQ(name, "my log2");
  // Backspace on the selected name clears it.
  snprintf(name, KL_STR, "%s", "my log");
  script[2] = [] { key(0x08); };
  script[4] = [] { type({0x41}); };
  script[6] = [] { key(0x0d); };
  ASSERT_EQ(run_dialog(999, 6, name, path), 1);
  EXPECT_STREQ(name, "a");
}

// The dialog's own button beside Cancel: Save takes the name shown, Open
// the entry selected; one click on an entry selects it, a second click on
// it within half a second opens it (a folder is entered).
TEST_F(DialogScreen, TheSaveAndOpenButtonsAndTwoClicksOpen)
{
  const fs::path d = scratch() / "buttons";
  fs::remove_all(d);
  for (const char* f : {"a.acf", "b.acf", "c.acf", "sub/x.acf"}) touch(d / f);
  snprintf(acf_path, KL_STR, "%s/", d.c_str());
  snprintf(name, KL_STR, "%s", "new one");
  script[2] = [] { click(100, 52); };   // Save
  ASSERT_EQ(run_dialog(999, 3, name, path), 1);
  EXPECT_STREQ(name, "new one");

  // Open with the middle entry (c.acf of a b c sub) selected.
  name[0] = path[0] = 0;
  script[2] = [] { click(100, 52); };
  ASSERT_EQ(run_dialog(998, 3, name, path), 1);
  EXPECT_STREQ(name, "c.acf");

  // One click on the row above selects b.acf and opens nothing; a click on
  // it again opens it.
  static int open_after_one;
  open_after_one = 0;
  name[0] = path[0] = 0;
  script[2] = [] { click(128, 178); };
  script[4] = [] { open_after_one = mnw.top_win; };
  script[5] = [] { click(128, 168); };   // the same entry, now the selected row
  ASSERT_EQ(run_dialog(998, 3, name, path), 1);
  EXPECT_EQ(open_after_one, 998) << "one click opens nothing";
  EXPECT_STREQ(name, "b.acf");

  // Two clicks on the folder enter it; its only file opens with Return.
  name[0] = path[0] = 0;
  static std::string inside;
  script[2] = [] { click(128, 158); };   // sub, below c.acf
  script[4] = [] { click(128, 168); };
  script[7] = [] { inside = wrk_path; key(0x0d); };
  ASSERT_EQ(run_dialog(998, 3, name, path), 1);
  EXPECT_NE(inside.find("sub"), std::string::npos) << inside;
  EXPECT_STREQ(name, "x.acf");
}

// The dialog opens in the folder of the file at hand, below the kind's own
// folder, with that file selected (open) or its name suggested (save); a
// path outside what the kind may show is not followed.
TEST_F(DialogScreen, OpensInTheFolderOfTheFileAtHand)
{
  const fs::path d = scratch() / "at_hand";
  fs::remove_all(d);
  for (const char* f : {"top.acf", "Jets/a.acf", "Jets/b.acf", "Jets/c.acf"}) touch(d / f);
  snprintf(acf_path, KL_STR, "%s/", d.c_str());
  static std::string shown_folder;
  auto note = [] { shown_folder = wrk_path; key(0x0d); };
  snprintf(name, KL_STR, "%s", "a.acf");
  snprintf(path, KL_STR, "%s", (d / "Jets" / "a.acf").c_str());
  script[2] = note;
  ASSERT_EQ(run_dialog(998, 3, name, path), 1);
  EXPECT_EQ(shown_folder, (d / "Jets").string() + "/");
  EXPECT_STREQ(name, "a.acf") << "the file at hand selected, not the middle entry";

  snprintf(name, KL_STR, "%s", "a.acf");
  snprintf(path, KL_STR, "%s", (d / "Jets" / "a.acf").c_str());
  script[2] = note;
  ASSERT_EQ(run_dialog(999, 3, name, path), 1);
  EXPECT_EQ(std::string(path), (d / "Jets" / "a.acf").string());

  // A weapon's folder may not be left: a path elsewhere starts at the top.
  const fs::path w = scratch() / "at_hand_wpn";
  fs::remove_all(w);
  touch(w / "w.wpn");
  snprintf(wpn_path, KL_STR, "%s/", w.c_str());
  snprintf(name, KL_STR, "%s", "a.acf");
  snprintf(path, KL_STR, "%s", (d / "Jets" / "a.acf").c_str());
  script[2] = note;
  ASSERT_EQ(run_dialog(998, 2, name, path), 1);
  EXPECT_EQ(shown_folder, w.string() + "/");
}

TEST_F(DialogScreen, ATypedNameCannotLeaveTheFolder)
{
  const fs::path d = scratch() / "logs3";
  fs::remove_all(d);
  fs::create_directories(d);
  snprintf(log_path, KL_STR, "%s/", d.c_str());
  // "../evil", "..", "a/b", "a\b"
  const std::vector<std::vector<unsigned>> typed = {
    {0xbe, 0xbe, 0xbf, 0x45, 0x56, 0x49, 0x4c}, {0xbe, 0xbe}, {0x41, 0xbf, 0x42}, {0x41, 0xdc, 0x42}};
  for (const auto& keys : typed) {
    static bool still_open;
    static std::string shown;
    still_open = false;
    name[0] = 0;
    script[2] = [keys] { type(keys); };
    script[4] = [] { key(0x0d); };
    script[7] = [] {
      still_open = true;
      shown = g_cs_input;
      MACIBM_startwind(0, "another screen");
    };
    EXPECT_EQ(run_dialog(999, 6, name, path), 0) << shown;
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(shown.find('.') != std::string::npos || shown.find('/') != std::string::npos ||
                shown.find('\\') != std::string::npos)
        << shown;
    EXPECT_EQ(name[0], 0);
  }
}

TEST_F(DialogScreen, CancelReturnsNothing)
{
  snprintf(log_path, KL_STR, "%s/", scratch().c_str());
  MACIBM_startwind(10, "test");
  script[2] = [] { click(230, 52); };
  EXPECT_EQ(run_dialog(998, 6, name, path), 0);
  EXPECT_EQ(mnw.top_win, 10);
  EXPECT_LT(dialog_frames, 5);
}

// ---------------------------------------------------------------------------
// What the dialog draws (read in the frame after, before that frame's swap)
// ---------------------------------------------------------------------------

// The texel of glyph c (small letters and '|') of font 106: cells 6 x 11,
// 21 a row, from texel (265, 289).
static texel glyph_106(char c)
{
  int g = (c == '|') ? 79 : 12 + 2 * (c - 'a');
  return {265 + g % 21 * 6, 289 + g / 21 * 11};
}

static texel screen_texel(float x, float y)
{
  return coded_texel_at((int)(mnw.win_x + x), (int)(mnw.win_y + y));
}

TEST_F(DialogScreen, DrawsItsBoxListTrailAndUpButton)
{
  const fs::path d = scratch() / "drawn";
  fs::remove_all(d);
  for (const char* f : {"a.wpn", "z.wpn", "sub/x.wpn"}) touch(d / f);
  snprintf(wpn_path, KL_STR, "%s/", d.c_str());
  static std::vector<std::string> failures;
  failures.clear();
  auto check = [](bool ok, const std::string& what) {
    if (!ok) failures.push_back(what);
  };
  // The up button's left cap: the bar is 6 n + 21 units wide (made even),
  // centred at 163, 22 high around 287.
  static float up_x0;
  const float n = (float)strlen(mnw.text[605]);
  up_x0 = 163 - 2.0f * (float)intround((6 * n + 21) / 2) / 2;
  static const texel UP_CAP = {422, 292};

  // Colours first, with a white interface: every glyph a block of its colour.
  load_interface_stand_in(false);
  script[2] = [=] {
    // The list: the selected row ("sub", a folder) at 168, the rows before
    // and after it 10 units above and below, each name from x 36.
    auto colour_at = [](float x, float y, int index) {
      unsigned char p[4];
      glReadPixels((int)(mnw.win_x + x), (int)(mnw.win_y + y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
      return abs(p[0] - (int)lroundf(col_rgb[index][0] * 255)) <= 2 &&
             abs(p[1] - (int)lroundf(col_rgb[index][1] * 255)) <= 2 &&
             abs(p[2] - (int)lroundf(col_rgb[index][2] * 255)) <= 2;
    };
    check(colour_at(37, 164, 85), "the selected folder's name at 28 + 8, 168 - 3");
    check(colour_at(37, 176, 66), "the file before it, 10 units higher");
    check(colour_at(37, 154, 66), "the file after it, 10 units lower");
    check(!colour_at(37, 186, 66) && !colour_at(37, 186, 85), "no entry before the first");
    load_interface_stand_in(true);
  };
  script[3] = [=] {
    check(screen_texel(20, 30) == texel{128 + 12, 366 + 22}, "the inner box's corner at 8, 8");
    check(screen_texel(20, 15) == glyph_106('s'), "the selected name \"sub\" from 20, 17");
    // The trail: the k-th folder of the path at 15 + 10 k, 420 - 10 k.
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = wrk_path; *p; p++) {
      if (*p == '/' || *p == ':' || *p == '\\') {
        if (!part.empty()) parts.push_back(part);
        part.clear();
      } else {
        part += *p;
      }
    }
    for (size_t k = 1; k <= parts.size(); k++) {
      const char c = parts[k - 1][0];
      if (c < 'a' || c > 'z') continue;
      check(screen_texel(15 + 10.0f * k, 420 - 10.0f * k - 2) == glyph_106(c),
            "trail line " + std::to_string(k) + " (" + parts[k - 1] + ")");
    }
    const float k = (float)parts.size() + 1;
    check(screen_texel(15 + 10 * k, 420 - 10 * k - 2).s < 265, "no line after the last folder");
    check(!(screen_texel(up_x0 + 2, 277) == UP_CAP), "no up button in the kind's own folder");
    key(0x0d);   // into "sub"
  };
  script[5] = [=] {
    check(screen_texel(up_x0 + 2, 277) == UP_CAP, "the up button below a folder");
    int depth = 0;
    for (const char* p = wrk_path; *p; p++)
      if ((*p == '/' || *p == ':' || *p == '\\') && p[1]) depth++;
    check(screen_texel(15 + 10.0f * depth, 420 - 10.0f * depth - 2) == glyph_106('s'),
          "the trail's last line is \"sub\"");
    click(230, 52);   // Cancel
  };
  EXPECT_EQ(run_dialog(998, 2, name, path), 0);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_GE(dialog_frames, 5);
}

TEST_F(DialogScreen, SaveShowsTheTypedNameCutToThirtyWithACaret)
{
  const fs::path d = scratch() / "logs4";
  fs::remove_all(d);
  fs::create_directories(d);
  snprintf(log_path, KL_STR, "%s/", d.c_str());
  load_interface_stand_in(true);
  static std::vector<std::string> failures;
  failures.clear();
  script[2] = [] { type(std::vector<unsigned>(40, 0x41)); };
  script[3] = [] {
    if (!(screen_texel(20 + 6 * 29, 15) == glyph_106('a'))) failures.push_back("the 30th 'a'");
    if (!(screen_texel(20 + 6 * 30, 15) == glyph_106('|'))) failures.push_back("the caret after it");
    if (screen_texel(20 + 6 * 31, 15) == glyph_106('a')) failures.push_back("nothing after the caret");
    click(230, 52);
  };
  EXPECT_EQ(run_dialog(999, 6, name, path), 0);
  for (const std::string& f : failures) ADD_FAILURE() << f;
}
