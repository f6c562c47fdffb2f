// File names: ':' paths, case-blind opening and sorted listings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform.h"

namespace fs = std::filesystem;

// Checks the platform layer's path handling, partly on a small real folder tree: separator
// conversion, case-blind lookup, listing order and folder creation. SetUp builds the tree afresh
// for each test, with mixed-case names for the lookups to find, and TearDown deletes it, so files
// one test adds don't reach the next.
class Files : public ::testing::Test {
protected:
  fs::path dir;
  void SetUp() override
  {
    // The process id keeps test programs running at the same time out of each other's tree.
    dir = fs::temp_directory_path() / ("kl_files_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Resources" / "Earth nav data");
    std::ofstream(dir / "Resources" / "Earth nav data" / "apt.dat") << "I\n";
    std::ofstream(dir / "Resources" / "Tex.BMP") << "x";
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Files, SeparatorsBecomeSlashes)
{
  EXPECT_EQ(plat_native_path("Resources:bitmaps:x.bmp"), "Resources/bitmaps/x.bmp");
  EXPECT_EQ(plat_native_path("Aircraft\\General Aviation\\c.acf"), "Aircraft/General Aviation/c.acf");
  EXPECT_EQ(plat_native_path("/abs/path:file"), "/abs/path/file");
}

TEST_F(Files, ReadingResolvesCaseBlind)
{
  std::string want = (dir / "Resources" / "Earth nav data" / "apt.dat").string();
  // Folder names differ in case here too, so matching the last component alone would not find the
  // file.
  std::string asked = dir.string() + "/resources/Earth Nav Data/APT.DAT";
  EXPECT_EQ(plat_resolve_case(asked), want);
  FILE* f = plat_fopen_read(asked);
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(plat_resolve_case(dir.string() + "/Resources/tex.bmp"),
            (dir / "Resources" / "Tex.BMP").string());
  // Nothing of that name: the path comes back as it was and opening fails.
  std::string missing = dir.string() + "/Resources/none.dat";
  EXPECT_EQ(plat_resolve_case(missing), missing);
  EXPECT_EQ(plat_fopen_read(missing), nullptr);
}

TEST_F(Files, ListingsAreSortedByByte)
{
  for (const char* n : {"b.acf", "B.acf", "a.acf", "Z.acf", "_x.acf"})
    std::ofstream(dir / n) << "";
  auto names = plat_list_folder(dir.string());
  // Capitals sort before '_' (0x5F), and '_' before small letters; the folder Resources from SetUp
  // is listed among the files.
  std::vector<std::string> want = {"B.acf", "Resources", "Z.acf", "_x.acf", "a.acf", "b.acf"};
  EXPECT_EQ(names, want);
  EXPECT_TRUE(plat_list_folder(dir.string() + "/nowhere").empty());
}

TEST_F(Files, MakeFoldersCreatesParents)
{
  fs::path deep = dir / "x" / "y" / "z";
  EXPECT_EQ(plat_make_folders(deep.string()), 1);
  EXPECT_TRUE(fs::is_directory(deep));
  // Folders that already exist still count as success.
  EXPECT_EQ(plat_make_folders(deep.string()), 1);
}
