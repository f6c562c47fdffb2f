// The weapon file as the editors use it (no unit conversion): the file
// image and its byte orders, writing twice, refusal of bad files without
// touching the station, names that would leave the weapons folder, and the
// reload of the stations that name a written file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "KL_BIG_FUN.h"
#include "KL_TYPES.h"
#include "KL_TYPES_editors.h"
#include "Kl_MNW.h"
#include "test_support.h"

// These tests run no frame loop and open no menu, so the three application hooks have nothing to
// do.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// Text ranges of the record, [from, to), written out from the layout: the
// fin airfoil names and the character reserve.  A big-endian writer keeps
// them in reading order and turns every other 4-byte word.
const int kTextRanges[][2] = {{224, 384}, {8556, 9556}};

// Takes an offset inside the record, not inside the file, where the same byte lies 5 further on.
// Offset 224 is text and 384 is already a number. All four bounds are multiples of 4, so a caller
// stepping by 4 meets no word that is half text.
bool in_text(int o)
{
  for (auto& r : kTextRanges)
    if (o >= r[0] && o < r[1]) return true;
  return false;
}

// Reverses four bytes in place and works on bytes alone, so p needs no alignment; big_endian()
// calls it at odd addresses. Applying it twice restores the word.
void swap4(unsigned char* p)
{
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}

// A store whose every number word differs from its neighbours and has four
// different bytes, so a word turned wrongly or shifted shows up.
void fill_store(wepn_struct* w, float* body_r, float (*bx)[18], float (*by)[18], float (*bz)[18])
{
  unsigned char* b = (unsigned char*)w;
  // Word n gets 3 + 0.625 n + 1/1024, so word 0 is 3.0009765625 and word 1 is 3.6259765625.
  // Integer fields receive these bit patterns too, until the assignments below overwrite the ones
  // that matter.
  for (int o = 0; o < (int)sizeof *w; o += 4) {
    float v = 3.0f + (float)(o / 4) * 0.625f + 0.0009765625f;
    memcpy(b + o, &v, 4);
  }
  // Clears the float pattern out of the text first, so the bytes behind each string's terminator
  // are zero. The comparisons go byte by byte over the whole record and would otherwise depend on
  // leftovers there.
  for (auto& r : kTextRanges) memset(b + r[0], 0, r[1] - r[0]);
  w->type = 22;
  // Must agree with the kind: reading and writing both recompute is_locked, and type 22 gives 0.
  // Any other value here would make a record that was read back differ from the stored copy.
  w->is_locked = 0;
  w->is_firing = 0;
  w->warhead_type = 7;
  // Negative integers are included because their high bytes are 0xFF, which a wrong byte order
  // moves to the other end of the word.
  w->target_index = -3;
  w->i = 12;
  w->j = -40;
  w->xint_overflow[999] = 0x01020304;
  strcpy(w->mis_afl[0], "NACA 0009 (symmetrical).afl");
  strcpy(w->mis_afl[1], "fin one.afl");
  strcpy(w->mis_afl[2], "fin two");
  // With its terminator this name takes exactly the 40 bytes of its field, the longest name that
  // fits.
  strcpy(w->mis_afl[3], "abcdefghijklmnopqrstuvwxyz0123456789ABC");   // 39 characters
  strcpy(w->xchr_overflow, "reserve text");
  *body_r = 2.25f;
  // The steps are sums of powers of two, so the values are exact in a float and can be compared
  // with ==. For example bx[3][5] is 0.5 + 0.375 + 0.0390625 = 0.9140625.
  for (int i = 0; i < 20; i++)
    for (int j = 0; j < 18; j++) {
      bx[i][j] = 0.5f + i * 0.125f + j * 0.0078125f;
      by[i][j] = -1.25f + i * 0.25f - j * 0.015625f;
      bz[i][j] = 4.0f + i * 1.5f + j * 0.001953125f;
    }
}

// Turns a record offset into a readable name through the field table; an offset the table does not
// cover is shown as "?".
std::string field_at(int o)
{
  const acf_field* f = wpn_field_at(o);
  return std::string(f ? f->name : "?") + " at byte " + std::to_string(o);
}

// The first byte where two records differ, named, or "" when they agree.
std::string differs(const wepn_struct& x, const wepn_struct& y)
{
  // Compares raw bytes rather than values, so a changed sign of zero or a stray byte after a
  // string's end counts as a difference. Returning text instead of a bool lets a failed EXPECT_EQ
  // print the field at once.
  const unsigned char* a = (const unsigned char*)&x;
  const unsigned char* b = (const unsigned char*)&y;
  for (int o = 0; o < (int)sizeof x; o++)
    if (a[o] != b[o]) return field_at(o);
  return "";
}

// The part arguments index the body arrays directly; a caller that has a station number must add 8
// itself. Each memcmp covers one part's 20 x 18 floats, 1440 bytes.
bool same_body(int p1, int part1, int p2, int part2)
{
  const acft_struct& a = pln[p1];
  const acft_struct& b = pln[p2];
  return a.body_r[part1] == b.body_r[part2] &&
         !memcmp(a.body_X[part1], b.body_X[part2], sizeof a.body_X[part1]) &&
         !memcmp(a.body_Y[part1], b.body_Y[part2], sizeof a.body_Y[part1]) &&
         !memcmp(a.body_Z[part1], b.body_Z[part2], sizeof a.body_Z[part1]);
}

// Gives each test wiped global tables, a weapons folder of its own and an open log. The patterned
// weapon sits in slot 0 at station 24, whose body is part 32, because station b uses body part b +
// 8. Tests write that station to a file, read it into another one and compare with the copy in
// store.
class WeaponFile : public ::testing::Test {
 protected:
  fs::path dir;          // the weapons folder
  wepn_struct store;     // the patterned store, as written

  void SetUp() override
  {
    // Process id plus test name keeps test programs running side by side out of each other's
    // folder.
    dir = fs::temp_directory_path() /
          ("wpn_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The writer makes no folders, so the sub-folder most tests name has to exist beforehand.
    fs::create_directories(dir / "Bombs");
    KL_init_constants();
    wpn_measure = nullptr;            // the editors' form
    memset(pln, 0, sizeof pln);
    memset(wpn, 0, sizeof wpn);
    memset(&pset, 0, sizeof pset);
    mnw.top_win = 0;
    // Weapon names are appended directly to this path, hence the closing slash.
    snprintf(wpn_path, sizeof wpn_path, "%s/", dir.c_str());
    xer = fopen((dir / "Error.out").c_str(), "w+");
    // When this fails the test body is skipped but TearDown() still runs, which is why it checks
    // xer before closing.
    ASSERT_NE(xer, nullptr);
    acft_struct& a = pln[0];
    fill_store(&wpn[0][24], &a.body_r[32], a.body_X[32], a.body_Y[32], a.body_Z[32]);
    // Copied before any write or read, so later changes to the station cannot alter the reference.
    store = wpn[0][24];
  }
  void TearDown() override
  {
    // The log lies inside the folder, so it is closed before the folder goes, and the pointer is
    // cleared so that nothing uses the closed stream afterwards.
    if (xer) fclose(xer);
    xer = nullptr;
    fs::remove_all(dir);
  }

  std::string error_out()
  {
    // The log is read back through a second handle, which sees just what has already left the
    // stream's buffer.
    fflush(xer);
    return slurp(dir / "Error.out");
  }
  std::string file(const std::string& rel) { return slurp(dir / rel); }

  // The file a big-endian writer makes of the bytes a little-endian one wrote.
  std::string big_endian(const std::string& le)
  {
    // Byte 0 marks the byte order, bytes 1 to 4 hold the version and the record starts at byte 5.
    // The last loop covers the body, 4324 bytes or 1081 words: one radius and three tables of 360.
    std::string be = le;
    unsigned char* b = (unsigned char*)&be[0];
    b[0] = 'a';
    swap4(b + 1);
    for (int o = 0; o < 9556; o += 4)
      if (!in_text(o)) swap4(b + 5 + o);
    for (int o = 9556; o < 13880; o += 4) swap4(b + 5 + o);
    return be;
  }

  // Station b of slot p filled with a sentinel unlike any file.
  void mark_station(int p, int b)
  {
    // type and is_locked get plain values because a failed read still recomputes the flag from the
    // kind. Kind 9 gives 0, so a station that was left alone keeps exactly these bytes.
    memset(&wpn[p][b], 0x5A, sizeof wpn[p][b]);
    wpn[p][b].type = 9;
    wpn[p][b].is_locked = 0;
    pln[p].body_r[b + 8] = -77;
    for (int i = 0; i < 20; i++)
      for (int j = 0; j < 18; j++) pln[p].body_X[b + 8][i][j] = pln[p].body_Y[b + 8][i][j] =
                                       pln[p].body_Z[b + 8][i][j] = -5.5f;
  }
  bool station_marked(int p, int b)
  {
    wepn_struct w;
    // Must build the same sentinel as mark_station(); a change to one needs the same change in the
    // other.
    memset(&w, 0x5A, sizeof w);
    w.type = 9;
    w.is_locked = 0;
    if (memcmp(&w, &wpn[p][b], sizeof w)) return false;
    if (pln[p].body_r[b + 8] != -77) return false;
    for (int i = 0; i < 20; i++)
      for (int j = 0; j < 18; j++)
        if (pln[p].body_X[b + 8][i][j] != -5.5f || pln[p].body_Y[b + 8][i][j] != -5.5f ||
            pln[p].body_Z[b + 8][i][j] != -5.5f)
          return false;
    return true;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The file image, both byte orders, writing twice
// ---------------------------------------------------------------------------

TEST_F(WeaponFile, WrittenFileIsTheHeaderRecordAndBodyAtTheirOffsets)
{
  ASSERT_EQ(read_write_wpn(0, 24, "Bombs:patterned.wpn", WPN_WRITE), 1);
  std::string f = file("Bombs/patterned.wpn");
  // 5 header bytes + 9556 record + 4 radius + 3 x 1440 body tables = 13885.
  ASSERT_EQ(f.size(), 13885u);
  EXPECT_EQ(f[0], 'i');
  int32_t version;
  // The fields start at odd offsets, so they are copied out instead of being read through a cast
  // pointer.
  memcpy(&version, &f[1], 4);
  EXPECT_EQ(version, 1);
  int32_t type;
  memcpy(&type, &f[5], 4);
  EXPECT_EQ(type, 22);
  // The second name lies 40 bytes into the names. The explicit length 12 makes the terminator part
  // of the comparison; without it the string would end before the zero.
  EXPECT_EQ(f.substr(5 + 224 + 40, 12), std::string("fin one.afl\0", 12));
  float v;
  memcpy(&v, &f[9561], 4);
  EXPECT_EQ(v, 2.25f);                                      // body_r
  // Tables are stored row by row, so [3][5] is element 18 * 3 + 5 = 59, at byte 9565 + 236 = 9801.
  // The next check takes element 359, the last of its table.
  memcpy(&v, &f[9565 + 4 * (18 * 3 + 5)], 4);
  EXPECT_EQ(v, 0.5f + 3 * 0.125f + 5 * 0.0078125f);         // body_X[3][5]
  memcpy(&v, &f[11005 + 4 * (18 * 19 + 17)], 4);
  EXPECT_EQ(v, -1.25f + 19 * 0.25f - 17 * 0.015625f);       // body_Y[19][17]
  memcpy(&v, &f[12445], 4);
  EXPECT_EQ(v, 4.0f);                                       // body_Z[0][0]
}

TEST_F(WeaponFile, RoundTripIsFieldIdenticalInBothByteOrdersAndWritingTwiceIsByteIdentical)
{
  ASSERT_EQ(read_write_wpn(0, 24, "Bombs:patterned.wpn", WPN_WRITE), 1);
  const std::string first = file("Bombs/patterned.wpn");
  spit(dir / "Bombs/big.wpn", big_endian(first));

  // The targets are other stations, two of them in other slots, so the comparison with the source
  // cannot succeed without a real transfer.
  struct { const char* name; int slot, station; } cases[] = {
    {"Bombs:patterned.wpn", 0, 3},
    {"Bombs:big.wpn", 5, 17},
    {"Bombs:big.wpn", 2, 24},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(read_write_wpn(c.slot, c.station, c.name, WPN_READ), 1);
    EXPECT_EQ(differs(wpn[c.slot][c.station], store), "");
    EXPECT_TRUE(same_body(c.slot, c.station + 8, 0, 32));
  }
  EXPECT_EQ(error_out(), "");

  // Writing what was read back gives the same bytes again.
  ASSERT_EQ(read_write_wpn(0, 24, "Bombs:patterned.wpn", WPN_WRITE), 1);
  EXPECT_EQ(file("Bombs/patterned.wpn"), first);
  // Station 24 now holds the record that came from the big-endian file, while its body is still
  // the original. The new file must equal the first one, marker included, so the order read does
  // not carry over into the order written.
  memcpy(&wpn[0][24], &wpn[5][17], sizeof wpn[0][24]);
  ASSERT_EQ(read_write_wpn(0, 24, "Bombs:again.wpn", WPN_WRITE), 1);
  EXPECT_EQ(file("Bombs/again.wpn"), first);
}

TEST_F(WeaponFile, AFinNameFillingItsFieldIsCutWithinIt)
{
  // Fills all 40 bytes and leaves no terminator, so an unbounded string copy would run on into the
  // fourth name. After the round trip 39 letters and a terminator remain, and the fourth name is
  // intact.
  memset(wpn[0][24].mis_afl[2], 'F', 40);
  ASSERT_EQ(read_write_wpn(0, 24, "full.wpn", WPN_WRITE), 1);
  ASSERT_EQ(read_write_wpn(0, 1, "full.wpn", WPN_READ), 1);
  EXPECT_EQ(std::string(wpn[0][1].mis_afl[2]), std::string(39, 'F'));
  EXPECT_STREQ(wpn[0][1].mis_afl[3], store.mis_afl[3]);
}

// ---------------------------------------------------------------------------
// Bad files: the station stays as it was
// ---------------------------------------------------------------------------

TEST_F(WeaponFile, BadFilesLeaveTheStationAsItWas)
{
  ASSERT_EQ(read_write_wpn(0, 24, "good.wpn", WPN_WRITE), 1);
  const std::string good = file("good.wpn");
  std::string v2 = good;
  // In the little-endian file the low byte of the version is byte 1 and that of the kind is byte
  // 5. The big-endian copy has the kind's low byte at the end of its word, hence 5 + 3 below.
  v2[1] = 2;
  std::string kind7 = good;
  kind7[5] = 7;
  std::string kind23 = big_endian(good);
  kind23[5 + 3] = 23;

  // The cuts end one byte before the full length, right after the header and inside the header.
  // The others break the version, the kind or the marker byte, and each must be reported with its
  // own wording.
  struct { const char* name; std::string bytes; bool alerts; const char* says; } cases[] = {
    {"short1.wpn", good.substr(0, 13884), true, "ends after 13884"},
    {"head.wpn", good.substr(0, 5), true, "ends after 5"},
    {"inhead.wpn", good.substr(0, 3), true, "inside its header"},
    {"v2.wpn", v2, true, "version 2"},
    {"kind7.wpn", kind7, true, "kind is 7"},
    {"kind23.wpn", kind23, true, "kind is 23"},
    {"text.wpn", "I\n1 version\n", true, "is damaged (it is no weapon file), so I will not load it"},
    {"empty.wpn", "", true, "is damaged (it is empty), so I will not load it"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    spit(dir / c.name, c.bytes);
    mark_station(3, 6);
    EXPECT_EQ(read_write_wpn(3, 6, c.name, WPN_READ), 0);
    EXPECT_TRUE(station_marked(3, 6));
    const std::string log = error_out();
    if (c.alerts) {
      EXPECT_NE(log.find("\"" + (dir / c.name).string() + "\""), std::string::npos) << log;
      EXPECT_NE(log.find(c.says), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
    // Reopening with "w+" empties the log, so the next case is judged by its own lines.
    fclose(xer);
    xer = fopen((dir / "Error.out").c_str(), "w+");
  }
  mark_station(3, 6);
  EXPECT_EQ(read_write_wpn(3, 6, "missing.wpn", WPN_READ), 0);
  EXPECT_TRUE(station_marked(3, 6));
  EXPECT_EQ(error_out(), "The weapon file \"" + (dir / "missing.wpn").string() +
                             "\" is missing, so I will not load it: its station gets no weapon from it.\n");
}

TEST_F(WeaponFile, IsLockedFollowsTheKindAfterEveryReadAndWrite)
{
  // Each case stores the opposite of the flag its kind requires, so a pass means the flag was
  // recomputed and not just kept.
  struct { int type, stored, want; } cases[] = {
    {3, 0, 1}, {1, 0, 1}, {4, 0, 1}, {22, 1, 0}, {8, 1, 0}, {0, 1, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.type);
    wpn[0][24].type = c.type;
    wpn[0][24].is_locked = c.stored;
    ASSERT_EQ(read_write_wpn(0, 24, "k.wpn", WPN_WRITE), 1);
    EXPECT_EQ(wpn[0][24].is_locked, c.want);
    wpn[1][2].is_locked = c.stored;
    wpn[1][2].type = c.type;
    // The file holds the locked flag as written; the read recomputes it.
    ASSERT_EQ(read_write_wpn(1, 2, "k.wpn", WPN_READ), 1);
    EXPECT_EQ(wpn[1][2].is_locked, c.want);
  }
  // A failed read still recomputes it from the kind the station holds.
  wpn[1][2].type = 2;
  wpn[1][2].is_locked = 0;
  EXPECT_EQ(read_write_wpn(1, 2, "none.wpn", WPN_READ), 0);
  EXPECT_EQ(wpn[1][2].is_locked, 1);
}

// ---------------------------------------------------------------------------
// Names from outside
// ---------------------------------------------------------------------------

TEST_F(WeaponFile, NamesThatLeaveTheWeaponsFolderAreRefused)
{
  // Puts an empty file next to the weapons folder. If a name could climb out, the write would
  // change its size, which is checked to be 0 at the end.
  spit(dir.parent_path() / ("escape_" + std::to_string(getpid()) + ".wpn"), file("none"));
  const std::string outside = "..:escape_" + std::to_string(getpid()) + ".wpn";
  // ':' separates folders in weapon names. Refused are the parts "." and "..", empty parts, either
  // kind of slash, a missing file name and a name of 500 characters.
  struct { std::string name; } refused[] = {
    {outside}, {"Bombs:..:..:x.wpn"}, {"..:"}, {".."}, {"."}, {"Bombs:.:x.wpn"},
    {":abs.wpn"}, {"/tmp/abs.wpn"}, {"Bombs/x.wpn"}, {"Bombs\\x.wpn"}, {"Bombs::x.wpn"},
    {"Bombs:"}, {""}, {std::string(500, 'n')},
  };
  for (auto& c : refused) {
    SCOPED_TRACE(c.name.substr(0, 40));
    mark_station(0, 4);
    EXPECT_EQ(read_write_wpn(0, 24, c.name.c_str(), WPN_WRITE), 0);
    EXPECT_EQ(read_write_wpn(0, 4, c.name.c_str(), WPN_READ), 0);
    EXPECT_TRUE(station_marked(0, 4));
    EXPECT_NE(error_out().find("Refused the weapon"), std::string::npos);
  }
  // Nothing was written anywhere: the folder holds only the log and Bombs.
  int entries = 0;
  for (auto& e : fs::recursive_directory_iterator(dir)) {
    (void)e;
    entries++;
  }
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(fs::file_size(dir.parent_path() / ("escape_" + std::to_string(getpid()) + ".wpn")), 0u);
  fs::remove(dir.parent_path() / ("escape_" + std::to_string(getpid()) + ".wpn"));

  // A long name that fits, with sub-folders, is a weapon like any other.
  fs::create_directories(dir / "Bombs/Heavy");
  // Dots, spaces and parentheses inside a part are ordinary characters; what counts is whether a
  // whole part is "." or "..".
  EXPECT_EQ(read_write_wpn(0, 24, "Bombs:Heavy:mk.84 (2000 lb).wpn", WPN_WRITE), 1);
  EXPECT_EQ(read_write_wpn(0, 4, "Bombs:Heavy:mk.84 (2000 lb).wpn", WPN_READ), 1);
  EXPECT_EQ(differs(wpn[0][4], store), "");
}

// ---------------------------------------------------------------------------
// Writing reloads the stations that name the file
// ---------------------------------------------------------------------------

TEST_F(WeaponFile, WritingReloadsEveryStationNamingTheFileAndClearsTheModifiedFlag)
{
  // Stations 2 and 7 carry the exact name. Station 9 differs in one capital and station 3 in one
  // extra character, so the match must cover the whole name and respect case.
  snprintf(pln[0].wpn_name[2], KL_STR, "Bombs:drop.wpn");
  snprintf(pln[0].wpn_name[7], KL_STR, "Bombs:drop.wpn");
  snprintf(pln[0].wpn_name[9], KL_STR, "Bombs:Drop.wpn");    // another file
  snprintf(pln[0].wpn_name[3], KL_STR, "Bombs:drop.wpn2");
  for (int s : {2, 3, 7, 9}) mark_station(0, s);
  pset.wpn_mod = 1;
  snprintf(pset.weapn_name, KL_STR, "Bombs:drop.wpn");
  ASSERT_EQ(read_write_wpn(0, 24, pset.weapn_name, WPN_WRITE), 1);
  EXPECT_EQ(pset.wpn_mod, 0);
  for (int s : {2, 7}) {
    EXPECT_EQ(differs(wpn[0][s], store), "") << s;
    EXPECT_TRUE(same_body(0, s + 8, 0, 32)) << s;
  }
  for (int s : {3, 9}) EXPECT_TRUE(station_marked(0, s)) << s;

  // Passing a station's own name buffer reloads it too.
  mark_station(0, 2);
  // Here the name argument and the station's own name are the same memory, so the reload must not
  // disturb the text it is still working from.
  ASSERT_EQ(read_write_wpn(0, 24, pln[0].wpn_name[2], WPN_WRITE), 1);
  EXPECT_EQ(differs(wpn[0][2], store), "");
}

TEST_F(WeaponFile, AFileThatCannotBeCreatedReloadsNothing)
{
  snprintf(pln[0].wpn_name[1], KL_STR, "Nowhere:x.wpn");
  mark_station(0, 1);
  // The folder "Nowhere" does not exist and is not created for the write, so the call returns 0.
  EXPECT_EQ(read_write_wpn(0, 24, "Nowhere:x.wpn", WPN_WRITE), 0);
  EXPECT_TRUE(station_marked(0, 1));
}

TEST_F(WeaponFile, ReadingAnAircraftClearsAllItsStations)
{
  for (int s = 0; s < 25; s++) mark_station(4, s);
  // A sentinel in the slot just before shows whether the clearing runs outside the slot being
  // read.
  mark_station(3, 0);
  char path[KL_STR];
  snprintf(path, sizeof path, "%s/none.acf", dir.c_str());
  // The aircraft file is absent and the call fails, yet the stations are cleared all the same, so
  // an old weapon does not outlive a failed load.
  EXPECT_EQ(read_acf_struct(4, path), 0);
  const unsigned char* p = (const unsigned char*)wpn[4];
  size_t nonzero = 0;
  for (size_t i = 0; i < sizeof wpn[4]; i++) nonzero += p[i] != 0;
  EXPECT_EQ(nonzero, 0u);
  EXPECT_TRUE(station_marked(3, 0));
}
