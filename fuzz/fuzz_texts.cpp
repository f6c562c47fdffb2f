// fuzz_texts.cpp -- the reader of a language's text table on arbitrary bytes.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  fuzz::put_str(txt_path, fuzz::folder() + "text/");
  mnw.lang = 0;
  fuzz::put_file(data, size, "text/english/Aerovant.txt");
  fuzz::run([] { MACIBM_read_texts("Aerovant.txt"); });
  return 0;
}
