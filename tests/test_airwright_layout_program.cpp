// Every editing window of the aircraft editor, opened from its menu command
// in a run on the default data (in this process), with its layout read from
// what it drew: no caption lies over another or runs into a field, and none
// leaves its window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "editor_layout_run.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

namespace fs = std::filesystem;

TEST(AirwrightLayout, NoCaptionLiesOverAnotherOrAFieldInAnyWindow)
{
  const fs::path d = fs::temp_directory_path() / ("av_airwright_layout_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  fs::create_directories(d / "prefs");
  EditorLayoutRun r;
  r.picture_prefix = "airwright ";
  std::vector<int> codes, wins;
  // The windows its menus open.
  for (int c : {200, 201, 203, 204, 206, 207, 208, 210, 211, 212, 213, 214, 215, 216, 217, 218, 220, 221, 222, 223,
                224, 225, 226, 227, 228, 229, 230, 232, 234, 235, 237, 300, 301, 303, 304, 306, 600, 601, 602, 603})
    codes.push_back(c);
  for (int c = 700; c <= 723; c++) codes.push_back(c);
  r.screens.push_back({"main", [] { MACIBM_startwind(0, "test"); }});
  wins.push_back(0);
  for (int c : codes) {
    r.screens.push_back({"window " + std::to_string(c), [c] { pln_handlemenu(c); }});
    wins.push_back(c);
  }
  r.run(d, d / "data", d / "prefs", "airwright", pln_winmain);
  r.expect_sound(wins);
  fs::remove_all(d);
}

// The question asked before unsaved changes to a never-saved aircraft are
// lost names it "Untitled", and each of the editor's dialogs shows the
// buttons of its kind: the save question Save, Don't Save and Cancel, the
// save dialog Save and Cancel, the open dialog Open and Cancel.
std::vector<std::string> shown;
void note_text(const char* text, int, int number, const float*)
{
  if (!number && text) shown.push_back(text);
}

TEST(AirwrightQuestions, TheQuestionNamesANewAircraftAndEachDialogHasItsButtons)
{
  const fs::path d = fs::temp_directory_path() / ("av_airwright_question_" + std::to_string(getpid()));
  fs::remove_all(d);
  make_data_folder(d / "data");
  fs::create_directories(d / "prefs");
  static std::map<int, std::vector<std::string>> on_screen;   // by screen: the texts drawn there
  static int frames;
  on_screen.clear();
  frames = 0;
  KL_frame_trace = [](const char* stage) {
    if (!strcmp(stage, "messages")) {
      frames++;
      if (frames == 10) {
        pln_handlemenu(100);   // New: a never-saved aircraft
        pset.acf_mod = 1;
        pln_handlemenu(100);   // New again: the question (its own loop)
      }
    }
    if (!strcmp(stage, "present") && mnw.top_win >= 997) {
      const int w = mnw.top_win;
      on_screen[w] = shown;
      shown.clear();
      // Each modal screen once, then on to the next.
      if (w == 997) {
        MACIBM_startwind(0, "test");
        char name[KL_STR] = "", path[KL_STR] = "";
        MACIBM_opensave(999, 3, name, path);
        MACIBM_opensave(998, 3, name, path);
      } else {
        MACIBM_startwind(0, "test");
      }
    }
    if (!strcmp(stage, "present")) shown.clear();
  };
  OGL_text_trace = note_text;
  spit(d / "script.txt", "1 move 1020 5\n");
  std::vector<std::string> args = {"airwright", "--data", (d / "data").string(), "--prefs", (d / "prefs").string(),
                                   "--frames", "40", "--fixed-dt", "0.02", "--events", (d / "script.txt").string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  ASSERT_LT(plat_parse_options((int)argv.size(), argv.data(), "airwright"), 0);
  gdone = 0;
  pln_winmain();
  OGL_text_trace = nullptr;
  KL_frame_trace = nullptr;
  auto has = [](int w, const std::string& t) {
    for (const std::string& s : on_screen[w])
      if (s.find(t) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has(997, "Save the changes to Untitled before going on?"));
  for (const char* b : {"Save", "Don't Save", "Cancel"}) EXPECT_TRUE(has(997, b)) << b;
  EXPECT_TRUE(has(999, "Save") && has(999, "Cancel"));
  EXPECT_FALSE(has(999, "Open"));
  EXPECT_TRUE(has(998, "Open") && has(998, "Cancel"));
  EXPECT_FALSE(has(998, "Save"));
  fs::remove_all(d);
}
