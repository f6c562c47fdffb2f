// fuzz_menus.cpp -- the menu-file reader on arbitrary bytes, in a Latin
// language and in Korean (whose titles become glyph numbers).
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  fuzz::put_str(men_path, fuzz::folder() + "menus/");
  for (int lang : {0, 5}) {
    mnw.lang = lang;
    fuzz::put_file(data, size, std::string("menus/") + (lang ? "korean" : "english") + "/Aerovant.txt");
    fuzz::run([] { MACIBM_read_menus("Aerovant.txt"); });
  }
  mnw.lang = 0;
  return 0;
}
