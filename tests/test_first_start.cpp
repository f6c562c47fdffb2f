// The first start as a new user meets it: the simulator starts with an
// empty settings folder, attended, and the first screen it shows asks for
// the language; the answer is kept in the settings folder, so the next start
// asks nothing.  The read-me's first-start paragraph names that screen and
// that file, and says an unattended run answers by itself.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EVENT.h"
#include "KL_BTN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "general_prefs_rows.h"
#include "platform.h"
#include "test_support.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

namespace fs = std::filesystem;

namespace {

const long kFrames = 3;
fs::path seen_file;       // the child writes the first modal screen's title here
int modal_frames;
bool title_seen;

// The title as the first modal frame draws it on its title bar (the
// frame's title font, 12 units below its top edge).
void see_title(int, float, float y, const char* text, int font)
{
  if (title_seen || mnw.top_win != 996 || font != 103 || y < mnw.win_dy - 13) return;
  title_seen = true;
  std::ofstream(seen_file) << text;
}

// The run is unattended (--frames) so it ends by itself, but is attended
// from the language question on, as a person's start is; the title the
// first modal screen draws is recorded and the screen answered with Return.
void drive(const char* stage)
{
  if (!strcmp(stage, "init:language")) {
    plat_opt.frames = -1;
    BTN_trace.text = see_title;
  }
  if (strcmp(stage, "messages") || mnw.top_win != 996) return;
  modal_frames++;
  if (modal_frames == 2) {
    plat_msg key;
    key.type = PLAT_MSG_KEYDOWN;
    key.wparam = 0x0d;
    plat_post_message(key);
  }
  if (modal_frames > 300) _exit(4);   // never hang the test
}

// The frame count comes back on the first frame past the question.
void finish_start(const char* stage)
{
  drive(stage);
  if (!strcmp(stage, "present") && mnw.top_win != 996 && plat_opt.frames < 0)
    plat_opt.frames = kFrames;
}

int start_once(const fs::path& data, const fs::path& prefs, const fs::path& seen)
{
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    seen_file = seen;
    std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs",
                                     prefs.string(), "--frames", std::to_string(kFrames)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    if (plat_parse_options((int)argv.size(), argv.data(), "aerovant") >= 0) _exit(3);
    KL_frame_trace = finish_start;
    _exit(sim_winmain());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// How the first screen is closed: the program told to end, or the window's
// close button.
enum CloseBy { BY_SIGTERM, BY_CLOSE_BUTTON };
CloseBy close_by;

// Attended from the language question on; its first frame closes the program.
void close_at_question(const char* stage)
{
  if (!strcmp(stage, "init:language")) plat_opt.frames = -1;
  if (strcmp(stage, "messages") || mnw.top_win != 996) return;
  if (modal_frames++ == 0) {
    if (close_by == BY_SIGTERM) {
      raise(SIGTERM);
    } else {
      plat_msg close{};
      close.type = PLAT_MSG_QUIT;
      plat_post_message(close);
    }
  }
  if (modal_frames > 300) _exit(4);   // the close did not end the question
}

int close_at_first_screen(const fs::path& data, const fs::path& prefs)
{
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<std::string> args = {"aerovant", "--data", data.string(), "--prefs",
                                     prefs.string(), "--frames", std::to_string(kFrames)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    if (plat_parse_options((int)argv.size(), argv.data(), "aerovant") >= 0) _exit(3);
    KL_frame_trace = close_at_question;
    _exit(sim_winmain());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The read-me's paragraph that starts with "The first start".
std::string first_start_paragraph()
{
  const std::string readme = slurp(fs::path(AV_TEST_FIXTURES) / ".." / ".." / "README.md");
  const size_t at = readme.find("The first start");
  if (at == std::string::npos) return "";
  const size_t end = readme.find("\n\n", at);
  std::string p = readme.substr(at, end == std::string::npos ? std::string::npos : end - at);
  for (char& c : p)
    if (c == '\n') c = ' ';
  return p;
}

}  // namespace

TEST(FirstStart, AsksTheLanguageOnceAndTheReadMeSaysSo)
{
  const fs::path d = fs::temp_directory_path() / ("first_start_" + std::to_string(getpid()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::create_directories(prefs);
  ASSERT_TRUE(fs::is_empty(prefs));

  ASSERT_EQ(start_once(data, prefs, d / "first.txt"), 0) << slurp(data / "Error.out");
  const std::string title = slurp(d / "first.txt");
  EXPECT_EQ(title, "Language:") << "the first screen of a first start";
  const char* kept = "Avsuite 6 Language & Res.prf";
  EXPECT_TRUE(fs::is_regular_file(prefs / kept)) << "the answer is not kept";

  ASSERT_EQ(start_once(data, prefs, d / "second.txt"), 0) << slurp(data / "Error.out");
  EXPECT_FALSE(fs::exists(d / "second.txt")) << "the second start asked again: "
                                              << slurp(d / "second.txt");

  const std::string para = first_start_paragraph();
  ASSERT_FALSE(para.empty()) << "the read-me has no first-start paragraph";
  EXPECT_NE(para.find("\"" + title + "\""), std::string::npos) << para;
  EXPECT_NE(para.find(std::string("\"") + kept + "\""), std::string::npos) << para;
  EXPECT_NE(para.find("--frames"), std::string::npos) << "how to answer unattended: " << para;
  if (!HasFailure()) fs::remove_all(d);   // a failure leaves its pictures and reports
}

// A new user closes the first screen, the language question, by ending the
// program or by the window's close button: nothing is written, so the next
// start asks again and flies in the start-up weather at the start-up
// airport, and no settings file is set aside as damaged.
class FirstScreenClosed : public ::testing::TestWithParam<CloseBy> {};

TEST_P(FirstScreenClosed, WritesNothingAndTheNextStartFliesAsAFirstStart)
{
  const fs::path d = fs::temp_directory_path() /
                     ("first_closed_" + std::to_string(getpid()) + "_" + std::to_string((int)GetParam()));
  fs::remove_all(d);
  const fs::path data = d / "data", prefs = d / "prefs";
  make_data_folder(data);
  fs::create_directories(prefs);
  close_by = GetParam();

  ASSERT_EQ(close_at_first_screen(data, prefs), 0) << slurp(data / "Error.out");
  std::string written;
  for (const auto& e : fs::directory_iterator(prefs)) written += e.path().filename().string() + " ";
  EXPECT_EQ(written, "") << "nothing was asked or set: nothing is kept";

  ASSERT_EQ(start_once(data, prefs, d / "next.txt"), 0) << slurp(data / "Error.out");
  EXPECT_EQ(slurp(d / "next.txt"), "Language:") << "the next start asks the language";
  const std::string errors = slurp(data / "Error.out");
  EXPECT_EQ(errors.find("is damaged"), std::string::npos) << errors;
  for (const auto& e : fs::directory_iterator(prefs))
    EXPECT_EQ(e.path().string().find(".damaged"), std::string::npos) << e.path();
  // The general file the next start wrote at its quit holds the start-up
  // airport, visibility (10 nm), pressures and the network ports.
  const std::string general = slurp(prefs / "Avsuite 6 Aerovant.prf");
  ASSERT_EQ((long)general.size(), row_at(55)) << "the next start's settings";
  EXPECT_EQ(general.substr(row_at(3), 5), std::string("KSBD\0", 5));
  EXPECT_NEAR(at_offset<float>(general, row_at(11) + 24), 10 * 1852.0f, 5);
  EXPECT_NEAR(at_offset<float>(general, row_at(11)), 29.92f, 0.01f);
  EXPECT_NEAR(at_offset<float>(general, row_at(17)), 29.92f, 0.01f);
  EXPECT_EQ(general.substr(row_at(44), 6), std::string("49000\0", 6));
  EXPECT_EQ(slurp(prefs / "Avsuite 6 Pilot.prf"), "I\n6510 version\nAerovant Pilot.txt\n");
  if (!HasFailure()) fs::remove_all(d);
}

INSTANTIATE_TEST_SUITE_P(ByEndOrClose, FirstScreenClosed, ::testing::Values(BY_SIGTERM, BY_CLOSE_BUTTON),
                         [](const ::testing::TestParamInfo<CloseBy>& i) {
                           return std::string(i.param == BY_SIGTERM ? "Sigterm" : "CloseButton");
                         });
