// fuzz_prefs_text.cpp -- the readers of the two text preference files, the
// pilot file and the first-start marker, on arbitrary bytes.
#include "KL_FILE.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  char path[KL_STR];
  for (int type : {2, 3}) {
    fuzz::put_str(path, fuzz::put_file(data, size, "file.prf"));
    fuzz::run([&] { handle_prefs(type, 7, path); });
  }
  return 0;
}
