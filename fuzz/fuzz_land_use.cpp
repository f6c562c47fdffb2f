// fuzz_land_use.cpp -- the reader of the land-use table on arbitrary bytes.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  fuzz::put_str(bmp_path, fuzz::folder() + "bitmaps/");
  fuzz::put_file(data, size, "bitmaps/terrain/land_use.txt");
  fuzz::run([] { MACIBM_read_land_use(); });
  return 0;
}
