// fuzz_airfoil.cpp -- the airfoil file reader (every version it knows, and
// the table generation of the older ones) on arbitrary bytes.
#include "KL_FOILS.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  char path[KL_STR];
  fuzz::put_str(path, fuzz::put_file(data, size, "foil.afl"));
  float almax = 0;
  fuzz::run([&] { read_in_foil(path, 0, 9, 1, 0, &almax); });
  return 0;
}
