// Keys: program codes, characters, modifiers and the text-entry buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Kl_MNW.h"
#include "test_support.h"

struct Key { int modifier, code; };
static std::vector<Key> got;
static std::vector<int> fkeys;

void APPLICATION_update() {}
void APPLICATION_handlekey(int modifier, int code) { got.push_back({modifier, code}); }
void APPLICATION_handlemenu(int) {}

class Keys : public ::testing::Test {
protected:
  void SetUp() override
  {
    got.clear();
    fkeys.clear();
    g_cs_input[0] = 0;
    return_hit = 0;
    mnw.top_win = 0;
    mnw.lang = 0;
    mnw.menu_up = -1;
    KL_host = KL_host_struct();
    KL_host.function_key = [](int n) { fkeys.push_back(n); };
    plat_inject_modifiers(0, 0);
    book_all_textures();
  }
  void TearDown() override { plat_inject_modifiers(-1, -1); }
  static Key press(unsigned vk, int shift = 0, int control = 0)
  {
    plat_inject_modifiers(shift, control);
    got.clear();
    MACIBM_handlekey(vk);
    return got.empty() ? Key{-1, -1} : got.back();
  }
};

TEST_F(Keys, CodesAndModifiers)
{
  mnw.top_win = 5;   // off the flying screen
  struct { unsigned vk; int shift, control, modifier, code; } cases[] = {
    {'1', 1, 0, 0, '!'},       {'2', 1, 0, 0, '@'},     {'0', 1, 0, 0, ')'},
    {'A', 0, 1, 3, 'a'},       {'A', 1, 0, 0, 'A'},     {'A', 0, 0, 0, 'a'},
    {0x26, 0, 1, 1, 32256},    {0x26, 1, 0, 1, 50000},  {0x25, 1, 0, 1, 50001},
    {0x28, 1, 0, 1, 50002},    {0x27, 1, 0, 1, 50003},  {0x27, 0, 0, 1, 31744},
    {0x61, 0, 0, 1, 21248},    {0x68, 0, 0, 1, 23296},  {0x09, 0, 0, 1, 12288},
    {0xde, 0, 0, 0, '\''},     {0xde, 1, 0, 0, '"'},    // the quote key
    {0xbd, 0, 0, 0, '-'},      {0xbd, 1, 0, 0, '_'},    {0xbb, 0, 0, 0, '='},
    {0xbb, 1, 0, 0, '+'},      {0xdb, 0, 0, 0, '['},    {0xdd, 1, 0, 0, '}'},
    {0xba, 0, 0, 0, ';'},      {0xbc, 1, 0, 0, '<'},    {0xbe, 0, 0, 0, '.'},
    {0xbf, 1, 0, 0, '?'},      {0xc0, 0, 0, 0, '`'},    {0xc0, 1, 0, 0, '~'},
    {0xdc, 0, 0, 0, '\\'},     {0xdc, 1, 0, 0, '|'},
    {0x70, 0, 0, 0, 'p'},      // F1 off the flying screen is a plain character
    {0x0d, 0, 0, 0, 13},       {0x1b, 0, 0, 0, 27},
  };
  for (auto c : cases) {
    Key k = press(c.vk, c.shift, c.control);
    EXPECT_EQ(k.modifier, c.modifier) << std::hex << c.vk << " shift " << c.shift;
    EXPECT_EQ(k.code, c.code) << std::hex << c.vk << " shift " << c.shift;
  }
  EXPECT_TRUE(fkeys.empty());
}

TEST_F(Keys, FrenchSixKeyIsUnderscore)
{
  mnw.lang = 1;
  EXPECT_EQ(press('6', 0).code, '-');
  EXPECT_EQ(press('6', 1).code, '_');
  mnw.lang = 0;
  EXPECT_EQ(press('6', 1).code, '^');
}

TEST_F(Keys, FunctionKeysWhileFlying)
{
  struct { unsigned vk; int shift, n; } cases[] = {
    {0x70, 0, 50}, {0x78, 0, 58}, {0x79, 0, 59}, {0x79, 1, 71}, {0x2d, 0, 59}, {0x7a, 0, 60},
    {0x7b, 0, 61}, {0x7b, 1, 73}, {0x70, 1, 62},
  };
  for (auto c : cases) {
    fkeys.clear();
    g_cs_input[0] = 0;
    Key k = press(c.vk, c.shift);
    ASSERT_EQ(fkeys.size(), 1u) << std::hex << c.vk;
    EXPECT_EQ(fkeys[0], c.n);
    EXPECT_EQ(k.modifier, -1) << "the application heard a function key";
    EXPECT_STREQ(g_cs_input, "");
  }
}

// The keypad keys besides stick and rudder, the page keys and Print Screen
// have no command: neither the application nor a text field hears them, on
// the flying screen or off it, with or without Shift.
TEST_F(Keys, KeysWithoutACommandDoNothing)
{
  for (int win : {0, 5})
    for (unsigned vk : {0x60u, 0x67u, 0x69u, 0x6au, 0x6bu, 0x6du, 0x6eu, 0x6fu, 0x21u, 0x22u, 0x23u,
                        0x24u, 0x2cu})
      for (int shift : {0, 1}) {
        mnw.top_win = win;
        g_cs_input[0] = 0;
        fkeys.clear();
        EXPECT_EQ(press(vk, shift).modifier, -1) << std::hex << vk << " on screen " << win;
        EXPECT_STREQ(g_cs_input, "") << std::hex << vk;
        EXPECT_TRUE(fkeys.empty()) << std::hex << vk;
      }
}

TEST_F(Keys, TextBufferEditing)
{
  mnw.top_win = 5;
  for (unsigned vk : {0x41u, 0x42u, 0x08u, 0x43u}) press(vk);
  EXPECT_STREQ(g_cs_input, "ac");
  press(0x08);
  press(0x2e);   // Delete removes too
  EXPECT_STREQ(g_cs_input, "");
  press(0x08);
  EXPECT_STREQ(g_cs_input, "");

  // '-' and '=' reach the application but never the buffer; nor do Tab and arrows.
  for (unsigned vk : {0xbdu, 0xbbu, 0x09u, 0x25u}) {
    Key k = press(vk);
    EXPECT_NE(k.modifier, -1);
  }
  press(0x26, 1);
  EXPECT_STREQ(g_cs_input, "");
  // Shift alone changes nothing; keypad 1 writes the byte of its key number.
  press(0x10, 1);
  EXPECT_STREQ(g_cs_input, "");
  press(0x61);
  EXPECT_STREQ(g_cs_input, "a");
  g_cs_input[0] = 0;
  press(0x11, 0, 1);   // Control alone: its key number as a character
  EXPECT_EQ(std::string(g_cs_input), std::string(1, '\x11'));
}

TEST_F(Keys, BufferNeverOverflows)
{
  mnw.top_win = 5;
  memset(g_cs_input, 'x', 499);
  g_cs_input[499] = 0;
  press('Q');
  EXPECT_EQ(strlen(g_cs_input), 499u);
  EXPECT_EQ(g_cs_input[498], 'q');
  press(0x08);
  EXPECT_EQ(strlen(g_cs_input), 498u);
}

TEST_F(Keys, SaveDialogHidesKeysFromTheApplication)
{
  mnw.top_win = 999;
  EXPECT_EQ(press('K').modifier, -1);
  EXPECT_STREQ(g_cs_input, "k");
}

TEST_F(Keys, ReturnSetsTheFlag)
{
  mnw.top_win = 5;
  press(0x0d);
  EXPECT_EQ(return_hit, 1);
  EXPECT_STREQ(g_cs_input, "");
}
