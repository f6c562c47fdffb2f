// fuzz_aircraft.cpp -- the aircraft file reader on arbitrary bytes.
#include "KL_BIG_FUN.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  char path[KL_STR];
  fuzz::put_str(path, fuzz::put_file(data, size, "plane.acf"));
  fuzz::run([&] { read_acf_struct(0, path); });
  return 0;
}
