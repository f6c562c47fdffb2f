// The menu file's item codes: a code whose digits run past what an int
// holds is read without overflow, held at the int's end, and the items
// around it keep their own codes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "KL_TYPES.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

TEST(MenuNumbers, CodesPastAnIntAreHeldAtItsEnd)
{
  memset(&mnw, 0, sizeof mnw);
  mnw.xres = 1024;
  mnw.yres = 768;
  MACIBM_set_scale();
  MACIBM_program = PROG_AEROVANT;
  book_all_textures();
  snprintf(men_path, KL_STR, "%s/menus_program/Resources/menus/", AV_TEST_FIXTURES);
  mnw.lang = 0;
  MACIBM_read_menus("Overflow.txt");

  EXPECT_STREQ(mnw.menu_name[0], "File");
  const struct { const char* text; int code; } items[] = {
    {"Runaway code", INT_MAX},
    {"Runaway negative code", -INT_MAX},
    {"Largest code", INT_MAX},
    {"One past the largest", INT_MAX},
    {"Quit", 102},
  };
  for (int i = 0; i < 5; i++) {
    EXPECT_STREQ(mnw.item_name[0][i], items[i].text) << i;
    EXPECT_EQ(mnw.item_code[0][i], items[i].code) << items[i].text;
  }
}

// A menu hanging from an item no menu has is damage of the file: the
// alert names the file, not an index.
TEST(MenuNumbers, AMenuHangingFromNoItemNamesTheDamagedFile)
{
  namespace fs = std::filesystem;
  const fs::path d = fs::temp_directory_path() / ("menu_numbers_" + std::to_string(getpid()));
  fs::create_directories(d / "english");
  spit(d / "english" / "Huge.txt", "I\n1 version\nA sub-menu of a huge code.\n0 File\n102 Quit\n\n99999999999 Far\n1 x\n\n");
  memset(&mnw, 0, sizeof mnw);
  mnw.xres = 1024;
  mnw.yres = 768;
  MACIBM_set_scale();
  MACIBM_program = PROG_AEROVANT;
  snprintf(men_path, KL_STR, "%s/", d.string().c_str());
  mnw.lang = 0;
  EXPECT_EXIT(MACIBM_read_menus("Huge.txt"), ::testing::ExitedWithCode(1),
              "The menu file is damaged:\n" + (d / "english" / "Huge.txt").string() +
                  "\nA menu hangs from an item that is no item of a menu.");
  fs::remove_all(d);
}
