// String helpers, conversions, the numeric and plane-geometry helpers, the
// glyph-line encoder and the navigation text helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "KL_FILE.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "Kl_MNW.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

// A program folder of its own, with "Error.out" open in it as at start-up.
class Strings : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("kl_strings_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    plat_opt.data_dir = dir.string();
    snprintf(app_path, sizeof app_path, "%s", plat_program_folder().c_str());
    reopen_error_out();
  }
  void TearDown() override
  {
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }
  void reopen_error_out()
  {
    if (xer) fclose(xer);
    xer = fopen((std::string(app_path) + "Error.out").c_str(), "w");
  }
  std::string error_out()
  {
    std::ifstream f(std::string(app_path) + "Error.out", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
};

static const std::string alert_head =
    "String too long!\n"
    "I can not repeat this entire string or I will overflow the alert procedure!\n"
    "Here is the first part of the string, though:\n";

TEST_F(Strings, GuardedCopiesKeepTheLimit)
{
  char dst[KL_STR];
  std::string s499(499, 'q');
  C_to_C(s499.c_str(), dst);
  EXPECT_EQ(std::string(dst), s499);
  C_to_C("", dst);
  EXPECT_STREQ(dst, "");

  C_plus_C("abc", "def", dst);
  EXPECT_STREQ(dst, "abcdef");
  C_plus_C(dst, "gh", dst);          // destination as the first source appends
  EXPECT_STREQ(dst, "abcdefgh");
  char tail[KL_STR] = "xy";
  C_plus_C("w", tail, tail);         // and as the second source as well
  EXPECT_STREQ(tail, "wxy");
  app_C(dst, "!");
  EXPECT_STREQ(dst, "abcdefgh!");

  std::string a(250, 'a'), b(249, 'b');
  C_plus_C(a.c_str(), b.c_str(), dst);   // 499 joined: still fits
  EXPECT_EQ(strlen(dst), 499u);
}

TEST_F(Strings, OverLongSourceIsFatalAndLogged)
{
  std::string s500(500, 'z');
  char dst[KL_STR];
  EXPECT_EXIT(C_to_C(s500.c_str(), dst), ::testing::ExitedWithCode(1), "String too long!");
  EXPECT_EQ(error_out(), alert_head + std::string(499, 'z') + "\n");

  // checklen cuts the caller's buffer in place before the alert.
  reopen_error_out();
  std::string longer = std::string(600, 'k');
  EXPECT_EXIT(
      {
        char buf[700];
        memcpy(buf, longer.c_str(), longer.size() + 1);
        checklen(buf);
      },
      ::testing::ExitedWithCode(1), "String too long!");
  EXPECT_EQ(error_out(), alert_head + std::string(499, 'k') + "\n");
}

TEST_F(Strings, OverLongJoinShowsTheFirst499)
{
  std::string a(300, 'a'), b(300, 'b');
  char dst[KL_STR];
  EXPECT_EXIT(C_plus_C(a.c_str(), b.c_str(), dst), ::testing::ExitedWithCode(1),
              "String too long!");
  EXPECT_EQ(error_out(), alert_head + a + std::string(199, 'b') + "\n");

  reopen_error_out();
  std::string c(499, 'c');
  EXPECT_EXIT(
      {
        char t[KL_STR];
        memcpy(t, c.c_str(), 500);
        app_C(t, "d");
      },
      ::testing::ExitedWithCode(1), "String too long!");
  EXPECT_EQ(error_out(), alert_head + c + "\n");
}

TEST_F(Strings, AJoinFromOutsideThatDoesNotFitIsRefusedWithoutAnAlert)
{
  const std::string a(300, 'a'), b(199, 'b');
  char dst[KL_STR] = "old";
  ASSERT_TRUE(C_plus_C_fits(a.c_str(), b.c_str(), dst));   // 499 joined: fits
  EXPECT_EQ(std::string(dst), a + b);
  EXPECT_FALSE(C_plus_C_fits(dst, "c", dst));                // 500: refused, and empty
  EXPECT_STREQ(dst, "");
  // A source with no terminator within the limit is refused too.
  char open[KL_STR + 8];
  memset(open, 'o', sizeof open);
  strcpy(dst, "x");
  EXPECT_FALSE(C_plus_C_fits(open, "", dst));
  EXPECT_STREQ(dst, "");
  char t[KL_STR] = "ab";
  ASSERT_TRUE(C_plus_C_fits("w", t, t));                    // the destination as a source
  EXPECT_STREQ(t, "wab");
  EXPECT_EQ(error_out(), "");
}

TEST_F(Strings, CaseBlindCompareGuardsItsArguments)
{
  EXPECT_EQ(LOcase_strcmp("Abc", "aBC"), 0);
  EXPECT_LT(LOcase_strcmp("a", "B"), 0);
  EXPECT_GT(LOcase_strcmp("b", "A"), 0);
  EXPECT_LT(LOcase_strcmp("ab", "abc"), 0);
  EXPECT_GT(LOcase_strcmp("\xe9", "z"), 0);   // bytes compare unsigned
  char a[] = "MiXeD";
  LOcase_strcmp(a, "mixed");
  EXPECT_STREQ(a, "MiXeD");

  std::string s(500, 'x');
  EXPECT_EXIT(LOcase_strcmp("a", s.c_str()), ::testing::ExitedWithCode(1), "Opps! String too long!");
  EXPECT_EQ(error_out(), "Opps! String too long!\n" + std::string(499, 'x') + "\n\n\n");
}

TEST(Conversions, IntToStr)
{
  struct { int v, width; const char* want; } rows[] = {
    {7, 3, "007"}, {-42, 4, "-0042"}, {12345, 2, "12345"}, {0, 0, "0"}, {-5, 1, "-5"},
    {5, 12, "0000000005"},             // never more than 10 digits
    {INT32_MIN, 0, "-2147483648"},     // the most negative int converts too
  };
  for (auto& r : rows) {
    char out[16];
    int_to_str(r.v, out, r.width);
    EXPECT_STREQ(out, r.want) << r.v << " width " << r.width;
  }
}

TEST(Conversions, StrToIntAndFriends)
{
  struct { const char* s; int want; } rows[] = {
    {"0042", 42}, {"9999999", 9999999}, {"12345678", -1}, {"", -1}, {"4a", -1},
    {"-42", -42}, {"+7", 7}, {"-", -1}, {"4-2", -1}, {" 4", -1},
  };
  for (auto& r : rows) EXPECT_EQ(str_to_int(r.s), r.want) << '"' << r.s << '"';

  EXPECT_TRUE(str_is_int("+-09"));
  EXPECT_FALSE(str_is_int(""));
  EXPECT_FALSE(str_is_int("1.5"));
  EXPECT_TRUE(char_is_int('0'));
  EXPECT_FALSE(char_is_int('a'));
  EXPECT_EQ(char_to_int('7'), 7);
  EXPECT_EQ(char_to_int('0'), 0);
  EXPECT_EQ(char_to_int('+'), 1);
  EXPECT_EQ(char_to_int('-'), -1);
  EXPECT_EQ(char_to_int('x'), 0);
  EXPECT_EQ(int_to_char(9), '9');
  EXPECT_EQ(int_to_char(0), '0');
  EXPECT_EQ(int_to_char(10), '0');
}

TEST(Conversions, CaseSearchTimeAndNames)
{
  char c = 'Q';
  xchr_to_lower(&c);
  EXPECT_EQ(c, 'q');
  c = '\xc4';
  xchr_to_lower(&c);
  EXPECT_EQ(c, '\xc4');
  c = 'q';
  xchr_to_upper(&c);
  EXPECT_EQ(c, 'Q');

  EXPECT_EQ(find_str("FG", "BCFG"), 1);
  EXPECT_EQ(find_str("FGH", "FG"), 0);
  EXPECT_EQ(find_str("", "abc"), 1);
  EXPECT_EQ(find_str("fg", "BCFG"), 0);

  struct { float s; int h, m; } times[] = {
    {3599.9f, 0, 59}, {-90, 0, -1}, {7260, 2, 1}, {NAN, 0, 0}, {1e30f, 555555, 33},
  };
  for (auto& t : times) {
    int h = -99, m = -99;
    sec_to_hrs_min(t.s, &h, &m);
    EXPECT_EQ(h, t.h) << t.s;
    EXPECT_EQ(m, t.m) << t.s;
  }

  struct { const char* path; const char* name; } names[] = {
    {"Aircraft:Jets:Jet.acf", "Jet.acf"}, {"C:\\Data\\x.txt", "x.txt"}, {"Jet.acf", "Jet.acf"},
    {"Aircraft:", ""}, {"/home/u/Aircraft/Jet.acf", "Jet.acf"},
  };
  for (auto& n : names) {
    char out[KL_STR];
    get_name_with_path(out, n.path);
    EXPECT_STREQ(out, n.name) << n.path;
  }
}

TEST(Conversions, CodeAlphabet)
{
  const char all[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
  for (int code = 0; code <= 37; code++) {
    EXPECT_EQ(code_to_char(code), all[code]);
    EXPECT_EQ(char_to_code(all[code]), code);
  }
  EXPECT_EQ(code_to_char(-1), '0');
  EXPECT_EQ(code_to_char(38), '0');
  EXPECT_EQ(char_to_code('a'), 1);
  EXPECT_EQ(char_to_code('#'), 1);
}

TEST_F(Strings, GlyphLineEncoder)
{
  char line[KL_STR] = "12 345 7";
  char_string_to_int_string(line);
  const unsigned char want[] = {1, 13, 3, 92, 1, 8, 0};
  EXPECT_EQ(memcmp(line, want, sizeof want), 0);

  char sep[KL_STR] = "-- 12 34";
  char_string_to_int_string(sep);
  EXPECT_STREQ(sep, "-- 12 34");

  char four[KL_STR] = "1234";           // a fourth digit starts the next number
  char_string_to_int_string(four);
  const unsigned char want4[] = {1, 124, 1, 5, 0};
  EXPECT_EQ(memcmp(four, want4, sizeof want4), 0);

  char blanks[KL_STR] = "   ";
  char_string_to_int_string(blanks);
  EXPECT_STREQ(blanks, "");

  // 249 numbers give 498 bytes; 250 give exactly 500, one too many.
  std::string nums;
  for (int i = 0; i < 250; i++) nums += "1 ";
  EXPECT_EXIT(
      {
        char l[KL_STR];
        snprintf(l, sizeof l, "%s", nums.c_str());
        char_string_to_int_string(l);
      },
      ::testing::ExitedWithCode(1), "String too long!");

  // A line that is not terminated within its 500 bytes.
  reopen_error_out();
  EXPECT_EXIT(
      {
        char l[KL_STR + 8];
        memset(l, ' ', sizeof l);
        l[KL_STR + 7] = 0;
        char_string_to_int_string(l);
      },
      ::testing::ExitedWithCode(1), "Too many characters in a line!");
  EXPECT_EQ(error_out(), "Too many characters in a line!\n\n\n\n");
}

// ---------------------------------------------------------------------------
// Navigation text helpers
// ---------------------------------------------------------------------------

TEST(NavText, RunwayDesignators)
{
  struct { const char* num; const char* near; const char* far; } rows[] = {
    {"09L", "0 9 L", "2 7 R"}, {"18x", "1 8 x", "3 6 x"}, {"36x", "3 6 x", "1 8 x"},
    {"01R", "0 1 R", "1 9 L"}, {"19C", "1 9 C", "0 1 C"}, {"xAB", "x A B", "xxx"},
    {"27Q", "2 7 Q", "0 9 "},   // an unknown side gives no opposite side
  };
  for (auto& r : rows) {
    memcpy(rwy_numstr[5], r.num, 4);
    char near[8], far[8];
    get_rway_strings(5, near, far);
    EXPECT_STREQ(near, r.near) << r.num;
    EXPECT_STREQ(far, r.far) << r.num;
  }
  char near[8] = "junk", far[8] = "junk";
  get_rway_strings(RWY_WRL_CAP, near, far);
  EXPECT_STREQ(near, "");
  EXPECT_STREQ(far, "");
}

TEST(NavText, TileNames)
{
  struct { int lat, lon; const char* want; } rows[] = {
    {47, -122, "+40-130\\+47-122.env"}, {-1, -1, "-10-010\\-01-001.env"},
    {0, 0, "+00+000\\+00+000.env"}, {-90, -180, "-90-180\\-90-180.env"},
    {89, 179, "+80+170\\+89+179.env"}, {400, -999, "+90-180\\+90-180.env"},
  };
  for (auto& r : rows) {
    char out[32];
    memset(out, '#', sizeof out);
    return_latlon_str_ENV(r.lat, r.lon, out);
    EXPECT_STREQ(out, r.want) << r.lat << "," << r.lon;
  }
}

TEST(NavText, IdentifierLookup)
{
  apt_wrl_max = 2;
  memcpy(apt_id[0], "KSEA", 5);
  memcpy(apt_id[1], "KBFI", 5);
  memcpy(apt_id[2], "KSEA", 5);
  apt_lo_ind[0] = 10;
  apt_lo_ind[1] = 11;
  apt_lo_ind[2] = 12;
  rwy_lat[10] = 10; rwy_lon[10] = 10;
  rwy_lat[12] = 47.4f; rwy_lon[12] = -122.3f;
  flt[0].lat = 47.5f;
  flt[0].lon = -122.2f;

  int index = -7;
  char id[8] = "KSEA";
  EXPECT_EQ(get_index_from_id(id, 1, &index), 1);
  EXPECT_EQ(index, 2);                 // the one nearer the aircraft

  index = -7;
  EXPECT_EQ(get_index_from_id("ZZZZ", 1, &index), 0);
  EXPECT_EQ(index, -7);                // untouched when not found

  // Padded identifiers are trimmed on a copy; the caller's text stays.
  nav_wrl_max = 7;
  nav_type[6] = 3; memcpy(nav_id[6], "SEA", 4); nav_lat[6] = 47.4f; nav_lon[6] = -122.3f;
  nav_type[7] = 2; memcpy(nav_id[7], "SEA", 4); nav_lat[7] = 47.5f; nav_lon[7] = -122.2f;
  char padded[8] = "SEA ";
  EXPECT_EQ(get_index_from_id(padded, 3, &index), 1);
  EXPECT_EQ(index, 6);                 // type 2 is not type 3, however near
  EXPECT_STREQ(padded, "SEA ");
  char two[8] = "SE  ";
  EXPECT_EQ(get_index_from_id(two, 3, &index), 0);

  fix_wrl_max = 1;
  memcpy(fix_name[0], "ALPHA", 6); fix_lat[0] = 0; fix_lon[0] = 0;
  memcpy(fix_name[1], "ALPHA", 6); fix_lat[1] = 0; fix_lon[1] = 0;
  EXPECT_EQ(get_index_from_id("ALPHA", 11, &index), 1);
  EXPECT_EQ(index, 0);                 // equally near: the first in order

  index = 99;
  EXPECT_EQ(get_index_from_id("", 13, &index), 1);
  EXPECT_EQ(index, 0);

  // A first-runway index outside the runway table is passed over.
  apt_lo_ind[2] = RWY_WRL_CAP + 5;
  EXPECT_EQ(get_index_from_id("KSEA", 1, &index), 1);
  EXPECT_EQ(index, 0);
  apt_wrl_max = nav_wrl_max = fix_wrl_max = -1;
}

TEST(NavText, NorthCorrection)
{
  KL_init_constants();
  mnw.planet = 0;
  env.lon_wes = -124;                  // reference meridian -122.5
  EXPECT_FLOAT_EQ(z_north_os(47, -122.5f), 0);
  EXPECT_FLOAT_EQ(z_north_os(0, -120), 0);
  float east = z_north_os(47, -121), west = z_north_os(47, -124);
  EXPECT_LT(east, 0);
  EXPECT_GT(west, 0);
  EXPECT_NEAR(west, 1.5f * sinf(47 * con.degtorad), 1e-5);
  mnw.planet = 1;                      // Mars: half-region offset 3
  EXPECT_FLOAT_EQ(z_north_os(30, -121), 0);
  mnw.planet = 0;
}

TEST(MathNumeric, AnIntervalKeepsItsPhaseAtEveryFrameRate)
{
  // Ten a second over 60 s of frames at 50, 30 and 23 a second (the frame
  // clock is a float, as the frame loop's is).
  for (double fps : {50.0, 30.0, 23.0}) {
    float last = 0;
    int fired = 0;
    const int frames = (int)(60 * fps);
    for (int k = 1; k <= frames; k++) fired += interval_due((float)(k / fps), &last, 0.1f);
    EXPECT_NEAR(fired / 60.0, 10.0, 0.2) << fps << " frames a second";
  }
  // After a stall of 1.05 s it fires once, and keeps the phase after it.
  float last = 0.5f;
  EXPECT_TRUE(interval_due(1.65f, &last, 0.1f));
  EXPECT_NEAR(last, 1.6f, 1e-5);
  EXPECT_FALSE(interval_due(1.68f, &last, 0.1f));
  EXPECT_TRUE(interval_due(1.70f, &last, 0.1f));
  // A clock that went back fires at once.
  EXPECT_TRUE(interval_due(0.01f, &last, 0.1f));
  EXPECT_FALSE(interval_due(0.05f, &last, 0.1f));
}

TEST(MathNumeric, Sign)
{
  EXPECT_EQ(sign(0.0f), 1.0f);
  EXPECT_EQ(sign(-0.001f), -1.0f);
  EXPECT_EQ(sign(3.0f), 1.0f);
}

TEST(MathNumeric, Interp)
{
  struct { float x1, y1, x2, y2, x; int ex; float want; } rows[] = {
    {0, 0, 10, 100, 20, 0, 100},    // held to the ends
    {0, 0, 10, 100, 20, 1, 200},    // extrapolated
    {0, 0, 10, 100, -5, 0, 0},
    {0, 0, 10, 100, 2.5f, 0, 25},
    {10, 100, 0, 0, 2.5f, 0, 25},   // given in either order
    {0, 10, 10, 0, 20, 0, 0},       // a falling line holds to its lower end
    {5, 1, 5, 3, -7, 0, 2}, {5, 1, 5, 3, 5, 1, 2}, {5, 1, 5, 3, 99, 0, 2},
    {1, 0.1f, 100000, 1.0f, 1, 0, 0.1f},
    {90, 5, 0, 1, 45, 0, 3},        // both given backwards: still the line between them
    {90, 5, 0, 1, 120, 0, 5},       // and held to the end it passes
  };
  for (auto& r : rows) EXPECT_NEAR(interp(r.x1, r.y1, r.x2, r.y2, r.x, r.ex), r.want, 1e-4f) << r.x;
}

TEST(MathGeometry, InsideClockwiseRegion)
{
  // The unit square traversed clockwise on the screen (y grows downward):
  // its inside lies to the right of every edge as it is walked.  The margin
  // lets points up to m beyond an edge count.
  struct { float x1, y1, x2, y2, px, py, m; int want; } rows[] = {
    {0, 0, 1, 0, 0.5f, 0.5f, 0, 1},     // top edge, walking right
    {0, 0, 1, 0, 0.5f, -0.5f, 0, 0},
    {1, 0, 1, 1, 0.5f, 0.5f, 0, 1},     // right edge, walking down
    {1, 0, 1, 1, 1.5f, 0.5f, 0, 0},
    {1, 1, 0, 1, 0.5f, 0.5f, 0, 1},     // bottom edge, walking left
    {1, 1, 0, 1, 0.5f, 1.5f, 0, 0},
    {0, 1, 0, 0, 0.5f, 0.5f, 0, 1},     // left edge, walking up
    {0, 1, 0, 0, -0.5f, 0.5f, 0, 0},
    {1, 0, 1, 1, 1.05f, 0.5f, 0.1f, 1}, // just outside, within the margin
    {1, 0, 1, 1, 1.15f, 0.5f, 0.1f, 0},
    {0, 0, 3, 1, 1.5f, 1.0f, 0, 1},     // a shallow edge: below it is inside
    {0, 0, 3, 1, 1.5f, 0.0f, 0, 0},
    {0, 0, 1, 3, 0.2f, 1.5f, 0, 1},     // a steep edge: left of it is inside
    {0, 0, 1, 3, 0.8f, 1.5f, 0, 0},
    {3, 3, 0, 2, 1.5f, 2.0f, 0, 1},     // shallow, walking left: above it is inside
    {3, 3, 0, 2, 1.5f, 3.0f, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},           // no edge at all
  };
  for (auto& r : rows)
    EXPECT_EQ(inside_cw_reg(r.x1, r.y1, r.x2, r.y2, r.px, r.py, r.m), r.want)
        << r.x1 << "," << r.y1 << " -> " << r.x2 << "," << r.y2 << " at " << r.px << "," << r.py;
}
