// Reading aircraft files: versions 600 and 626, both byte orders, the
// repairs of older files, refusal of bad files, and the part-presence and
// side helpers.  Fixture files are built here from a patterned record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KL_BIG_FUN.h"
#include "Kl_MNW.h"

// These hooks have empty bodies because the tests call the file reader and the part helpers
// directly and need nothing from the application.
void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace {

// A whole file image in memory: one letter, four version bytes, then the record body, so offset o
// of the record sits at index 5 + o.
typedef std::vector<unsigned char> bytes;

// Character ranges of the file image, [from, to): the text and byte fields,
// which a big-endian writer stores in reading order.  Written out from the
// layout rather than taken from the reader's own field table.
const int char_ranges[][2] = {
  {0, 1040},            // tailnum, author, descrip
  {7584, 16704},        // Rafl0, Rafl1, Tafl0, Tafl1
  {432440, 432500},     // gear_steers, hybrid_gear, chr_overflow
  {433688, 445688},     // wpn_name
  {453980, 454980},     // xchr_overflow
};

// The offset counts from the start of the record, not of the file. Every range begins and ends on
// a multiple of four, so testing the first byte of a word settles the whole word; be_file relies
// on that when it steps by four.
bool in_char_range(int o)
{
  for (auto& r : char_ranges)
    if (o >= r[0] && o < r[1]) return true;
  return false;
}

// A record whose every number word differs from its neighbours and has four
// different bytes, so a word turned wrongly or shifted shows up, with the
// counts and indexes the reader checks set to valid values.
void fill_pattern(acft_struct* a)
{
  memset(a, 0, sizeof *a);
  unsigned char* b = (unsigned char*)a;
  // Word 2, at offset 8, becomes 1 + 2 x 0.375 + 1/1024 = 1.7509765625. Integer fields receive the
  // same bits and so read as large positive numbers, which is why part_eq counts every part as
  // designed in until a test clears it. The series repeats after 4000 words.
  for (int o = 0; o < (int)sizeof *a; o += 4) {
    float v = 1.0f + (float)((o / 4) % 4000) * 0.375f + 0.0009765625f;
    memcpy(b + o, &v, 4);
  }
  // Text and byte fields start from zero, so the strings written below are terminated without any
  // further step.
  for (auto& r : char_ranges) memset(b + r[0], 0, r[1] - r[0]);
  // This word tells the reader the byte order of the body; a test that builds a big-endian file
  // from the record sets it to 1 in its own copy.
  a->is_APL = 0;
  a->ac_type = 0;
  a->num_engines = 2;
  a->num_thrustpoints = 2;
  for (int e = 0; e < 8; e++) a->en_type[e] = e % 9;
  // Gives 1 to 10 in turn, the full range the reader accepts for a part that needs blade elements.
  for (int i = 0; i < 57; i++) a->els[i] = 1 + i % 10;
  a->num_tanks = 3;
  a->flap_detents = 6;
  // Slot 0 gives -1, an empty slot; slot 1 gives 2 and slot 150 gives 449, the highest index
  // accepted. From slot 151 on the product passes the limit and the slots are left empty.
  for (int s = 0; s < 200; s++) a->ins_type[s] = s * 3 - 1 < 450 ? s * 3 - 1 : -1;
  // The last slot is occupied as well, so the tests that spoil entry 199 of ins_type or ins_size
  // reach an entry the reader judges.
  a->ins_type[199] = 449;

  strcpy(a->tailnum, "N123456789012345678901234567890123456X");   // 39 characters
  // Fills 499 of the 500 bytes; the last one is still zero from the clearing above and ends the
  // text.
  for (int i = 0; i < 499; i++) a->author[i] = (char)('a' + i % 26);
  strcpy(a->descrip, "Patterned test aircraft");
  for (int i = 0; i < 57; i++) {
    // Each name carries its own index, so a table read one entry out of place shows in the
    // comparison.
    snprintf(a->Rafl0[i], 40, "root low %02d.afl", i);
    snprintf(a->Rafl1[i], 40, "root high %02d.afl", i);
    snprintf(a->Tafl0[i], 40, "tip low %02d.afl", i);
    snprintf(a->Tafl1[i], 40, "tip high %02d.afl", i);
  }
  // The first and the last of the 24 names are set, so both ends of the block that version 600
  // lacks are covered.
  strcpy(a->wpn_name[0], "weapons:AIM-9.wpn");
  strcpy(a->wpn_name[23], "weapons:drop tank.wpn");
  // Alternating 0 and 1 bytes expose a reader that turns this field as if it held words: 0 1 0 1
  // would come back as 1 0 1 0.
  for (int i = 0; i < 57; i++) a->gear_steers[i] = (char)(i % 2);
  a->hybrid_gear = 1;
}

// What the reader makes of the patterned record: the old overall retraction
// time is always cleared (the gear times in the pattern are all above 0.01).
acft_struct expected_from(const acft_struct& a)
{
  acft_struct e = a;
  e.OLD_OVERALL_RETRACT_TIME = 0;
  return e;
}

// The file a little-endian writer makes.
bytes le_file(const acft_struct& a, int version, int body_bytes = -1)
{
  // A negative size asks for the full body of the version, while 0 is a real request for a header
  // alone. The 600 body ends at 433688, exactly where wpn_name begins. A size given by the caller
  // must not exceed the record, because the bytes are copied straight out of it.
  if (body_bytes < 0) body_bytes = version == 600 ? 433688 : 454980;
  bytes f(5 + body_bytes);
  f[0] = 'i';
  // The version is copied in the byte order of the machine, so the image is little-endian only
  // when the tests run on a little-endian host.
  memcpy(&f[1], &version, 4);
  memcpy(&f[5], &a, body_bytes);
  return f;
}

// Reverses one word in place; a second call on the same word restores it.
void swap4(unsigned char* p)
{
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}

// The file a big-endian writer makes: every number word the other way round,
// the text as it stands.  `letter` and `swap_body` let the header and the
// body disagree.
bytes be_file(const acft_struct& a, int version, char letter = 'a', bool swap_body = true)
{
  int body = version == 600 ? 433688 : 454980;
  bytes f(5 + body);
  f[0] = (unsigned char)letter;
  memcpy(&f[1], &version, 4);
  // The version follows the letter alone, whatever is done to the body, so a test can write the
  // two in different orders.
  if (letter == 'a') swap4(&f[1]);
  memcpy(&f[5], &a, body);
  // The caller must already have set is_APL to match, since this loop turns that word along with
  // the others but does not choose its value.
  if (swap_body)
    for (int o = 0; o < body; o += 4)
      if (!in_char_range(o)) swap4(&f[5 + o]);
  return f;
}

// Compares byte by byte, so floats must match to the last bit. It stops at the first difference
// and writes the field name and offset to `where`, which must not be null; equal records leave
// `where` untouched.
bool same_record(const acft_struct& x, const acft_struct& y, std::string* where)
{
  const unsigned char* a = (const unsigned char*)&x;
  const unsigned char* b = (const unsigned char*)&y;
  for (int o = 0; o < (int)sizeof x; o++)
    if (a[o] != b[o]) {
      // An offset that belongs to no field yields null here and is reported as "?".
      const acf_field* fd = acf_field_at(o);
      *where = std::string(fd ? fd->name : "?") + " at byte " + std::to_string(o);
      return false;
    }
  return true;
}

// Gives each test its own directory, zeroed aircraft and flight tables, and a temporary stream in
// place of xer, so that alerts can be read back as text. Tests write an image with put, load it
// with read, then look at the slot and at alerts.
class AcfFile : public ::testing::Test {
protected:
  std::string dir;
  FILE* old_xer = nullptr;

  void SetUp() override
  {
    // The test name is part of the path, so tests that reuse a name such as good.acf do not
    // overwrite each other's files. The trailing slash lets put append the name directly.
    dir = ::testing::TempDir() + "acf_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::string cmd = "mkdir -p '" + dir + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    // The stream in use before the test is kept and put back in TearDown, which closes just the
    // temporary one.
    old_xer = xer;
    xer = tmpfile();
    // The tables are global and outlive a test; without this, a slot filled earlier would fail the
    // checks that neighbouring slots are clear.
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
  }
  void TearDown() override
  {
    fclose(xer);
    xer = old_xer;
  }

  // Replaces any file of that name, and an empty image makes a file of zero length. The path is
  // returned even if the file could not be opened, in which case the read that follows shows the
  // failure.
  std::string put(const std::string& name, const bytes& b)
  {
    std::string path = dir + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
      if (!b.empty()) fwrite(b.data(), 1, b.size(), f);
      fclose(f);
    }
    return path;
  }

  // The reader rewrites the path it is given, so it gets a writable copy and the caller's string
  // keeps its form for later comparison with the alert text.
  int read(int slot, const std::string& path)
  {
    char buf[KL_STR];
    snprintf(buf, sizeof buf, "%s", path.c_str());
    return read_acf_struct(slot, buf);
  }

  // Everything alerted since the last call.
  std::string alerts()
  {
    fflush(xer);
    // The stream is written from its start, so the position after flushing is the number of bytes
    // alerted so far.
    long n = ftell(xer);
    std::string s(n > 0 ? (size_t)n : 0, '\0');
    rewind(xer);
    if (n > 0) s.resize(fread(&s[0], 1, (size_t)n, xer));
    fclose(xer);
    // A fresh stream replaces the one just read, so the next call returns only what is alerted
    // after this point. Each call therefore uses up the alerts, and a test that needs the text
    // twice must keep it.
    xer = tmpfile();
    return s;
  }

  // Looks at every byte of the slot, so a refused file that left even one field behind is noticed.
  static bool slot_is_clear(int slot)
  {
    const unsigned char* p = (const unsigned char*)&pln[slot];
    for (size_t i = 0; i < sizeof pln[slot]; i++)
      if (p[i]) return false;
    return true;
  }
};

// Both records are shared by the tests of this file, so a test copies one before changing it. They
// are also large, at 454980 bytes each.
acft_struct pattern;
acft_struct expect;

// The constructor fills both records before any test runs. Its object must stay below them,
// because objects in one source file are initialised in the order they are defined.
struct PatternOnce {
  PatternOnce()
  {
    fill_pattern(&pattern);
    expect = expected_from(pattern);
  }
} pattern_once;

}  // namespace

// ---------------------------------------------------------------------------
// Versions and byte orders
// ---------------------------------------------------------------------------

TEST_F(AcfFile, Version626ReadsWhole)
{
  // Slot 3 is used so that there is a neighbour on each side to show that the read stayed within
  // its own slot.
  ASSERT_EQ(read(3, put("v626.acf", le_file(pattern, 626))), 1);
  std::string where;
  EXPECT_TRUE(same_record(pln[3], expect, &where)) << where;
  EXPECT_EQ(alerts(), "");
  EXPECT_TRUE(slot_is_clear(2));
  EXPECT_TRUE(slot_is_clear(4));
}

// The slot must equal the expected record up to byte 433688 and be zero from there to the end,
// although the pattern itself holds non-zero values in that later block. The single fields are
// then checked by name, so a wrong layout does not hide behind the byte offsets.
TEST_F(AcfFile, Version600LeavesTheLaterBlockZero)
{
  ASSERT_EQ(read(0, put("v600.acf", le_file(pattern, 600))), 1);
  const unsigned char* got = (const unsigned char*)&pln[0];
  const unsigned char* want = (const unsigned char*)&expect;
  EXPECT_EQ(memcmp(got, want, 433688), 0);
  size_t nonzero = 0;
  for (int o = 433688; o < 454980; o++) nonzero += got[o] != 0;
  EXPECT_EQ(nonzero, 0u);
  EXPECT_EQ(pln[0].wpn_name[0][0], 0);
  EXPECT_EQ(pln[0].Xwpn_att[0], 0.0f);
  EXPECT_EQ(pln[0].inc_ail[8][0], 0);
  EXPECT_EQ(pln[0].inc_vec[56][9], 0);
  EXPECT_EQ(pln[0].cus_rnd_use[0], 0);
  EXPECT_EQ(pln[0].cus_dig_use[49], 0);
  EXPECT_EQ(pln[0].has_radar, 0);
  EXPECT_EQ(pln[0].has_beta, 0);
  EXPECT_EQ(pln[0].nosewheel_k, 0.0f);
  // The repairs ran all the same.
  EXPECT_EQ(pln[0].OLD_OVERALL_RETRACT_TIME, 0.0f);
}

// The same record is written in both orders and read into two slots, which must then agree byte
// for byte.
TEST_F(AcfFile, BigEndianTwinReadsTheSame)
{
  for (int version : {626, 600}) {
    SCOPED_TRACE(version);
    acft_struct big = pattern;
    big.is_APL = 1;
    ASSERT_EQ(read(1, put("le.acf", le_file(pattern, version))), 1);
    acft_struct from_le = pln[1];
    ASSERT_EQ(read(2, put("be.acf", be_file(big, version))), 1);
    EXPECT_EQ(pln[2].is_APL, 1);                 // kept as read
    // The flag is the one intended difference between the two records, so it is levelled before
    // they are compared.
    pln[2].is_APL = 0;
    std::string where;
    EXPECT_TRUE(same_record(pln[2], from_le, &where)) << where;
    EXPECT_STREQ(pln[2].tailnum, "N123456789012345678901234567890123456X");
    EXPECT_EQ(strlen(pln[2].author), 499u);
    EXPECT_STREQ(pln[2].Tafl1[56], "tip high 56.afl");
    EXPECT_EQ(pln[2].num_engines, 2);
    EXPECT_EQ(pln[2].ins_type[199], 449);
    EXPECT_EQ(pln[2].gear_steers[1], 1);
    if (version == 626) EXPECT_STREQ(pln[2].wpn_name[23], "weapons:drop tank.wpn");
    else EXPECT_EQ(pln[2].wpn_name[23][0], 0);
  }
  EXPECT_EQ(alerts(), "");
}

// The letter governs the version word and is_APL governs the body. In a turned body the flag is
// stored as 00 00 00 01, which a little-endian read sees as 16777216 rather than 1, and the reader
// must still recognise it.
TEST_F(AcfFile, TheRecordFlagDecidesTheBodyOrder)
{
  acft_struct big = pattern;
  big.is_APL = 1;
  acft_struct want = expect;
  want.is_APL = 1;
  std::string where;

  // Header says little-endian, the record says big-endian: turned round.
  ASSERT_EQ(read(0, put("i_apl.acf", be_file(big, 626, 'i', true))), 1);
  EXPECT_TRUE(same_record(pln[0], want, &where)) << where;

  // Header says big-endian (the version is written that way), the record
  // says little-endian: the body stays as it is.
  ASSERT_EQ(read(0, put("a_le.acf", be_file(pattern, 626, 'a', false))), 1);
  EXPECT_TRUE(same_record(pln[0], expect, &where)) << where;
}

TEST_F(AcfFile, TextFillingItsWholeFieldIsCutToStayTerminated)
{
  acft_struct full = pattern;
  memset(full.tailnum, 'T', 40);                 // no terminator anywhere
  memset(full.author, 'A', 500);
  // The neighbouring entry 21 is checked below, so the cut must fall on the last byte of entry 20
  // and not on the first byte of the next.
  memset(full.Rafl0[20], 'R', 40);
  memset(full.wpn_name[5], 'W', 500);
  acft_struct big = full;
  big.is_APL = 1;
  // Both orders are tried because the text must be cut in the same way whether or not the words
  // around it are turned.
  for (int order = 0; order < 2; order++) {
    SCOPED_TRACE(order ? "big-endian" : "little-endian");
    ASSERT_EQ(read(0, put("full.acf", order ? be_file(big, 626) : le_file(full, 626))), 1);
    EXPECT_EQ(std::string(pln[0].tailnum), std::string(39, 'T'));
    EXPECT_EQ(std::string(pln[0].author), std::string(499, 'A'));
    EXPECT_EQ(std::string(pln[0].Rafl0[20]), std::string(39, 'R'));
    EXPECT_EQ(std::string(pln[0].wpn_name[5]), std::string(499, 'W'));
    EXPECT_STREQ(pln[0].descrip, "Patterned test aircraft");
    EXPECT_STREQ(pln[0].Rafl0[21], "root low 21.afl");
  }
}

TEST_F(AcfFile, PathIsConvertedInPlace)
{
  put("colon.acf", le_file(pattern, 626));
  std::string framework_path = dir;
  // Starts at 1 to keep the leading slash, so the path begins with a slash and uses colons after
  // it.
  for (size_t k = 1; k < framework_path.size(); k++)
    if (framework_path[k] == '/') framework_path[k] = ':';
  char buf[KL_STR];
  snprintf(buf, sizeof buf, "%scolon.acf", framework_path.c_str());
  ASSERT_EQ(read_acf_struct(0, buf), 1);
  // The caller's buffer must hold the slash form after the call.
  EXPECT_EQ(std::string(buf), dir + "colon.acf");
}

// ---------------------------------------------------------------------------
// Files that are refused
// ---------------------------------------------------------------------------

TEST_F(AcfFile, NotAnAircraftFileIsRefusedQuietly)
{
  // A good file is loaded first and again after each case, so a clear slot proves that the refusal
  // emptied it and not that it was empty all along.
  ASSERT_EQ(read(0, put("good.acf", le_file(pattern, 626))), 1);
  // A capital letter is not the header letter, even with the digits of a known version behind it.
  // In the last case below the bytes 0x72 2 0 0 are a correct 626, so the letter alone causes the
  // refusal.
  bytes text = {'I', '\n', '6', '2', '6'};
  struct { const char* name; bytes content; bool create; } cases[] = {
    {"missing.acf", {}, false},
    {"empty.acf", {}, true},
    {"text.acf", text, true},
    {"letter.acf", {'x', 0x72, 2, 0, 0}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.create ? put(c.name, c.content) : dir + c.name;
    EXPECT_EQ(read(0, path), 0);
    EXPECT_TRUE(slot_is_clear(0));
    EXPECT_EQ(alerts(), "");
    ASSERT_EQ(read(0, dir + "good.acf"), 1);
  }
  // A null path counts as a refusal too: the slot, refilled by the last pass of the loop, must
  // come back clear.
  char* none = nullptr;
  EXPECT_EQ(read_acf_struct(0, none), 0);
  EXPECT_TRUE(slot_is_clear(0));
}

TEST_F(AcfFile, WrongVersionsAreRefusedWithAnAlert)
{
  bytes le600 = le_file(pattern, 600);
  // The version 600 is stored as 58 02 00 00; read in big-endian order, as the letter demands, it
  // becomes 1476526080 and matches no version.
  bytes v600_as_a = le600;                      // version bytes little-endian under "a"
  v600_as_a[0] = 'a';
  struct { const char* name; bytes content; } cases[] = {
    {"v0.acf", le_file(pattern, 0, 433688)},
    {"v599.acf", le_file(pattern, 599, 433688)},
    {"v601.acf", le_file(pattern, 601, 433688)},
    {"v625.acf", le_file(pattern, 625, 454980)},
    {"v627.acf", le_file(pattern, 627, 454980)},
    {"v1.acf", le_file(pattern, 1, 100)},
    {"a600.acf", v600_as_a},
  };
  ASSERT_EQ(read(4, put("good.acf", le600)), 1);
  // Most bodies here have the full size, which leaves the version as the reason for refusal. The
  // v1 file has just 100 body bytes and must still raise the version alert, so the version is
  // judged before the length.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = put(c.name, c.content);
    EXPECT_EQ(read(4, path), 0);
    EXPECT_TRUE(slot_is_clear(4));
    std::string a = alerts();
    EXPECT_NE(a.find("The following file is the wrong version aircraft for this version of Aerovant:"),
              std::string::npos) << a;
    EXPECT_NE(a.find(path), std::string::npos) << a;
    ASSERT_EQ(read(4, dir + "good.acf"), 1);
  }
}

TEST_F(AcfFile, TruncatedFilesAreRefusedWithAnAlert)
{
  // Two bodies are a single byte short of their version's size, which pins the limit exactly.
  struct { const char* name; int version; int body; } cases[] = {
    {"v626_short1.acf", 626, 454979},
    {"v626_as600.acf", 626, 433688},     // a 626 header on a 600-sized body
    {"v600_short.acf", 600, 433687},
    {"v600_tiny.acf", 600, 1000},
    {"no_body.acf", 626, 0},
  };
  ASSERT_EQ(read(5, put("good.acf", le_file(pattern, 626))), 1);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = put(c.name, le_file(pattern, c.version, c.body));
    EXPECT_EQ(read(5, path), 0);
    EXPECT_TRUE(slot_is_clear(5));
    std::string a = alerts();
    EXPECT_NE(a.find("too short"), std::string::npos) << a;
    EXPECT_NE(a.find(path), std::string::npos) << a;
    // The alert must give the real length of the file with its header: for the first case 5 +
    // 454979 = 454984.
    EXPECT_NE(a.find(std::to_string(5 + c.body)), std::string::npos) << a;
    ASSERT_EQ(read(5, dir + "good.acf"), 1);
  }
  // Cut inside the header: the letter is there, the version is not whole.
  bytes head = {'i', 0x72, 2};
  std::string path = put("head.acf", head);
  EXPECT_EQ(read(5, path), 0);
  EXPECT_TRUE(slot_is_clear(5));
  EXPECT_NE(alerts().find("too short"), std::string::npos);
  // A longer file is read to its version's size; the rest is not looked at.
  bytes longer = le_file(pattern, 600);
  // The extra bytes lie where wpn_name would begin in a 626 file, so the zero checked below shows
  // that none of them reached the record.
  longer.resize(longer.size() + 64, 0xEE);
  ASSERT_EQ(read(5, put("longer.acf", longer)), 1);
  EXPECT_EQ(pln[5].wpn_name[0][0], 0);
}

TEST_F(AcfFile, OutOfRangeCountsAndIndexesAreRefused)
{
  // Each case spoils a fresh copy of the pattern in one respect, and the alert must name the
  // field, its index and the value found.
  struct Case {
    const char* field;                     // what the alert must name
    void (*spoil)(acft_struct*);
  };
  const Case bad[] = {
    {"num_engines is 9", [](acft_struct* a) { a->num_engines = 9; }},
    {"num_engines is -1", [](acft_struct* a) { a->num_engines = -1; }},
    {"num_thrustpoints is 9", [](acft_struct* a) { a->num_thrustpoints = 9; }},
    {"en_type[1] is 9", [](acft_struct* a) { a->en_type[1] = 9; }},
    {"en_type[0] is -1", [](acft_struct* a) { a->en_type[0] = -1; }},
    {"els[56] is 11", [](acft_struct* a) { a->els[56] = 11; }},
    {"els[40] is -1", [](acft_struct* a) { a->els[40] = -1; }},
    {"els[8] is 0", [](acft_struct* a) { a->els[8] = 0; }},            // wing 1 left, designed in
    {"els[35] is 0", [](acft_struct* a) { a->els[35] = 0; }},          // a pylon, designed in
    {"els[0] is 0", [](acft_struct* a) { a->els[0] = 0; }},            // the propeller of engine 0
    {"els[1] is 0", [](acft_struct* a) {                                // a helicopter's tail rotor
       // The pattern keeps two thrust points, so the second rotor still needs blade elements
       // although the engine count is now 1.
       a->ac_type = 1; a->num_engines = 1; a->els[1] = 0; }},
    {"num_tanks is 4", [](acft_struct* a) { a->num_tanks = 4; }},
    {"num_tanks is -1", [](acft_struct* a) { a->num_tanks = -1; }},
    {"flap_detents is 7", [](acft_struct* a) { a->flap_detents = 7; }},
    {"flap_detents is -1", [](acft_struct* a) { a->flap_detents = -1; }},
    {"ins_type[199] is 450", [](acft_struct* a) { a->ins_type[199] = 450; }},
    {"ins_type[0] is -2", [](acft_struct* a) { a->ins_type[0] = -2; }},
    {"ins_size[3] is 0", [](acft_struct* a) { a->ins_size[3] = 0; }},          // an occupied slot
    {"ins_size[199] is -1", [](acft_struct* a) { a->ins_size[199] = -1; }},
  };
  ASSERT_EQ(read(6, put("good.acf", le_file(pattern, 626))), 1);
  for (const Case& c : bad) {
    SCOPED_TRACE(c.field);
    acft_struct a = pattern;
    c.spoil(&a);
    acft_struct big = a;
    big.is_APL = 1;
    // In the big-endian pass the limits must be applied after the words have been turned, since
    // the alert has to show the value as the writer meant it.
    for (int order = 0; order < 2; order++) {
      std::string path = put("bad.acf", order ? be_file(big, 626) : le_file(a, 626));
      EXPECT_EQ(read(6, path), 0);
      EXPECT_TRUE(slot_is_clear(6));
      std::string text = alerts();
      EXPECT_NE(text.find(c.field), std::string::npos) << text;
      EXPECT_NE(text.find(path), std::string::npos) << text;
      ASSERT_EQ(read(6, dir + "good.acf"), 1);
    }
  }
}

// The counterpart of the refusals above: each change sits on a limit or in an entry the reader has
// no reason to judge, and must load without an alert.
TEST_F(AcfFile, ValuesAtTheEdgesOfTheirTablesAreKept)
{
  const struct { const char* what; void (*set)(acft_struct*); } ok[] = {
    {"no engines", [](acft_struct* a) { a->num_engines = 0; a->els[0] = a->els[1] = 0; }},
    {"eight engines of kind 8", [](acft_struct* a) {
       // Kind 8 is the last one accepted; 9 is refused in the test above.
       a->num_engines = 8; for (int e = 0; e < 8; e++) a->en_type[e] = 8; }},
    {"unused engine entries are not judged", [](acft_struct* a) { a->en_type[5] = 99; }},
    {"a jet drives no propeller, so it needs no blade elements", [](acft_struct* a) {
       a->en_type[0] = 4; a->els[0] = 0; }},
    {"an absent wing may have no elements", [](acft_struct* a) { a->part_eq[12] = 0; a->els[12] = 0; }},
    {"bodies and gear need no elements", [](acft_struct* a) { a->els[36] = 0; a->els[52] = 0; }},
    {"ten elements", [](acft_struct* a) { a->els[9] = 10; }},
    {"no tank counts as one", [](acft_struct* a) { a->num_tanks = 0; }},
    {"a single flap detent", [](acft_struct* a) { a->flap_detents = 0; }},
    {"empty panel", [](acft_struct* a) { for (int s = 0; s < 200; s++) a->ins_type[s] = -1; }},
    {"craft kind beyond the known ones", [](acft_struct* a) { a->ac_type = 7; a->els[0] = 0; }},
  };
  for (auto& c : ok) {
    SCOPED_TRACE(c.what);
    acft_struct a = pattern;
    c.set(&a);
    EXPECT_EQ(read(7, put("edge.acf", le_file(a, 626))), 1);
    EXPECT_EQ(alerts(), "");
  }
}

TEST_F(AcfFile, BadSlotIndexTouchesNothing)
{
  std::string path = put("good.acf", le_file(pattern, 626));
  ASSERT_EQ(read(7, path), 1);
  // Slots run from 0 to 7. Slot 7 borders on the refused index 8, so comparing it whole afterwards
  // would reveal a write beyond the table's end.
  EXPECT_EQ(read(8, path), 0);
  EXPECT_EQ(read(-1, path), 0);
  std::string where;
  EXPECT_TRUE(same_record(pln[7], expect, &where)) << where;
}

// ---------------------------------------------------------------------------
// Repairs of older files
// ---------------------------------------------------------------------------

TEST_F(AcfFile, GearRetractionTimesFromTheOverallTime)
{
  // A present gear of a retracting craft takes the overall time when its own is below 0.01 and the
  // overall time is above 0.01. In the second case 0.01 is kept while 0.0099 becomes 6; an overall
  // time of exactly 0.01 is not passed on.
  struct Case {
    const char* what;
    int eq[5];            // part_eq of gears 52..56
    int retract;
    float overall;
    float cyc[5];         // stored gear_cyc_time
    float want[5];
  };
  const Case cases[] = {
    {"two gears present", {1, 1, 0, 0, 0}, 1, 6, {0, 0, 0, 0, 0}, {6, 6, 0, 0, 0}},
    {"own time kept", {1, 1, 1, 0, 0}, 1, 6, {0.01f, 0.0099f, 0, 0, 0}, {0.01f, 6, 6, 0, 0}},
    {"fixed gear", {1, 1, 1, 1, 1}, 0, 6, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {"overall time too small", {1, 1, 1, 1, 1}, 1, 0.01f, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {"just above", {0, 0, 0, 0, 1}, 1, 0.0101f, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0.0101f}},
    {"negative own time", {1, 0, 0, 0, 0}, 1, 3, {-1, 0, 0, 0, 0}, {3, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int version : {600, 626}) {
      acft_struct a = pattern;
      for (int g = 0; g < 5; g++) {
        a.part_eq[52 + g] = c.eq[g];
        a.gear_cyc_time[g] = c.cyc[g];
      }
      a.gear_retract = c.retract;
      a.OLD_OVERALL_RETRACT_TIME = c.overall;
      ASSERT_EQ(read(0, put("gear.acf", le_file(a, version))), 1);
      for (int g = 0; g < 5; g++) EXPECT_EQ(pln[0].gear_cyc_time[g], c.want[g]) << g;
      // The overall time is cleared in every case, even where no gear took it over.
      EXPECT_EQ(pln[0].OLD_OVERALL_RETRACT_TIME, 0.0f);
    }
  }
}

// Values below 0.001, negative ones included, are replaced by 999, 0.025 and 0.75; 0.001 itself is
// kept. The big-endian pass shows that the test is made on the turned value.
TEST_F(AcfFile, DefaultsForEmptyLimitsAndFriction)
{
  struct Case { float stored, vle, roll, brake; };
  const Case cases[] = {
    {0.0f, 999.0f, 0.025f, 0.75f},
    {-5.0f, 999.0f, 0.025f, 0.75f},
    {0.0009f, 999.0f, 0.025f, 0.75f},
    {0.001f, 0.001f, 0.001f, 0.001f},
    {0.5f, 0.5f, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    acft_struct a = pattern;
    a.Vle = a.roll_co = a.brake_co = c.stored;
    acft_struct big = a;
    big.is_APL = 1;
    for (int order = 0; order < 2; order++) {
      ASSERT_EQ(read(0, put("lim.acf", order ? be_file(big, 600) : le_file(a, 600))), 1);
      EXPECT_EQ(pln[0].Vle, c.vle);
      EXPECT_EQ(pln[0].roll_co, c.roll);
      EXPECT_EQ(pln[0].brake_co, c.brake);
    }
  }
}

// ---------------------------------------------------------------------------
// Part presence and side
// ---------------------------------------------------------------------------

class PartHelpers : public ::testing::Test {
protected:
  void SetUp() override
  {
    memset(pln, 0, sizeof pln);
    memset(flt, 0, sizeof flt);
    // Every part of slot 2 is designed in, so a part reported missing must be missing for the
    // reason under test.
    for (int i = 0; i < 57; i++) pln[2].part_eq[i] = 1;
  }
};

// A propeller needs an index below the number of thrust points. Craft kind 0 also needs a fitting
// engine: in the second row kinds 4, 5 and 6 give none, while 7, 8, 3, 0 and 1 do. Kinds 1 and 2
// have rotors with any engine listed here, and kinds 3 and -1 have none.
TEST_F(PartHelpers, PropellersFollowTheCraftKindAndEngines)
{
  struct Case { int ac_type, thrustpoints; int en[8]; int want[8]; };
  const Case cases[] = {
    {0, 4, {0, 1, 2, 3, 0, 0, 0, 0}, {1, 1, 1, 1, 0, 0, 0, 0}},
    {0, 8, {4, 5, 6, 7, 8, 3, 0, 1}, {0, 0, 0, 1, 1, 1, 1, 1}},
    {1, 2, {4, 4, 4, 4, 4, 4, 4, 4}, {1, 1, 0, 0, 0, 0, 0, 0}},   // rotors whatever the engine
    {2, 2, {6, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0}},
    {3, 8, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
    {-1, 8, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ac_type);
    pln[2].ac_type = c.ac_type;
    pln[2].num_thrustpoints = c.thrustpoints;
    for (int i = 0; i < 8; i++) pln[2].en_type[i] = c.en[i];
    for (int i = 0; i < 8; i++) EXPECT_EQ(have_this_part(2, i), c.want[i]) << i;
  }
  // part_eq does not decide for propellers.
  pln[2].ac_type = 0;
  pln[2].num_thrustpoints = 1;
  pln[2].en_type[0] = 0;
  pln[2].part_eq[0] = 0;
  EXPECT_EQ(have_this_part(2, 0), 1);
}

// Engine 1 is a jet, so part 1 is absent, but its pylons 20 + 1 and 28 + 1 and its nacelle 37 + 1
// still follow part_eq.
TEST_F(PartHelpers, JetPylonsAndNacellesStayWithoutAPropeller)
{
  pln[2].ac_type = 0;
  pln[2].num_thrustpoints = 2;
  pln[2].en_type[1] = 5;
  EXPECT_EQ(have_this_part(2, 1), 0);
  EXPECT_EQ(have_this_part(2, 21), 1);
  EXPECT_EQ(have_this_part(2, 29), 1);
  EXPECT_EQ(have_this_part(2, 38), 1);
  pln[2].part_eq[38] = 0;
  EXPECT_EQ(have_this_part(2, 38), 0);
}

// An engine failure 50 + e removes propeller e, pylons 20 + e and 28 + e, and nacelle 37 + e. The
// other failures listed remove the single part numbered 90 lower, such as 102 for part 12.
TEST_F(PartHelpers, FailuresRemoveTheirParts)
{
  pln[2].ac_type = 0;
  // With eight thrust points and engine kind 0 throughout, all eight propellers exist, so each
  // absence below comes from the failure.
  pln[2].num_thrustpoints = 8;
  struct Case { int failure; std::vector<int> gone; };
  const Case cases[] = {
    {52, {2, 22, 30, 39}},          // engine 2: its propeller, pylons and nacelle
    {57, {7, 27, 35, 44}},
    {102, {12}},                    // wing 3 left only
    {98, {8}},
    {136, {46}},
    {109, {19}},
    {126, {36}},                    // the fuselage's own failure
    {130, {40}},                    // a nacelle's own failure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    memset(flt[2].fail_stat, 0, sizeof flt[2].fail_stat);
    flt[2].fail_stat[c.failure] = 6;
    // All 57 parts are checked for each failure, so one that removes too much is caught as well as
    // one that removes too little.
    for (int i = 0; i < 57; i++) {
      bool gone = false;
      for (int g : c.gone) gone |= g == i;
      EXPECT_EQ(have_this_part(2, i), gone ? 0 : 1) << "part " << i;
    }
    // Only state 6 counts as failed.
    flt[2].fail_stat[c.failure] = 5;
    for (int g : c.gone) EXPECT_EQ(have_this_part(2, g), 1) << g;
  }
}

TEST_F(PartHelpers, GearAndFairingsHaveNoFailureOfTheirOwn)
{
  // Fills the states up to 136, the failure of part 46. The parts from 47 on must stay present and
  // answer to part_eq alone.
  for (int f = 0; f < 137; f++) flt[2].fail_stat[f] = 6;
  for (int i = 47; i <= 56; i++) EXPECT_EQ(have_this_part(2, i), 1) << i;
  for (int i = 0; i <= 46; i++) EXPECT_EQ(have_this_part(2, i), 0) << i;
  for (int f = 0; f < 137; f++) flt[2].fail_stat[f] = 0;
  for (int i = 47; i <= 56; i++) {
    pln[2].part_eq[i] = 0;
    EXPECT_EQ(have_this_part(2, i), 0) << i;
  }
  // Another slot's failures are not this slot's.
  flt[3].fail_stat[102] = 6;
  EXPECT_EQ(have_this_part(2, 12), 1);
}

TEST_F(PartHelpers, OutOfRangeArgumentsArePartsNotPresent)
{
  EXPECT_EQ(have_this_part(2, 57), 0);
  EXPECT_EQ(have_this_part(2, -1), 0);
  EXPECT_EQ(have_this_part(8, 10), 0);
  EXPECT_EQ(have_this_part(-1, 10), 0);
  EXPECT_EQ(lat_sign(2, 57), 1.0f);
  // Part 8 is on the left in a valid slot and would give -1, so 1 here shows that the slot index
  // was refused.
  EXPECT_EQ(lat_sign(8, 8), 1.0f);
}

// Parts 8 to 17 take their side from the index, even on the left and odd on the right, whatever
// Xarm says. Pylons and propellers go by Xarm: a pylon is left only below -0.01, so -0.01 gives 1
// and -0.0101 gives -1, and a propeller at 0 counts as right. Fins, bodies and gear give 1 even at
// -20.
TEST_F(PartHelpers, SideOfEachPart)
{
  for (int i = 0; i < 57; i++) pln[2].Xarm[i] = -20;     // everything far left
  struct Case { int part; float xarm; float want; };
  const Case cases[] = {
    {8, 5, -1}, {9, -5, 1}, {16, 0, -1}, {17, 0, 1},     // by index
    {18, -20, 1}, {19, -20, 1},                           // fins
    {36, -20, 1}, {45, -20, 1}, {47, -20, 1}, {56, -20, 1},
    {20, -0.005f, 1}, {20, -0.01f, 1}, {20, -0.0101f, -1}, {27, 3, 1},   // pylons
    {35, -2, -1},
    {0, -4, -1}, {7, 4, 1}, {3, 0, 1},                    // propellers
  };
  for (const Case& c : cases) {
    pln[2].Xarm[c.part] = c.xarm;
    EXPECT_EQ(lat_sign(2, c.part), c.want) << "part " << c.part << " at " << c.xarm;
  }
}
