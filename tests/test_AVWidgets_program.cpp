// The widget library in the real program: the dialog sample's window is
// drawn over the flight from the interface sheet, and scripted clicks and
// keys reach its text field, check box, push button, scroll bar and close
// box, which the sample records in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "avlm_loader.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

using namespace avlm_test;

namespace {

const char* kDefault = "Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf";

// A texel of the generated interface sheet (24-bit, rows from the bottom).
std::vector<int> sheet_texel(const fs::path& bmp, int s, int t)
{
  const std::string bytes = slurp(bmp);
  const size_t at = 54 + (size_t)t * 512 * 3 + (size_t)s * 3;
  if (bytes.size() < at + 3) return {};
  return {(unsigned char)bytes[at + 2], (unsigned char)bytes[at + 1], (unsigned char)bytes[at]};
}

TEST(WidgetProgram, ADialogOverTheFlightTakesClicksAndKeysAndCloses)
{
  const fs::path d = scratch("widget_program");
  const fs::path data = d / "data";
  const fs::path plugins = plugin_program_folder(data, kDefault);
  fs::copy_file(AV_AVWIDGETS_LIBRARY, plugins / "AVWidgets.so");
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "dialog.avp", plugins / "dialog.avp");
  {
    std::ofstream script(d / "events.txt");
    script << "20 move 150 430\n21 press 150 430\n22 release 150 430\n" // the text field
              "30 keydown 65\n31 keyup 65\n32 keydown 66\n33 keyup 66\n"  // "ab"
              "40 move 120 399\n41 press 120 399\n42 release 120 399\n"  // the check box
              "50 move 150 369\n51 press 150 369\n52 release 150 369\n"  // the push button
              "60 move 380 420\n61 press 380 420\n62 release 380 420\n"  // a page of the bar
              "200 move 115 491\n201 press 115 491\n202 release 115 491\n"; // the close box
  }
  const fs::path prefs = d / "prefs";
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                          prefs.string() + "' --events '" + (d / "events.txt").string() +
                          "' --frames 300 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);

  const auto rec = lines(prefs / "dialog.avp.txt");
  std::vector<std::string> said, pixels;
  for (const auto& l : rec) (l.rfind("pixels ", 0) == 0 ? pixels : said).push_back(l);
  EXPECT_EQ(said, (std::vector<std::string>{"enabled 1", "text \"a\"", "text \"ab\"",
                                            "message 1301 from check 1",
                                            "message 1300 from push 0",
                                            "message 1500 from bar 10",
                                            "message 1200 from window 0", "closed"}));

  // While open: the title bar and the push button show their sheet texels
  // (s 158, t 357 and s 424, t 301) tinted by the cockpit light.
  ASSERT_GE(pixels.size(), 2u) << ::testing::PrintToString(rec);
  auto parse = [](const std::string& l, int* p, float* light, int* visible) {
    return sscanf(l.c_str(), "pixels %d %d %d %d %d %d light %f %f %f visible %d", &p[0], &p[1],
                  &p[2], &p[3], &p[4], &p[5], &light[0], &light[1], &light[2], visible) == 10;
  };
  int p[6], visible = -1;
  float light[3];
  const auto open = std::find_if(pixels.begin(), pixels.end(), [&](const std::string& l) {
    return parse(l, p, light, &visible) && visible == 1;
  });
  ASSERT_NE(open, pixels.end());
  ASSERT_TRUE(parse(*open, p, light, &visible));
  const fs::path bmp = data / "Resources" / "bitmaps" / "general_interface.BMP";
  const fs::path shipped = fs::exists(bmp) ? bmp : fs::path(AV_DATA_DIR "Resources/bitmaps/general_interface.BMP");
  const std::vector<int> title = sheet_texel(shipped, 158, 357), push = sheet_texel(shipped, 424, 301);
  ASSERT_EQ(title.size(), 3u);
  ASSERT_EQ(push.size(), 3u);
  for (int k = 0; k < 3; k++) {
    EXPECT_NEAR(p[k], title[k] * light[k], 3.0) << *open;
    EXPECT_NEAR(p[3 + k], push[k] * light[k], 3.0) << *open;
  }
  // After the close: hidden, and the title bar's place shows something else.
  ASSERT_TRUE(parse(pixels.back(), p, light, &visible));
  EXPECT_EQ(visible, 0);
  EXPECT_FALSE(std::abs(p[0] - title[0] * light[0]) <= 3 && std::abs(p[1] - title[1] * light[1]) <= 3 &&
               std::abs(p[2] - title[2] * light[2]) <= 3)
      << pixels.back();
  fs::remove_all(d);
}


// A plugin and the widget library each cut to half their size (a copy that
// stopped midway): checked before the loader maps them, each is named in
// "Error.out" and skipped, and the program starts, flies its frames with the
// whole plugin beside them and quits with 0.
TEST(WidgetProgram, HalfAPluginAndHalfTheWidgetLibraryAreNamedAndTheFlightGoesOn)
{
  const fs::path d = scratch("half_libraries");
  const fs::path data = d / "data";
  const fs::path plugins = plugin_program_folder(data, kDefault);
  fs::copy_file(fs::path(AV_SAMPLE_PLUGINS) / "recorder.avp", plugins / "recorder.avp");
  auto half = [](const fs::path& from, const fs::path& to) {
    const std::string b = slurp(from);
    spit(to, b.substr(0, b.size() / 2));
  };
  half(fs::path(AV_SAMPLE_PLUGINS) / "datarefs.avp", plugins / "datarefs.avp");
  half(AV_AVWIDGETS_LIBRARY, plugins / "AVWidgets.so");

  const fs::path prefs = d / "prefs";
  const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" + prefs.string() +
                          "' --frames 30 --fixed-dt 0.02 >'" + (d / "out.txt").string() + "' 2>&1 </dev/null";
  const int rc = system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc)) << slurp(d / "out.txt");
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  const std::string err = slurp(data / "Error.out");
  EXPECT_NE(err.find("Failed: " + (plugins / "datarefs.avp").string() + ".  (This file is a damaged DLL: "),
            std::string::npos) << err;
  EXPECT_NE(err.find("The widget library \"" + (plugins / "AVWidgets.so").string() + "\" could not be loaded: "),
            std::string::npos) << err;
  EXPECT_NE(err.find("past its end"), std::string::npos) << err;
  EXPECT_NE(err.find("Loaded: " + (plugins / "recorder.avp").string() + ".\n"), std::string::npos) << err;
  const std::vector<std::string> told = lines(prefs / "recorder.avp.txt");
  EXPECT_NE(std::find(told.begin(), told.end(), "stop 1"), told.end()) << "the whole plugin ran to the end";
  fs::remove_all(d);
}

}  // namespace
