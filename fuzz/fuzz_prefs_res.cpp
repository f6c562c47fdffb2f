// fuzz_prefs_res.cpp -- the reader of the language-and-resolution file on arbitrary bytes.
#include "KL_FILE.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  char path[KL_STR];
  fuzz::put_str(path, fuzz::put_file(data, size, "file.prf"));
  fuzz::run([&] { handle_prefs(1, 7, path); });
  return 0;
}
