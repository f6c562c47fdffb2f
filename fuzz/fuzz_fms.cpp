// fuzz_fms.cpp -- the flight-management plan reader on arbitrary bytes.
#include "FUNCT_record.h"
#include "KL_TYPES.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  char path[KL_STR];
  fuzz::put_str(path, fuzz::put_file(data, size, "plan.fms"));
  fuzz::run([&] { fms_plan_file(998, path); });
  return 0;
}
