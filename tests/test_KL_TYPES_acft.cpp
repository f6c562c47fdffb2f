// The aircraft description's field table: it must tile the file image
// exactly, since the big-endian reader turns fields round by it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KL_TYPES.h"

TEST(AcftFieldTable, TilesTheRecordInOrder)
{
  ASSERT_GT(acf_field_count, 0);
  int next = 0;
  for (int f = 0; f < acf_field_count; f++) {
    const acf_field& fd = acf_fields[f];
    EXPECT_EQ(fd.offset, next) << fd.name;
    EXPECT_TRUE(fd.elem == 1 || fd.elem == 4) << fd.name;
    EXPECT_EQ(fd.bytes % fd.elem, 0) << fd.name;
    next = fd.offset + fd.bytes;
  }
  EXPECT_EQ(next, (int)sizeof(acft_struct));
  EXPECT_EQ(next, 454980);
  EXPECT_EQ(acf_field_count, 423);
}

TEST(AcftFieldTable, OnlyTheCharacterFieldsAreBytes)
{
  // Everything else is a 4-byte number and is turned round for a big-endian
  // file; these stay as they stand.
  const char* bytes[] = {"tailnum", "author", "descrip", "Rafl0", "Rafl1", "Tafl0", "Tafl1",
                         "gear_steers", "hybrid_gear", "chr_overflow", "wpn_name",
                         "xchr_overflow"};
  int found = 0;
  for (int f = 0; f < acf_field_count; f++) {
    const acf_field& fd = acf_fields[f];
    bool listed = false;
    for (const char* b : bytes) listed |= !strcmp(fd.name, b);
    EXPECT_EQ(fd.elem == 1, listed) << fd.name;
    found += listed;
  }
  EXPECT_EQ(found, 12);
}

TEST(AcftFieldTable, FieldAtAnOffset)
{
  struct { int offset; const char* name; } cases[] = {
    {0, "tailnum"},          {39, "tailnum"},        {40, "author"},
    {1048, "is_APL"},        {1256, "ins_type"},     {2055, "ins_type"},
    {6064, "num_engines"},   {16704, "els"},         {49776, "in_downwash"},
    {179735, "in_downwash"}, {432497, "hybrid_gear"}, {433684, "old_struct_last_data"},
    {433688, "wpn_name"},    {454979, "xchr_overflow"},
  };
  for (auto c : cases) {
    const acf_field* fd = acf_field_at(c.offset);
    ASSERT_NE(fd, nullptr) << c.offset;
    EXPECT_STREQ(fd->name, c.name) << c.offset;
  }
  EXPECT_EQ(acf_field_at(-1), nullptr);
  EXPECT_EQ(acf_field_at(454980), nullptr);
}
