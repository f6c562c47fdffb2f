// The menu file's item codes: a code whose digits run past what an int
// holds is read without overflow, held at the int's end, and the items
// around it keep their own codes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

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
