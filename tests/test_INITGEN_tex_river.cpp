// A river bank wider than 256 texels as loaded (a 1024-texel bitmap, halved
// for the texture resolution) ends the program with its own alert before
// anything is made of it.
#include "test_KL_GRAPH_util.h"

#include <stdexcept>

#include "INITGEN.h"
#include "KL_TYPES.h"
#include "test_support.h"

namespace {

struct fatal_alert : std::runtime_error {
  fatal_alert() : std::runtime_error("fatal alert") {}
};
void throw_fatal() { throw fatal_alert(); }

TEST(WorldTextures, AnOversizeRiverBankIsFatal)
{
  namespace fs = std::filesystem;
  // A bitmaps folder of the test's own whose river bank is 1024 x 64.
  const std::string bmp = test_folder() + "Resources/bitmaps/";
  const std::string built = std::string(AV_DATA_DIR) + "Resources/bitmaps/";
  fs::remove(bmp + "world");
  link_folder(built + "world", bmp + "world", "roads");
  link_folder(built + "world/roads", bmp + "world/roads", "");
  fs::remove(bmp + "world/roads/riverbank.BMP");
  bmp_spec wide;
  wide.w = 1024;
  wide.h = 64;
  write_bitmap("world/roads/riverbank", wide, [](int, int) { return rgb_px{200, 200, 200}; });

  mnw.tres = 3;
  MACIBM_fatal_trap = throw_fatal;
  EXPECT_THROW(texture_update(), fatal_alert);
  MACIBM_fatal_trap = nullptr;
  fflush(xer);
  const std::string log = slurp(test_folder() + "Error.out");
  EXPECT_NE(log.find("Oops!"), std::string::npos) << log;
  EXPECT_NE(log.find("Riverbank texture cannot exceeed 256x256!"), std::string::npos) << log;
}

}  // namespace
